#pragma once

#include <cstdint>

#include "platform/Mui.h"

class GL_Project;

// PNGExportWindow (class "PNGExportWindow" on Window.mui): writes a drawing
// as a PNG picture. The canvas's "Export PNG..." makes one for its drawing
// (MUIA_PNGExportWindow_Project in the creation tags) and opens it.
//
// The window offers the output file (drawer and name, at first the drawing's
// own with ".png" for ".svg"), the picture's size in pixels (X, Y), the part
// of the drawing to export as a rectangle in millimetres (Left, Top, Right,
// Bottom; at first the page) and the choice between the drawing alone
// ("Drawing only": no grid, no construction lines) and the drawing as the
// canvas shows it ("WYSIWYG").
//
// X and Y keep the proportion of the view: Return in one recomputes the
// other, and only then are the view fields taken. "Ok" renders the view as
// taken last into a picture of X x Y pixels, writes it and closes the
// window; "Cancel" closes it. Whatever cannot be exported (an empty view, a
// size of 0, a picture too large for the memory, a file that cannot be
// written) is explained in a requester and changes nothing: the values, the
// drawing and the open window stay as they were.
//
// Ids (ui/PrivateIds.h), none of which can be read back:
//   MUIA_PNGExportWindow_Project (init, set)   GL_Project*: the drawing; the
//       view becomes its page, X 1024 and Y in proportion.
//   MUIA_PNGExportWindow_Left/_Top/_Right/_Bottom (set)   text of that field.
//   MUIM_PNGExportWindow_Export         renders and writes; closes on success.
//   MUIM_PNGExportWindow_WidthChanged   takes the view and X, recomputes Y.
//   MUIM_PNGExportWindow_HeightChanged  takes the view and Y, recomputes X.

// The mode radio's entries.
enum : LONG {
    PNGEXPORT_MODE_DRAWING_ONLY = 0,
    PNGEXPORT_MODE_WYSIWYG = 1,
};

// The largest side in pixels: what the six characters of a size field hold.
constexpr uint32_t PNGEXPORT_MAX_SIDE = 999999;

// X when a drawing is given to the window.
constexpr uint32_t PNGEXPORT_DEFAULT_WIDTH = 1024;

struct PNGExportWindowData {
    Object* filePanel;   // drawer and file name of the output
    Object* xField;      // width in pixels
    Object* yField;      // height in pixels
    Object* leftField;   // view in millimetres
    Object* topField;
    Object* rightField;
    Object* bottomField;
    Object* modeRadio;   // PNGEXPORT_MODE_*
    Object* okButton;
    Object* cancelButton;
    uint32_t x;          // the size and the view as taken last
    uint32_t y;
    double left;
    double top;
    double right;
    double bottom;
    GL_Project* project; // refers, does not own
};

// The handlers of the class's methods.
class PNGExportWindow {
public:
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static IPTR WidthChanged(IClass* cl, Object* obj);
    static IPTR HeightChanged(IClass* cl, Object* obj);
    static IPTR Export(IClass* cl, Object* obj);
};

IPTR PNGExportWindowDispatcher(IClass* cl, Object* obj, Msg msg);

// Makes the class; registered as "PNGExportWindow" (app/ClassTable.h).
MUI_CustomClass* CreatePNGExportWindowClass();
