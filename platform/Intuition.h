// The object layer every GUI class of the program is built on: classes with a
// superclass, zeroed instance data and one dispatcher; objects created, set,
// read and disposed of through messages; tag lists; hooks; input messages.
//
// Message layout: every word of a method message is IPTR wide, so that
// pointers fit on 64-bit Linux. Declare own message structs with IPTR (or
// pointer) fields only and cast integers back on reading, e.g.
//     struct MUIP_Foo_Bar { IPTR MethodID; IPTR x; IPTR y; Object* target; };
//     LONG x = (LONG)msg->x;
// Doubles never travel by value: pass a pointer to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

typedef uintptr_t IPTR;
typedef intptr_t SIPTR;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t UWORD;
typedef int16_t WORD;
typedef uint8_t UBYTE;
typedef int8_t BYTE;
typedef int BOOL;
typedef void* APTR;
typedef char* STRPTR;
typedef const char* CONST_STRPTR;
typedef const char* ClassID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// ---------------------------------------------------------------- tag lists
typedef uint32_t Tag;

struct TagItem {
    Tag ti_Tag;
    IPTR ti_Data;
};

enum : Tag {
    TAG_DONE = 0,   // ends the list
    TAG_END = 0,
    TAG_IGNORE = 1, // this item is skipped
    TAG_MORE = 2,   // ti_Data points to the list that goes on
    TAG_SKIP = 3,   // this item and the next ti_Data items are skipped
};
#define TAG_USER 0x80000000u

// ---------------------------------------------------------------- objects
struct IClass;
struct MUI_AreaData;
struct ObjectRuntime;

// The header of every object. The instance data of each class in the chain
// follows it; INST_DATA finds the part of one class.
struct Object {
    IClass* o_Class;              // the class the object was made of
    MUI_AreaData* o_Area;         // the area part, null for objects that are no area
    ObjectRuntime* o_Runtime;     // notifications, family links (layer private)
};

struct _Msg {
    IPTR MethodID;
};
typedef _Msg* Msg;

typedef IPTR (*ClassDispatcher)(IClass* cl, Object* obj, Msg msg);

struct IClass {
    IClass* cl_Super;              // null only for the root class
    ClassID cl_ID;                 // name of a public class, null for custom ones
    ClassDispatcher cl_Dispatcher;
    ULONG cl_InstOffset;           // where this class's instance data starts in an object
    ULONG cl_InstSize;             // size of this class's instance data
    APTR cl_UserData;              // free for the class's own use
    ULONG cl_SubclassCount;
    ULONG cl_ObjectCount;
};

#define INST_DATA(cl, o) ((void*)(((UBYTE*)(o)) + (cl)->cl_InstOffset))
#define OCLASS(o) ((o)->o_Class)

// Object methods. In OM_NEW the obj argument is the class being made (cast
// to Object*): pass it on unchanged and use the result of DoSuperMethodA.
enum : ULONG {
    OM_NEW = 0x0f000101,
    OM_DISPOSE = 0x0f000102,
    OM_SET = 0x0f000103,
    OM_GET = 0x0f000104,
    OM_ADDMEMBER = 0x0f000105,
    OM_REMMEMBER = 0x0f000106,
    OM_UPDATE = 0x0f000107,
};

struct GadgetInfo;

struct opSet {         // OM_NEW, OM_SET, OM_UPDATE
    IPTR MethodID;
    TagItem* ops_AttrList;
    GadgetInfo* ops_GInfo;
};

struct opGet {         // OM_GET
    IPTR MethodID;
    IPTR opg_AttrID;
    IPTR* opg_Storage;
};

struct opMember {      // OM_ADDMEMBER, OM_REMMEMBER
    IPTR MethodID;
    Object* opam_Object;
};

// ---------------------------------------------------------------- hooks
struct Hook;
typedef IPTR (*HOOKFUNC)(Hook* hook, APTR object, APTR message);

struct Hook {
    Hook* h_Next;
    HOOKFUNC h_Entry;
    HOOKFUNC h_SubEntry;
    APTR h_Data;
};

IPTR CallHookPkt(Hook* hook, APTR object, APTR message);

// ---------------------------------------------------------------- calls
IClass* MakeClass(ClassID name, ClassID superName, IClass* superClass, ULONG instSize, ClassDispatcher dispatcher);
BOOL FreeClass(IClass* cl);
IClass* FindPublicClass(ClassID name);

Object* NewObjectA(IClass* cl, ClassID name, TagItem* tags);
void DisposeObject(Object* obj);
IPTR DoMethodA(Object* obj, Msg msg);
IPTR DoSuperMethodA(IClass* cl, Object* obj, Msg msg);
IPTR CoerceMethodA(IClass* cl, Object* obj, Msg msg);
IPTR SetAttrsA(Object* obj, TagItem* tags);
ULONG GetAttr(ULONG attrID, Object* obj, IPTR* storage);

namespace penumbrix_detail {

template <typename T>
inline IPTR ToIPTR(T value)
{
    static_assert(!std::is_floating_point_v<T>, "doubles travel by pointer");
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<IPTR>(value);
    } else if constexpr (std::is_enum_v<T>) {
        return ToIPTR(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_signed_v<T>) {
        return static_cast<IPTR>(static_cast<intptr_t>(value));
    } else {
        return static_cast<IPTR>(value);
    }
}

template <typename T>
inline T FromIPTR(IPTR value)
{
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(value);
    } else {
        return static_cast<T>(value);
    }
}

// Turns (tag, value, tag, value, ..., TAG_DONE) into a real tag list; a
// missing TAG_DONE is added.
template <size_t N>
struct TagBuffer {
    TagItem items[N / 2 + 1];
    explicit TagBuffer(const IPTR* words)
    {
        for (size_t i = 0; i < N / 2; ++i)
            items[i] = TagItem{static_cast<Tag>(words[2 * i]), words[2 * i + 1]};
        items[N / 2] = TagItem{(N % 2 == 1) ? static_cast<Tag>(words[N - 1]) : Tag(TAG_DONE), 0};
        if (items[N / 2].ti_Tag != TAG_DONE && items[N / 2].ti_Tag != TAG_MORE)
            items[N / 2].ti_Tag = TAG_DONE;
    }
};

template <typename... A>
struct TagPack {
    IPTR words[sizeof...(A) + 1];
    TagBuffer<sizeof...(A)> list;
    explicit TagPack(A... args) : words{ToIPTR(args)..., 0}, list(words) {}
    TagItem* get() { return list.items; }
};

} // namespace penumbrix_detail

template <typename... A>
inline IPTR DoMethod(Object* obj, ULONG methodID, A... args)
{
    IPTR words[] = {IPTR(methodID), penumbrix_detail::ToIPTR(args)...};
    return DoMethodA(obj, reinterpret_cast<Msg>(words));
}

template <typename... A>
inline IPTR DoSuperMethod(IClass* cl, Object* obj, ULONG methodID, A... args)
{
    IPTR words[] = {IPTR(methodID), penumbrix_detail::ToIPTR(args)...};
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(words));
}

template <typename... A>
inline IPTR CoerceMethod(IClass* cl, Object* obj, ULONG methodID, A... args)
{
    IPTR words[] = {IPTR(methodID), penumbrix_detail::ToIPTR(args)...};
    return CoerceMethodA(cl, obj, reinterpret_cast<Msg>(words));
}

template <typename... A>
inline Object* NewObject(IClass* cl, ClassID name, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    return NewObjectA(cl, name, pack.get());
}

template <typename... A>
inline IPTR SetAttrs(Object* obj, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    return SetAttrsA(obj, pack.get());
}

// The superclass builds the object from the handler's own tags followed by
// the caller's (TAG_MORE); the usual first step of an OM_NEW handler.
template <typename... A>
inline Object* DoSuperNew(IClass* cl, Object* obj, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    opSet msg{OM_NEW, pack.get(), nullptr};
    return reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&msg)));
}

// set(), nnset() and get() in the manner of the GUI code: set with and without
// notifications, read into a typed variable.
void SetAttrNoNotify(Object* obj, ULONG attr, IPTR value);

template <typename T>
inline void set(Object* obj, ULONG attr, T value)
{
    SetAttrs(obj, attr, value, TAG_DONE);
}

template <typename T>
inline void nnset(Object* obj, ULONG attr, T value)
{
    SetAttrNoNotify(obj, attr, penumbrix_detail::ToIPTR(value));
}

template <typename T>
inline ULONG get(Object* obj, ULONG attr, T* storage)
{
    IPTR value = 0;
    ULONG ok = GetAttr(attr, obj, &value);
    *storage = penumbrix_detail::FromIPTR<T>(value);
    return ok;
}

inline IPTR XGET(Object* obj, ULONG attr)
{
    IPTR value = 0;
    GetAttr(attr, obj, &value);
    return value;
}

// ---------------------------------------------------------------- input
struct RastPort;
struct Screen;
struct Window;

struct IntuiMessage {
    ULONG Class;         // IDCMP_* class
    UWORD Code;          // button code or raw key code (release = code | IECODE_UP_PREFIX)
    UWORD Qualifier;     // IEQUALIFIER_* bits
    APTR IAddress;       // raw keys: the previous keys for MapRawKey
    WORD MouseX;         // pointer relative to the window's top left corner
    WORD MouseY;
    ULONG Seconds;
    ULONG Micros;
    Window* IDCMPWindow;
};

enum : ULONG {
    IDCMP_MOUSEBUTTONS = 0x00000008,
    IDCMP_MOUSEMOVE = 0x00000010,
    IDCMP_RAWKEY = 0x00000400,
    IDCMP_INTUITICKS = 0x00400000,
};

enum : UWORD {
    IECODE_UP_PREFIX = 0x80,
    SELECTDOWN = 0x68,
    SELECTUP = SELECTDOWN | IECODE_UP_PREFIX,
    MENUDOWN = 0x69,
    MENUUP = MENUDOWN | IECODE_UP_PREFIX,
    MIDDLEDOWN = 0x6a,
    MIDDLEUP = MIDDLEDOWN | IECODE_UP_PREFIX,
    IECODE_NOBUTTON = 0xff,
    RAWKEY_WHEEL_UP = 0x7a,   // the mouse wheel arrives as raw keys
    RAWKEY_WHEEL_DOWN = 0x7b,
};

// ---------------------------------------------------------------- windows and screens
struct Screen {
    WORD LeftEdge;
    WORD TopEdge;
    WORD Width;
    WORD Height;
};

// The system side of an open window. MouseX/MouseY follow the last input.
struct Window {
    WORD LeftEdge;
    WORD TopEdge;
    WORD Width;
    WORD Height;
    WORD MouseX;
    WORD MouseY;
    BYTE BorderLeft;
    BYTE BorderTop;
    BYTE BorderRight;
    BYTE BorderBottom;
    RastPort* RPort;
    Screen* WScreen;
    Object* UserObject;    // the window object this window belongs to
    ULONG PointerType;     // POINTERTYPE_* shown now
};

// Pointer shapes for SetWindowPointer(window, WA_PointerType, type, TAG_DONE).
enum : ULONG {
    WA_PointerType = 0x80000107,
};

enum : ULONG {
    POINTERTYPE_NORMAL = 0,
    POINTERTYPE_HANDLE = 6,                    // a point that a click would grab
    POINTERTYPE_FORBIDDEN = 9,                 // nothing can be done here
    POINTERTYPE_RESIZE_VERTICAL = 10,
    POINTERTYPE_RESIZE_HORIZONTAL = 11,
    POINTERTYPE_RESIZE_DIAGONAL_RISING = 12,   // top right / bottom left corner
    POINTERTYPE_RESIZE_DIAGONAL_FALLING = 13,  // top left / bottom right corner
    POINTERTYPE_MOVE = 14,
};

void SetWindowPointerA(Window* window, TagItem* tags);

template <typename... A>
inline void SetWindowPointer(Window* window, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    SetWindowPointerA(window, pack.get());
}
