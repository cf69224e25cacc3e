#include "tools/StandardTools.h"

#include "app/DisplayTools.h"
#include "tools/BaseTool.h"
#include "tools/RectangleTool.h"

namespace {

template <class Tool>
BaseTool* Make() { return new Tool; }

} // namespace

void RegisterStandardTools()
{
    // One line per tool, in tool-index order.
    RegisterToolFactory(TOOLINDEX_RECTANGLE, &Make<RectangleTool>);
}
