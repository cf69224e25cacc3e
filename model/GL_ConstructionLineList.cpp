#include "model/GL_ConstructionLineList.h"

// Everything the list does is GL_List's; the class exists to be recognised
// (see GL_Project::SetActiveLayer).
