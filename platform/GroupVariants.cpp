// Groups with a twist: Register.mui (pages under a row of tabs),
// Virtgroup.mui (children larger than the group, scrolled) and
// Scrollgroup.mui (a virtual group with its scrollers).
#include "platform/GroupClass.h"
#include "platform/MuiInternal.h"

using namespace mui::internal;

namespace {

// Each dispatcher here lets Group.mui create the object and then steers its layout by setting
// fields of GroupData, so there is no layout code of their own. A click on a register's tab
// becomes a set of MUIA_Group_ActivePage and takes the normal path through the group. A scroll
// group keeps strips free for its scrollers and may tell a virtual group inside it to fit the
// visible width, so the contents must exist before the scroll group does.
constexpr int kTabHeight = 20;
constexpr int kScrollerSize = 16;

// titleArray points into the strings of titles, so it is valid only while those stay unchanged.
// They are set once, at OM_NEW.
struct RegisterData {
    std::vector<std::string> titles;
    std::vector<const char*> titleArray;   // answer of OM_GET of the titles, null-ended
};

IPTR RegisterDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        opSet* m = reinterpret_cast<opSet*>(msg);
        // Page mode is put in front of the program's own tags, which follow through TAG_MORE. The
        // array only has to live until the superclass call returns.
        TagItem tags[] = {{MUIA_Group_PageMode, TRUE}, {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet paged{OM_NEW, tags, nullptr};
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&paged)));
        if (!created)
            return 0;
        RegisterData* d = Construct<RegisterData>(cl, created);
        d->titles = TextArray(GetTagData(MUIA_Register_Titles, 0, m->ops_AttrList));
        // Moves the pages down by the height of the tabs; the input code below treats just that
        // strip as clickable.
        GroupOf(created)->topReserve = kTabHeight;
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // The record lies inside the object, so its strings and vectors must be destroyed before
        // the superclass frees the memory.
        Destroy<RegisterData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case MUIM_HandleInput: {
        // A click on a tab shows its page.
        IntuiMessage* im = reinterpret_cast<MUIP_HandleInput*>(msg)->imsg;
        RegisterData* d = Data<RegisterData>(cl, obj);
        if (im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTDOWN && !d->titles.empty() &&
            im->MouseY >= _mtop(obj) && im->MouseY < _mtop(obj) + kTabHeight && im->MouseX >= _mleft(obj) &&
            im->MouseX <= _mright(obj)) {
            // All tabs are equally wide. With 3 titles on 300 pixels, offset 150 gives 150 * 3 /
            // 300 = 1, and the last offset, 299, gives 2. The lower limit of 1 prevents a division
            // by 0. If there are more titles than pages, the group limits the number to the last
            // page.
            LONG tab = (im->MouseX - _mleft(obj)) * static_cast<LONG>(d->titles.size()) / std::max<int>(1, _mwidth(obj));
            set(obj, MUIA_Group_ActivePage, tab);
        }
        return 0;
    }
    case MUIM_Setup:
        MUI_RequestIDCMP(obj, IDCMP_MOUSEBUTTONS);
        return DoSuperMethodA(cl, obj, msg);
    case OM_GET: {
        // The titles as the null-ended array they were given as, for a
        // backend that shows them as tabs.
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID != MUIA_Register_Titles)
            return DoSuperMethodA(cl, obj, msg);
        RegisterData* d = Data<RegisterData>(cl, obj);
        // Built anew for each request. The array belongs to the object, and a caller may use it
        // until the next request or until the object is disposed.
        d->titleArray.clear();
        for (const std::string& t : d->titles)
            d->titleArray.push_back(t.c_str());
        d->titleArray.push_back(nullptr);
        *m->opg_Storage = reinterpret_cast<IPTR>(d->titleArray.data());
        return TRUE;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR VirtgroupDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_NEW) {
        // The flag can be set only once the object exists. GroupData starts with it off, and the
        // sizes are asked for later.
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (created)
            GroupOf(created)->isVirtual = true;
        return reinterpret_cast<IPTR>(created);
    }
    if (msg->MethodID == OM_GET) {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == MUIA_Virtgroup_Width || m->opg_AttrID == MUIA_Virtgroup_Height) {
            // The width is that of the widest child and the height is a sum, as the children lie
            // below each other: 80 by 30 and 120 by 50 give 120 and 80. The values come from
            // minmax, so the children must have been measured.
            int extent = 0;
            for (Object* c = FirstChild(obj); c; c = NextSibling(c)) {
                if (AreaData* a = AreaOf(c))
                    extent = m->opg_AttrID == MUIA_Virtgroup_Width ? std::max<int>(extent, a->minmax.DefWidth)
                                                                   : extent + a->minmax.DefHeight;
            }
            *m->opg_Storage = static_cast<IPTR>(extent);
            return TRUE;
        }
    }
    return DoSuperMethodA(cl, obj, msg);
}

IPTR ScrollgroupDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        opSet* m = reinterpret_cast<opSet*>(msg);
        TagItem* contents = FindTagItem(MUIA_Scrollgroup_Contents, m->ops_AttrList);
        // A contents tag with a null object means that the contents could not be made, so the
        // scroll group fails too. A missing tag is allowed.
        if (contents && !contents->ti_Data)
            return 0;
        // The contents become an ordinary child, and the first one because their tag leads the
        // list; OM_GET below relies on that. As a child they are also disposed by the group if its
        // creation fails.
        TagItem tags[] = {{contents ? Tag(MUIA_Group_Child) : Tag(TAG_IGNORE), contents ? contents->ti_Data : 0},
                          {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withContents{OM_NEW, tags, nullptr};
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withContents)));
        if (!created)
            return 0;
        // The scrollers sit inside the group's box, beside the contents;
        // without a sideways scroller the contents must fit the width.
        bool freeHoriz = GetTagData(MUIA_Scrollgroup_FreeHoriz, TRUE, m->ops_AttrList) != 0;
        GroupData* g = GroupOf(created);
        g->rightReserve = kScrollerSize;
        g->bottomReserve = freeHoriz ? kScrollerSize : 0;
        // Contents that are no group, or a group that is not virtual, are left as they are. With
        // fitsWidth set, the virtual group asks for the width its children need and lays them out
        // within the visible width.
        GroupData* virt = contents ? GroupOf(reinterpret_cast<Object*>(contents->ti_Data)) : nullptr;
        if (virt && virt->isVirtual && !freeHoriz)
            virt->fitsWidth = true;
        return reinterpret_cast<IPTR>(created);
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == MUIA_Scrollgroup_Contents) {
            *m->opg_Storage = reinterpret_cast<IPTR>(FirstChild(obj));
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

namespace mui {
namespace internal {

// GroupClass in the arguments makes the superclass first; the static keeps one class for all later
// calls.
IClass* RegisterClass_()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Register, GroupClass(), sizeof(RegisterData), RegisterDispatcher);
    return cl;
}

IClass* VirtgroupClass()
{
    // The instance size is 0 because a virtual group keeps its state in GroupData.
    static IClass* cl = MakeBuiltinClass(MUIC_Virtgroup, GroupClass(), 0, VirtgroupDispatcher);
    return cl;
}

IClass* ScrollgroupClass()
{
    // No record of its own here either: the reserves are in GroupData and the contents are found
    // as the first child.
    static IClass* cl = MakeBuiltinClass(MUIC_Scrollgroup, GroupClass(), 0, ScrollgroupDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
