// Private to the layer: what the built-in classes share. GUI code includes
// platform/Mui.h instead.
#pragma once

#include "platform/MuiBackend.h"
#include "platform/MuiDataspace.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

struct NotifyEntry {
    ULONG attr = 0;
    IPTR value = 0;
    Object* target = nullptr;
    std::vector<IPTR> message;   // method id and its arguments
    bool killed = false;
};

struct ObjectRuntime {
    Object* parent = nullptr;
    Object* nextSibling = nullptr;
    Object* prevSibling = nullptr;
    Object* lastChild = nullptr;
    MUI_ChildList children{nullptr};
    std::vector<std::shared_ptr<NotifyEntry>> notifies;
    IPTR userData = 0;
    ULONG objectID = 0;
};

namespace mui {
namespace internal {

// ---- classes
IClass* RootClass();
IClass* NotifyClass();
IClass* FamilyClass();
IClass* ApplicationClass();
IClass* WindowClass();
IClass* AreaClass();
IClass* GroupClass();
IClass* ListClass();
IClass* ListtreeClass();
IClass* MenuitemClass();
IClass* StringClass();
IClass* NumericClass();
IClass* CycleClass();
IClass* RadioClass();
IClass* PropClass();
IClass* PopstringClass();
IClass* ColoradjustClass();
IClass* ColorfieldClass();
IClass* TextClass();
IClass* RectangleClass();
IClass* SliderClass();
IClass* KnobClass();
IClass* ImageClass();
IClass* BitmapClass();
IClass* DtpicClass();
IClass* ScrollbarClass();
IClass* MenustripClass();
IClass* MenuClass();
IClass* PopobjectClass();
IClass* PoplistClass();
IClass* PopaslClass();
IClass* ListviewClass();
// A list that asks for the height of all its entries (a pop-up's).
void ListShowEveryEntry(Object* list);
bool ListShowsEveryEntry(Object* list);
IClass* RegisterClass_();
IClass* VirtgroupClass();
IClass* ScrollgroupClass();
IClass* FilepanelClass();
IClass* AboutboxClass();
void RegisterBuiltinClasses();
IClass* MakeBuiltinClass(ClassID name, IClass* super, ULONG instSize, ClassDispatcher dispatcher);

bool IsA(Object* obj, IClass* cl);
bool IsAlive(Object* obj);

// Instance data of a built-in class: a C++ record made in OM_NEW and
// destroyed in OM_DISPOSE.
template <typename D>
inline D* Data(IClass* cl, Object* obj)
{
    return static_cast<D*>(INST_DATA(cl, obj));
}

template <typename D>
inline D* Construct(IClass* cl, Object* obj)
{
    return new (INST_DATA(cl, obj)) D();
}

template <typename D>
inline void Destroy(IClass* cl, Object* obj)
{
    Data<D>(cl, obj)->~D();
}

// ---- family links (group children, application windows, menu entries)
void FamilyAppend(Object* parent, Object* child);
void FamilyPrepend(Object* parent, Object* child);
void FamilyInsertAfter(Object* parent, Object* child, Object* pred);
void FamilyUnlink(Object* child);
Object* FirstChild(Object* parent);
Object* NextSibling(Object* child);
std::vector<Object*> Children(Object* parent);
void SetParent(Object* child, Object* parent);

// ---- tags and notifications
bool HasNoNotify(TagItem* tags);
std::vector<TagItem> CopyTags(TagItem* tags);
// Passes an OM_SET on to the superclass without the tags whose value did
// not change (the value classes notify changes only).
IPTR SetSuperWithout(IClass* cl, Object* obj, opSet* msg, const std::vector<Tag>& unchanged);
// Passes the set on to another object, keeping only the tags that travel
// down the family (the program's own attributes and MUIA_Disabled).
void ForwardSet(Object* target, TagItem* tags);
void FireNotifications(Object* obj, TagItem* tags);
void RunMessage(Object* target, const std::vector<IPTR>& message);

// Walks an OM_SET: the handler answers for each tag whether it changed
// something; unchanged values are kept from the notifications.
enum class TagResult { Changed, Unchanged, NotMine };
template <typename F>
inline IPTR WalkSet(IClass* cl, Object* obj, opSet* msg, F handle)
{
    std::vector<Tag> unchanged;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (handle(tag) == TagResult::Unchanged)
            unchanged.push_back(tag->ti_Tag);
    }
    return SetSuperWithout(cl, obj, msg, unchanged);
}

inline std::string TextOf(IPTR value)
{
    const char* text = reinterpret_cast<const char*>(value);
    return text ? std::string(text) : std::string();
}

// Copies a null-ended array of texts.
std::vector<std::string> TextArray(IPTR value);

// ---- area state shared by the window and group code
struct AreaData {
    MUI_AreaData area{};
    LONG frame = MUIV_Frame_None;
    LONG background = -1;
    LONG inputMode = MUIV_InputMode_None;
    bool selected = false;
    bool pressed = false;
    bool disabled = false;
    bool showMe = true;
    bool ownBackground = false;
    bool showSelState = true;
    bool draggable = false;
    bool dropable = true;
    bool cycleChain = false;
    LONG weightH = 100;
    LONG weightV = 100;
    LONG fixWidth = 0;
    LONG fixHeight = 0;
    LONG maxWidth = 0;
    LONG maxHeight = 0;
    std::string fixWidthTxt;
    std::string fixHeightTxt;
    std::string shortHelp;
    std::string frameTitle;
    IPTR contextMenu = 0;
    LONG controlChar = 0;
    ULONG idcmp = 0;         // classes asked for with MUI_RequestIDCMP
    LONG borderSide = 0;     // a scroller in a window border (MUIV_Prop_UseWinBorder_*)
    MUI_MinMax minmax{};     // last answer of MUIM_AskMinMax with fixed sizes applied
};
AreaData* AreaOf(Object* obj);   // null for objects that are no area

// Min/max/default of an object with its fixed sizes applied (asks MUIM_AskMinMax).
MUI_MinMax MeasureObject(Object* obj);
// Gives the object its box and lays out its children.
void LayoutObject(Object* obj, const IBox& box);
bool TakesPartInLayout(Object* obj);
int FrameWidth(LONG frame);
// Width and height of a text in the layer's own metrics (escapes removed).
void MeasureText(const std::string& text, int& width, int& height);
std::string StripEscapes(const std::string& text);

// ---- window services for areas
void WindowRequestIDCMP(Object* windowObject, Object* area);
void WindowRejectIDCMP(Object* windowObject, Object* area);
void WindowRelayout(Object* windowObject);   // after ShowMe or member changes
// After a page group showed another page: no size or place changes, only
// what is shown (a full relayout when the window cannot show it so now).
void WindowPageChanged(Object* windowObject, Object* group);
void WindowForgetObject(Object* windowObject, Object* obj);
void PresentObject(Object* obj);
Screen* DefaultScreen();

// ---- application services
void ApplicationWindowActivated(Object* app, Object* windowObject, bool active);
Object* ApplicationActiveWindow(Object* app);
void ApplicationRememberWindowBox(Object* app, ULONG windowID, const IBox& box);
bool ApplicationRecallWindowBox(Object* app, ULONG windowID, IBox& box);

// Tells the backend that a built-in object's shown state changed.
void Changed(Object* obj, ULONG attr);

// Fills a message's Seconds and Micros from the system clock.
void StampTime(IntuiMessage& message);

} // namespace internal
} // namespace mui
