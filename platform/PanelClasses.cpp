// Filepanel.mui (a drawer and a file name to write to) and the about
// window (Aboutbox.mcc): the application's title, version, copyright and
// the credits.
#include "platform/Dos.h"
#include "platform/MuiInternal.h"

using namespace mui::internal;

namespace {

// Two built-in classes work here through dispatchers that switch on the method id and hand what
// they don't finish themselves to the superclass. The first is an area that holds a drawer and a
// file name and joins them when the path is asked for; the second is a window whose one text
// object is filled when the window is told to open. Each keeps its state in a C++ record inside
// the object, made after the superclass has created the object and destroyed before the superclass
// disposes of it. The class functions at the end tie each dispatcher to its superclass and record
// size.
struct FilepanelData {
    std::string drawer;
    std::string file;
    std::string path;
};

IPTR FilepanelDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        opSet* m = reinterpret_cast<opSet*>(msg);
        // The default frame stands ahead of the caller's tags, which TAG_MORE chains on without
        // copying or changing them.
        TagItem defaults[] = {{MUIA_Frame, static_cast<IPTR>(MUIV_Frame_String)}, {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withDefaults{OM_NEW, defaults, nullptr};
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withDefaults)));
        if (!created)
            return 0;
        // The record lives in the new object's instance data, so it can be built only once the
        // superclass has returned an object. In OM_NEW that is created, not obj.
        FilepanelData* d = Construct<FilepanelData>(cl, created);
        d->drawer = TextOf(GetTagData(MUIA_Filepanel_Drawer, 0, m->ops_AttrList));
        d->file = TextOf(GetTagData(MUIA_Filepanel_File, 0, m->ops_AttrList));
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // The strings must be freed first: the superclass call gives up the memory they are in.
        Destroy<FilepanelData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        FilepanelData* d = Data<FilepanelData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* tag) {
            std::string value = TextOf(tag->ti_Data);
            std::string* field = tag->ti_Tag == MUIA_Filepanel_Drawer ? &d->drawer
                                 : tag->ti_Tag == MUIA_Filepanel_File ? &d->file
                                                                      : nullptr;
            if (!field)
                return TagResult::NotMine;
            // Setting the same text again is reported as unchanged, so WalkSet keeps the tag from
            // the superclass and no notification fires.
            if (*field == value)
                return TagResult::Unchanged;
            *field = value;
            // Comes after the assignment because a backend reads the new value back with get().
            Changed(obj, tag->ti_Tag);
            return TagResult::Changed;
        });
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        FilepanelData* d = Data<FilepanelData>(cl, obj);
        switch (m->opg_AttrID) {
        case MUIA_Filepanel_Drawer: *m->opg_Storage = reinterpret_cast<IPTR>(d->drawer.c_str()); return TRUE;
        case MUIA_Filepanel_File: *m->opg_Storage = reinterpret_cast<IPTR>(d->file.c_str()); return TRUE;
        case MUIA_Filepanel_Path:
            // Joined afresh on each get and kept in the record, so that the pointer handed out
            // outlives this call. The next get of the path rewrites that string.
            d->path = JoinPath(d->drawer, d->file);
            *m->opg_Storage = reinterpret_cast<IPTR>(d->path.c_str());
            return TRUE;
        default: return DoSuperMethodA(cl, obj, msg);
        }
    }
    case MUIM_AskMinMax: {
        // The superclass fills in its share first and the amounts below are added to it: a
        // MinWidth of 8 from there would become 168. Height gets the same 14 in all three fields,
        // so the panel itself adds no vertical stretch.
        DoSuperMethodA(cl, obj, msg);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        mm->MinWidth += 160;
        mm->DefWidth += 320;
        mm->MaxWidth += MUI_MAXMAX;
        mm->MinHeight += 14;
        mm->DefHeight += 14;
        mm->MaxHeight += 14;
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

struct AboutData {
    Object* text = nullptr;
    std::string credits;
};

std::string AboutText(Object* app, const std::string& credits)
{
    std::string text = MUIX_C MUIX_B;
    if (app) {
        text += TextOf(XGET(app, MUIA_Application_Title));
        text += MUIX_N "\n";
        // The version string carries its marker for version tools, not for readers.
        std::string version = TextOf(XGET(app, MUIA_Application_Version));
        const std::string marker = "$VER: ";
        // Only a marker at the very start is cut: "$VER: Demo 1.2" becomes "Demo 1.2", while a
        // text without it, or shorter than it, stays whole.
        if (version.compare(0, marker.size(), marker) == 0)
            version.erase(0, marker.size());
        text += version;
        text += "\n";
        text += TextOf(XGET(app, MUIA_Application_Copyright));
        text += "\n\n";
    } else {
        // Ends the bold begun above, which would otherwise run on into the credits.
        text += MUIX_N;
    }
    return text + credits;
}

IPTR AboutboxDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        opSet* m = reinterpret_cast<opSet*>(msg);
        // Made before the window because it is passed in as the root object. It starts empty,
        // since the application's texts are fetched only on opening.
        Object* text = MUI_NewObject(MUIC_Text, MUIA_Frame, MUIV_Frame_Text, MUIA_Text_Contents, "", TAG_DONE);
        TagItem tags[] = {{MUIA_Window_RootObject, reinterpret_cast<IPTR>(text)},
                          {MUIA_Window_Title, reinterpret_cast<IPTR>("About")},
                          {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withRoot{OM_NEW, tags, nullptr};
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withRoot)));
        if (!created)
            return 0;
        AboutData* d = Construct<AboutData>(cl, created);
        // Kept only to refill the text later; as the window's root object it is disposed of with
        // the window.
        d->text = text;
        d->credits = TextOf(GetTagData(MUIA_Aboutbox_Credits, 0, m->ops_AttrList));
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        Destroy<AboutData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        AboutData* d = Data<AboutData>(cl, obj);
        opSet* m = reinterpret_cast<opSet*>(msg);
        // Taken before the open tag is looked at, so one set carrying both shows the new credits.
        // New credits alone are stored and appear at the next opening.
        if (TagItem* credits = FindTagItem(MUIA_Aboutbox_Credits, m->ops_AttrList))
            d->credits = TextOf(credits->ti_Data);
        // The application's texts are known once the window is a member.
        TagItem* open = FindTagItem(MUIA_Window_Open, m->ops_AttrList);
        // The text is put in before the superclass sees the open tag, so the window opens with its
        // contents in place. Closing (a value of 0) leaves the text alone.
        if (open && open->ti_Data)
            set(d->text, MUIA_Text_Contents, AboutText(MUI_ApplicationOf(obj), d->credits).c_str());
        return DoSuperMethodA(cl, obj, msg);
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == MUIA_Aboutbox_Credits) {
            *m->opg_Storage = reinterpret_cast<IPTR>(Data<AboutData>(cl, obj)->credits.c_str());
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

IClass* FilepanelClass()
{
    // Made once, on the first call, and shared from then on. The size passed is the room Construct
    // later builds the record in, so it must name the same type as the dispatcher uses.
    static IClass* cl = MakeBuiltinClass(MUIC_Filepanel, AreaClass(), sizeof(FilepanelData), FilepanelDispatcher);
    return cl;
}

IClass* AboutboxClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Aboutbox, WindowClass(), sizeof(AboutData), AboutboxDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
