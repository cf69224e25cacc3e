/*
 * Picks the mirror class for an object by its kind first, and for some kinds by its input mode,
 * frame or attributes as well. MakeMirror hands the new mirror to the caller, or null when the
 * object shows nothing itself, so callers have to expect null.
 */
#include "platform/GtkMirrorFactory.h"

#include "platform/GtkButtonMirror.h"
#include "platform/GtkChoiceMirror.h"
#include "platform/GtkColorMirror.h"
#include "platform/GtkEntryMirror.h"
#include "platform/GtkFilepanelMirror.h"
#include "platform/GtkGroupMirror.h"
#include "platform/GtkImageMirror.h"
#include "platform/GtkLabelMirror.h"
#include "platform/GtkListMirror.h"
#include "platform/GtkNumericMirror.h"
#include "platform/GtkScrollerMirror.h"
#include "platform/GtkSurfaceMirror.h"
#include "platform/GtkTreeMirror.h"
#include "platform/MuiInternal.h"

namespace mui {
namespace gtk {

namespace {

bool TakesInput(const internal::AreaData* a)
{
    return a->inputMode != MUIV_InputMode_None;
}

// A frame title counts even with no frame set, while a virtual frame without a title does not.
bool Framed(const internal::AreaData* a)
{
    return (a->frame != MUIV_Frame_None && a->frame != MUIV_Frame_Virtual) || !a->frameTitle.empty();
}

std::unique_ptr<GtkMirror> SpaceMirror(Object* obj)
{
    // A thin space (VSpace(2) between rows) is no bar: it shows nothing.
    const char* title = reinterpret_cast<const char*>(XGET(obj, MUIA_Rectangle_BarTitle));
    // An empty title counts as none, as it does in GtkLabelMirror, which makes a separator for
    // whatever gets through here.
    bool bar = (title && *title) || XGET(obj, MUIA_Rectangle_HBar) || XGET(obj, MUIA_Rectangle_VBar);
    if (!bar)
        return nullptr;
    return std::make_unique<GtkLabelMirror>(obj);
}

} // namespace

std::unique_ptr<GtkMirror> MakeMirror(Object* obj)
{
    // Checked before the switch, since TakesInput and Framed read the area data without a test of
    // their own.
    internal::AreaData* a = internal::AreaOf(obj);
    if (!a)
        return nullptr;
    switch (KindOf(obj)) {
    case WidgetKind::Group:
        // A group with a frame or an input mode needs a widget of its own; one with neither leaves
        // the showing to its children's mirrors.
        if (Framed(a) || TakesInput(a))
            return std::make_unique<GtkGroupMirror>(obj);
        return nullptr;
    case WidgetKind::Register:
    case WidgetKind::Virtgroup:
    case WidgetKind::Scrollgroup: return std::make_unique<GtkGroupMirror>(obj);
    case WidgetKind::Space: return SpaceMirror(obj);
    case WidgetKind::Text:
        // GtkLabelMirror connects no click handler, so a text with an input mode becomes a button.
        if (TakesInput(a))
            return std::make_unique<GtkButtonMirror>(obj);
        return std::make_unique<GtkLabelMirror>(obj);
    case WidgetKind::String: return std::make_unique<GtkEntryMirror>(obj);
    case WidgetKind::Numeric:
    case WidgetKind::Slider:
    case WidgetKind::Knob: return std::make_unique<GtkNumericMirror>(obj);
    case WidgetKind::Cycle:
    case WidgetKind::Radio: return std::make_unique<GtkChoiceMirror>(obj);
    case WidgetKind::Image:
        // A check mark becomes a button even when its input mode is none.
        if (TakesInput(a) || XGET(obj, MUIA_Image_Spec) == static_cast<IPTR>(MUII_CheckMark))
            return std::make_unique<GtkButtonMirror>(obj);
        return std::make_unique<GtkImageMirror>(obj);
    case WidgetKind::Bitmap:
    case WidgetKind::Dtpic:
        if (TakesInput(a))
            return std::make_unique<GtkButtonMirror>(obj);
        return std::make_unique<GtkImageMirror>(obj);
    case WidgetKind::Prop:
    case WidgetKind::Scrollbar: return std::make_unique<GtkScrollerMirror>(obj);
    case WidgetKind::Coloradjust: return std::make_unique<GtkColorMirror>(obj);
    case WidgetKind::Colorfield:
    case WidgetKind::CustomArea: return std::make_unique<GtkSurfaceMirror>(obj);
    case WidgetKind::List: return std::make_unique<GtkListMirror>(obj);
    case WidgetKind::Listtree: return std::make_unique<GtkTreeMirror>(obj);
    case WidgetKind::Filepanel: return std::make_unique<GtkFilepanelMirror>(obj);
    // A new kind shows nothing until it gets a case above.
    default: return nullptr;
    }
}

} // namespace gtk
} // namespace mui
