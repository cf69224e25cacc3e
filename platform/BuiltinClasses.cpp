// The table of built-in classes, made once on first use, and what kind of
// widget an object is for a backend.
#include "platform/MuiInternal.h"

using namespace mui::internal;

namespace mui {
namespace internal {

void RegisterBuiltinClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set before the loop, so that a call arriving here while the classes are being made returns
    // at once instead of starting the loop again.
    done = true;
    // Superclasses come first; each getter makes its class once.
    IClass* (*const all[])() = {RootClass,       NotifyClass,     FamilyClass,      ApplicationClass, WindowClass,
                                AreaClass,       GroupClass,      RectangleClass,   TextClass,        StringClass,
                                NumericClass,    SliderClass,     KnobClass,        CycleClass,       RadioClass,
                                ImageClass,      BitmapClass,     DtpicClass,       PropClass,        ScrollbarClass,
                                MenustripClass,  MenuClass,       MenuitemClass,    PopstringClass,   PopobjectClass,
                                PoplistClass,    PopaslClass,     ColoradjustClass, ColorfieldClass,  ListClass,
                                ListviewClass,   ListtreeClass,   RegisterClass_,   VirtgroupClass,   ScrollgroupClass,
                                FilepanelClass,  AboutboxClass};
    for (auto make : all)
        make();
}

} // namespace internal

// The first row whose class matches decides the kind, so a subclass without a row of its own gets
// the kind of an ancestor. Cycle.mui derives from the area class: its row must stand before the
// AreaClass row, which would otherwise report it as CustomArea.
WidgetKind KindOf(Object* obj)
{
    if (!obj)
        return WidgetKind::None;
    // Rows hold the getter, not the class pointer, so building the static table makes no class; a
    // class is fetched when its row is tested.
    struct Entry {
        IClass* (*cl)();
        WidgetKind kind;
    };
    // Most specific first.
    static const Entry table[] = {
        {WindowClass, WidgetKind::Window},         {RegisterClass_, WidgetKind::Register},
        {ScrollgroupClass, WidgetKind::Scrollgroup}, {VirtgroupClass, WidgetKind::Virtgroup},
        {PopstringClass, WidgetKind::Popstring},   {ListviewClass, WidgetKind::Group},
        {GroupClass, WidgetKind::Group},           {RectangleClass, WidgetKind::Space},
        {TextClass, WidgetKind::Text},             {StringClass, WidgetKind::String},
        {SliderClass, WidgetKind::Slider},         {KnobClass, WidgetKind::Knob},
        {NumericClass, WidgetKind::Numeric},       {CycleClass, WidgetKind::Cycle},
        {RadioClass, WidgetKind::Radio},           {DtpicClass, WidgetKind::Dtpic},
        {ImageClass, WidgetKind::Image},           {BitmapClass, WidgetKind::Bitmap},
        {ScrollbarClass, WidgetKind::Scrollbar},   {PropClass, WidgetKind::Prop},
        {ColoradjustClass, WidgetKind::Coloradjust}, {ColorfieldClass, WidgetKind::Colorfield},
        {ListtreeClass, WidgetKind::Listtree},     {ListClass, WidgetKind::List},
        {FilepanelClass, WidgetKind::Filepanel},   {AreaClass, WidgetKind::CustomArea},
    };
    for (const Entry& e : table) {
        if (IsA(obj, e.cl()))
            return e.kind;
    }
    return WidgetKind::None;
}

// Runs a whole drag in one call. The search starts at the object under (x, y) and climbs through
// the parents until one accepts the source; false means that nobody did and that no drag method
// except the queries was sent.
bool DragAndDrop(Object* windowObject, Object* source, int x, int y)
{
    Window* win = WindowStruct(windowObject);
    if (!win || !source)
        return false;
    for (Object* target = ObjectAt(windowObject, x, y); target; target = MUI_ParentOf(target)) {
        // AreaOf is tested first, so objects without area data are passed over and not queried.
        if (!AreaOf(target) || DoMethod(target, MUIM_DragQuery, source) != MUIV_DragQuery_Accept)
            continue;
        DoMethod(source, MUIM_DragBegin, source);
        DoMethod(target, MUIM_DragReport, source, x, y, TRUE);
        // The report above uses window coordinates, while the drop adds the window's position: x =
        // 20 in a window with LeftEdge 100 arrives as 120.
        DoMethod(target, MUIM_DragDrop, source, x + win->LeftEdge, y + win->TopEdge);
        DoMethod(source, MUIM_DragFinish, source);
        return true;
    }
    return false;
}

} // namespace mui
