// Built-in objects on native widgets: one window holds one object of each
// kind, and every one maps at a sensible size; a user's change sets the
// object with notifications, a program's set shows without echoing back.
#include "test_gtk_support.h"

#include "platform/MuiInternal.h"

#include <gdk/gdkkeysyms.h>

#include <cstdio>

using namespace gtktest;

namespace {

// Counts the notifications of one attribute of one object.
struct Counter {
    // The sink is made by a member initializer, so it exists before the constructor body names it
    // as the target of both notifications.
    Object* sink = MUI_NewObject(MUIC_Notify, TAG_DONE);
    Counter(Object* source, ULONG attr)
    {
        // A lambda without captures converts to a plain function pointer, so the count has to
        // travel through h_Data. That pointer leads into this very object: a copied Counter would
        // go on counting into the one it was copied from.
        hook.h_Entry = [](Hook* h, APTR, APTR) -> IPTR { ++*static_cast<int*>(h->h_Data); return 0; };
        hook.h_Data = &hookCount;
        // Each change triggers two actions: this one stores the new value in the sink's
        // MUIA_UserData, the next one runs the hook. The 3 and the 2 are the numbers of arguments
        // that follow and must change with them.
        DoMethod(source, MUIM_Notify, attr, MUIV_EveryTime, sink, 3, MUIM_Set, MUIA_UserData, MUIV_TriggerValue);
        DoMethod(source, MUIM_Notify, attr, MUIV_EveryTime, sink, 2, MUIM_CallHook, &hook);
    }
    // The sink is never added to a window or application, so nothing else disposes it.
    ~Counter() { MUI_DisposeObject(sink); }
    // The value alone can't tell a notified FALSE from no notification, so check hookCount before
    // relying on it.
    IPTR Last() const { return XGET(sink, MUIA_UserData); }
    Hook hook{};
    int hookCount = 0;
};

// Shows values tenfold, as the settings window's slider does.
IPTR TenfoldDispatcher(IClass* cl, Object* obj, Msg msg)
{
    // Only the text of the value is replaced; the value itself stays in the slider's own range,
    // and other methods go on to the superclass.
    if (msg->MethodID == MUIM_Numeric_Stringify) {
        // The caller gets a pointer to this buffer, so it must outlive the call. The next call
        // overwrites it, whichever object asks.
        static char text[32];
        // A value of 3 becomes "30 ms".
        std::snprintf(text, sizeof text, "%ld ms", static_cast<long>(reinterpret_cast<MUIP_Numeric_Stringify*>(msg)->value) * 10);
        return reinterpret_cast<IPTR>(text);
    }
    return DoSuperMethodA(cl, obj, msg);
}

// Tests call OpenAllKinds() first; until then the pointers here are null. The objects hang in the
// window's tree, while the bitmap belongs to the fixture and is freed by it.
class GtkWidgetTest : public GtkTest {
protected:
    // Plain handles for the tests to reach into the tree; they own nothing and dangle once the
    // window's tree is disposed.
    struct Kinds {
        Object* text;
        Object* button;
        Object* string;
        Object* slider;
        Object* knob;
        Object* numeric;
        Object* cycle;
        Object* radio;
        Object* check;
        Object* popButton;
        Object* bitmap;
        Object* dtpic;
        Object* scrollbar;
        Object* coloradjust;
        Object* colorfield;
        Object* list;
        Object* listtree;
        Object* filepanel;
        Object* bar;
        Object* page1;
        Object* page2;
        Object* registerGroup;
        Object* framed;
        Object* area;
        Object* virtgroup;
    };

    // Builds the objects bottom up, since a group takes its children as creation arguments, then
    // opens one window around them. Call it once per test: a second call would overwrite the
    // handles and lose the first bitmap.
    Object* OpenAllKinds()
    {
        // The arrays are static so that an object which keeps the pointer instead of copying still
        // finds the entries after this function returns.
        static const char* cycleEntries[] = {"Sharp", "Round", "Flat", nullptr};
        static const char* radioEntries[] = {"Only active layer", "Whole drawing", nullptr};
        static const char* titles[] = {"Lines", "Fill", nullptr};
        static const char* rows[] = {"first", "second", "third", nullptr};
        // Created by the first test that gets here and reused by the later ones in the same
        // process.
        static MUI_CustomClass* tenfold = MUI_CreateCustomClass(nullptr, MUIC_Slider, nullptr, 0, TenfoldDispatcher);
        // Allocated before the Bitmap object that points at it, and kept until the objects are
        // gone.
        bitmap_ = AllocBitMap(12, 10, 32, BMF_CLEAR, nullptr);
        k_.text = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, MUIX_C MUIX_B "Bold" MUIX_N " text", TAG_DONE);
        k_.button = MUI_MakeObject(MUIO_Button, "Save");
        // MaxLen counts the terminating null, so 7 leaves room for six characters.
        k_.string = MUI_NewObject(MUIC_String, MUIA_String_Accept, "0123456789.", MUIA_String_MaxLen, 7, MUIA_String_Contents, "1.0", TAG_DONE);
        // A custom class has no public name, so the object is made from the class pointer. The
        // starting value 3 is what the slider test expects to read as "30 ms".
        k_.slider = NewObject(tenfold->mcc_Class, nullptr, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 10, MUIA_Numeric_Value, 3, TAG_DONE);
        k_.knob = MUI_NewObject(MUIC_Knob, MUIA_Numeric_Max, 100, MUIA_Numeric_Format, "%3ld %%", TAG_DONE);
        k_.numeric = MUI_MakeObject(MUIO_NumericButton, "n", 0, 50, "%ld");
        k_.cycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, cycleEntries, TAG_DONE);
        k_.radio = MUI_NewObject(MUIC_Radio, MUIA_Radio_Entries, radioEntries, TAG_DONE);
        k_.check = MUI_MakeObject(MUIO_Checkmark, "Lock");
        k_.popButton = MUI_MakeObject(MUIO_PopButton, MUII_PopUp);
        k_.bitmap = MUI_NewObject(MUIC_Bitmap, MUIA_Bitmap_Bitmap, bitmap_, MUIA_Bitmap_Width, 12, MUIA_Bitmap_Height, 10, TAG_DONE);
        // Immediate input mode selects on the press and does not toggle, which the test of the
        // choices relies on.
        k_.dtpic = MUI_NewObject(MUIC_Dtpic, MUIA_Dtpic_Name, "PROGDIR:images/missing", MUIA_InputMode, MUIV_InputMode_Immediate, TAG_DONE);
        k_.scrollbar = MUI_NewObject(MUIC_Scrollbar, MUIA_Prop_Horiz, TRUE, MUIA_Prop_Entries, 100, MUIA_Prop_Visible, 10, TAG_DONE);
        k_.coloradjust = MUI_NewObject(MUIC_Coloradjust, TAG_DONE);
        k_.colorfield = MUI_NewObject(MUIC_Colorfield, TAG_DONE);
        // The built-in string hooks give the list its own copy of each row and free it again on
        // removal.
        k_.list = MUI_NewObject(MUIC_List, MUIA_List_SourceArray, rows, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                MUIA_List_DestructHook, MUIV_List_DestructHook_String, TAG_DONE);
        k_.listtree = MUI_NewObject(MUIC_Listtree, TAG_DONE);
        k_.filepanel = MUI_NewObject(MUIC_Filepanel, MUIA_Filepanel_Drawer, "/tmp", MUIA_Filepanel_File, "a.png", TAG_DONE);
        k_.bar = MUI_MakeObject(MUIO_BarTitle, "Edit");
        k_.page1 = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "page one", TAG_DONE);
        k_.page2 = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "page two", TAG_DONE);
        // Titles and pages pair up by order: page1 belongs to "Lines" and is the one showing at
        // first, page2 belongs to "Fill".
        k_.registerGroup = MUI_NewObject(MUIC_Register, MUIA_Register_Titles, titles, MUIA_Group_Child, k_.page1, MUIA_Group_Child, k_.page2, TAG_DONE);
        k_.area = NewObject(ProbeClass()->mcc_Class, nullptr, TAG_DONE);
        k_.framed = MUI_NewObject(MUIC_Group, MUIA_Frame, MUIV_Frame_Group, MUIA_Group_Child, k_.area, TAG_DONE);
        Object* inside = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "virtual", TAG_DONE);
        k_.virtgroup = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_Contents,
                                     MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child, inside, TAG_DONE), TAG_DONE);
        // The two columns take over the objects made above. A new kind must be added to one of
        // them, or it never gets a widget and is never disposed with the window.
        Object* left = MUI_NewObject(MUIC_Group, MUIA_Group_Child, k_.text, MUIA_Group_Child, k_.button, MUIA_Group_Child, k_.string,
                                     MUIA_Group_Child, k_.slider, MUIA_Group_Child, k_.knob, MUIA_Group_Child, k_.numeric,
                                     MUIA_Group_Child, k_.cycle, MUIA_Group_Child, k_.radio, MUIA_Group_Child, k_.check,
                                     MUIA_Group_Child, k_.popButton, MUIA_Group_Child, k_.bitmap, MUIA_Group_Child, k_.dtpic, TAG_DONE);
        Object* right = MUI_NewObject(MUIC_Group, MUIA_Group_Child, k_.scrollbar, MUIA_Group_Child, k_.coloradjust,
                                      MUIA_Group_Child, k_.colorfield, MUIA_Group_Child, k_.list, MUIA_Group_Child, k_.listtree,
                                      MUIA_Group_Child, k_.filepanel, MUIA_Group_Child, k_.bar, MUIA_Group_Child, k_.registerGroup,
                                      MUIA_Group_Child, k_.framed, MUIA_Group_Child, k_.virtgroup, TAG_DONE);
        Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, left, MUIA_Group_Child, right, TAG_DONE);
        window_ = OpenWindowWith(root);
        // An EXPECT, because the ASSERT macros return without a value and can't be used in a
        // function that returns a pointer.
        EXPECT_TRUE(Mapped(window_));
        return window_;
    }

    void TearDown() override
    {
        // The base class cleans up first: the Bitmap object refers to bitmap_, so the bitmap may
        // go only after that.
        GtkTest::TearDown();
        FreeBitMap(bitmap_);
    }

    Kinds k_{};
    Object* window_ = nullptr;
    BitMap* bitmap_ = nullptr;
};

TEST_F(GtkWidgetTest, EveryKindMapsOnANativeWidgetAtItsBox)
{
    // Has to run before the table is filled, as the cases copy the pointers out of k_.
    OpenAllKinds();
    struct Case {
        const char* name;
        Object* obj;
        // The widget may also be of a derived type: a spin button, for instance, would pass as
        // GTK_TYPE_ENTRY.
        GType type;
    } cases[] = {
        {"text", k_.text, GTK_TYPE_LABEL},           {"button", k_.button, GTK_TYPE_BUTTON},
        {"string", k_.string, GTK_TYPE_ENTRY},       {"slider", k_.slider, GTK_TYPE_SCALE},
        {"knob", k_.knob, GTK_TYPE_SPIN_BUTTON},     {"numeric", k_.numeric, GTK_TYPE_SPIN_BUTTON},
        {"cycle", k_.cycle, GTK_TYPE_COMBO_BOX},     {"radio", k_.radio, GTK_TYPE_BOX},
        {"check", k_.check, GTK_TYPE_CHECK_BUTTON},  {"pop button", k_.popButton, GTK_TYPE_BUTTON},
        {"bitmap", k_.bitmap, GTK_TYPE_BOX},         {"dtpic", k_.dtpic, GTK_TYPE_TOGGLE_BUTTON},
        {"scrollbar", k_.scrollbar, GTK_TYPE_SCROLLBAR}, {"coloradjust", k_.coloradjust, GTK_TYPE_GRID},
        {"colorfield", k_.colorfield, GTK_TYPE_DRAWING_AREA}, {"list", k_.list, GTK_TYPE_SCROLLED_WINDOW},
        {"listtree", k_.listtree, GTK_TYPE_SCROLLED_WINDOW}, {"filepanel", k_.filepanel, GTK_TYPE_BOX},
        {"bar title", k_.bar, GTK_TYPE_BOX},         {"register", k_.registerGroup, GTK_TYPE_NOTEBOOK},
        {"framed group", k_.framed, GTK_TYPE_FRAME}, {"custom area", k_.area, GTK_TYPE_DRAWING_AREA},
        {"scroll group", k_.virtgroup, GTK_TYPE_GRID},
    };
    for (const Case& c : cases) {
        GtkWidget* widget = WidgetOf(c.obj);
        // Stops the test here, since the GTK calls below need a widget.
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(widget, c.type)) << c.name << " is a " << G_OBJECT_TYPE_NAME(widget);
        EXPECT_TRUE(gtk_widget_get_mapped(widget)) << c.name;
        int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
        // GTK's allocation and the layer's box must agree, or drawing and input would use
        // different sizes.
        EXPECT_EQ(width, _width(c.obj)) << c.name;
        EXPECT_EQ(height, _height(c.obj)) << c.name;
        EXPECT_GE(width, 8) << c.name;
        EXPECT_GE(height, 8) << c.name;
        // The layer made room for what the widget needs.
        GtkRequisition minimum{};
        int rw = 0, rh = 0;
        // GTK counts a size request into the preferred minimum. The request is taken off (-1 means
        // none) to learn what the widget itself needs, then put back so that the layout stays as
        // it was.
        gtk_widget_get_size_request(widget, &rw, &rh);
        gtk_widget_set_size_request(widget, -1, -1);
        gtk_widget_get_preferred_size(widget, &minimum, nullptr);
        gtk_widget_set_size_request(widget, rw, rh);
        EXPECT_LE(minimum.height, height) << c.name;
    }
    // Only the active page of the register shows.
    EXPECT_TRUE(gtk_widget_get_mapped(WidgetOf(k_.page1)));
    // Asks for the visible flag, which is stricter than not being mapped: the page itself has to
    // be hidden.
    EXPECT_FALSE(gtk_widget_get_visible(WidgetOf(k_.page2)));
}

TEST_F(GtkWidgetTest, TypingIntoAStringSetsItsContentsWithNotifications)
{
    OpenAllKinds();
    // Attached after the window is open, so setting up the contents "1.0" is not counted.
    Counter contents(k_.string, MUIA_String_Contents);
    Counter acknowledged(k_.string, MUIA_String_Acknowledge);
    GtkWidget* entry = WidgetOf(k_.string);
    gtk_widget_grab_focus(entry);
    // With everything selected (-1 means up to the end), one BackSpace empties the field in a
    // single change, the first of the four counted below.
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    Key(entry, GDK_KEY_BackSpace);
    for (guint key : {GDK_KEY_2, GDK_KEY_x, GDK_KEY_period, GDK_KEY_5})
        Key(entry, key);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(k_.string, MUIA_String_Contents)), "2.5") << "x is not accepted";
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "2.5");
    EXPECT_EQ(contents.hookCount, 4) << "one notification per change (cleared, 2, 2., 2.5)";
    // Typing alone does not acknowledge; only Return does, once.
    EXPECT_EQ(acknowledged.hookCount, 0);
    Key(entry, GDK_KEY_Return);
    EXPECT_EQ(acknowledged.hookCount, 1);

    // The program's set shows in the entry and notifies once, not again from the widget.
    contents.hookCount = 0;
    set(k_.string, MUIA_String_Contents, "12.75");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "12.75");
    EXPECT_EQ(contents.hookCount, 1);
    // nnset suppresses the notification but must still update the entry, so the count stays at 1.
    nnset(k_.string, MUIA_String_Contents, "3");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "3");
    EXPECT_EQ(contents.hookCount, 1);
    // At most MaxLen - 1 characters fit.
    gtk_editable_set_position(GTK_EDITABLE(entry), -1);
    for (int i = 0; i < 9; ++i)
        Key(entry, GDK_KEY_1);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(k_.string, MUIA_String_Contents)), "311111");
}

TEST_F(GtkWidgetTest, ButtonReleaseIsPressedFalse)
{
    OpenAllKinds();
    Counter pressed(k_.button, MUIA_Pressed);
    RealClick(WidgetOf(k_.button), 5, 5);
    // Waits for both changes, TRUE at the press and FALSE at the release; looking after the first
    // one would find TRUE. The click arrives through the main loop, hence the waiting.
    ASSERT_TRUE(RunUntil([&] { return pressed.hookCount >= 2; }));
    EXPECT_EQ(pressed.Last(), static_cast<IPTR>(FALSE));
    EXPECT_FALSE(XGET(k_.button, MUIA_Selected));
}

TEST_F(GtkWidgetTest, SliderShowsTheStringifiedValueAndTakesTheUsersValue)
{
    OpenAllKinds();
    GtkWidget* scale = WidgetOf(k_.slider);
    Drain();
    PangoLayout* layout = gtk_scale_get_layout(GTK_SCALE(scale));
    // GTK returns no layout when the scale does not draw its value.
    ASSERT_NE(layout, nullptr);
    EXPECT_STREQ(pango_layout_get_text(layout), "30 ms");
    Counter value(k_.slider, MUIA_Numeric_Value);
    // Setting the range emits the same value-changed signal as a drag, so to the object this is
    // the user's change. The signal runs within the call, so no waiting is needed.
    gtk_range_set_value(GTK_RANGE(scale), 7);
    EXPECT_EQ(XGET(k_.slider, MUIA_Numeric_Value), 7u);
    EXPECT_EQ(value.hookCount, 1);
    set(k_.slider, MUIA_Numeric_Value, 2);
    EXPECT_EQ(gtk_range_get_value(GTK_RANGE(scale)), 2.0);
    // The count goes from 1 to 2. An echo from the scale back to the object would make it 3.
    EXPECT_EQ(value.hookCount, 2) << "the program's set notifies, its display does not";

    GtkWidget* knob = WidgetOf(k_.knob);
    set(k_.knob, MUIA_Numeric_Value, 28);
    // The format "%3ld %%" pads 28 to three places, hence the leading space.
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(knob)), " 28 %");
}

TEST_F(GtkWidgetTest, ChoicesCheckMarksAndTabsSetTheirObjects)
{
    OpenAllKinds();
    // Entries count from 0, so 2 is "Flat".
    gtk_combo_box_set_active(GTK_COMBO_BOX(WidgetOf(k_.cycle)), 2);
    EXPECT_EQ(XGET(k_.cycle, MUIA_Cycle_Active), 2u);
    set(k_.cycle, MUIA_Cycle_Active, 1);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(WidgetOf(k_.cycle))), 1);

    // The list returned is the caller's to free, but the buttons in it still belong to the
    // container.
    GList* radios = gtk_container_get_children(GTK_CONTAINER(WidgetOf(k_.radio)));
    ASSERT_EQ(g_list_length(radios), 2u);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(g_list_nth_data(radios, 1)), TRUE);
    g_list_free(radios);
    EXPECT_EQ(XGET(k_.radio, MUIA_Radio_Active), 1u);

    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(WidgetOf(k_.check)), TRUE);
    EXPECT_TRUE(XGET(k_.check, MUIA_Selected));
    // An immediate picture button pressed again stays selected.
    GtkToggleButton* picture = GTK_TOGGLE_BUTTON(WidgetOf(k_.dtpic));
    gtk_toggle_button_set_active(picture, TRUE);
    // Switching the widget off plays the second press. The object refuses to be deselected, and
    // the widget has to be switched back on to match it.
    gtk_toggle_button_set_active(picture, FALSE);
    EXPECT_TRUE(XGET(k_.dtpic, MUIA_Selected));
    EXPECT_TRUE(gtk_toggle_button_get_active(picture));

    gtk_notebook_set_current_page(GTK_NOTEBOOK(WidgetOf(k_.registerGroup)), 1);
    // The page change is awaited through the main loop, first in the object and then on the
    // screen.
    ASSERT_TRUE(RunUntil([&] { return XGET(k_.registerGroup, MUIA_Group_ActivePage) == 1; }));
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(WidgetOf(k_.page2)); }));
    EXPECT_FALSE(gtk_widget_get_visible(WidgetOf(k_.page1)));
}

TEST_F(GtkWidgetTest, ListRowsAndColoursFollowTheirObjects)
{
    OpenAllKinds();
    GtkWidget* scroller = WidgetOf(k_.list);
    GtkTreeView* view = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(scroller)));
    // The same model pointer is read again after the insertion, so the row must be added to this
    // model; a replaced model would still count 3 here.
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    EXPECT_EQ(gtk_tree_model_iter_n_children(model, nullptr), 3);
    DoMethod(k_.list, MUIM_List_InsertSingle, "fourth", MUIV_List_Insert_Bottom);
    EXPECT_EQ(gtk_tree_model_iter_n_children(model, nullptr), 4);
    // The indices end with -1; this is the path of the third row, counted from 0.
    GtkTreePath* path = gtk_tree_path_new_from_indices(2, -1);
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(view), path);
    gtk_tree_path_free(path);
    EXPECT_EQ(XGET(k_.list, MUIA_List_Active), 2u);

    GtkWidget* grid = WidgetOf(k_.coloradjust);
    // Column 1 holds the scales, with red in row 0 and blue in row 2.
    GtkWidget* red = gtk_grid_get_child_at(GTK_GRID(grid), 1, 0);
    ASSERT_TRUE(GTK_IS_SCALE(red));
    gtk_range_set_value(GTK_RANGE(red), 200);
    const ULONG* rgb = reinterpret_cast<const ULONG*>(XGET(k_.coloradjust, MUIA_Coloradjust_RGB));
    // The scale runs to 255 while the object holds 32 bits per colour. Multiplying repeats the
    // byte: 200 is 0xc8 and becomes 0xc8c8c8c8.
    EXPECT_EQ(rgb[0], 200u * 0x01010101u);
    ULONG blue[3] = {0, 0, 0xffffffff};
    set(k_.coloradjust, MUIA_Coloradjust_RGB, blue);
    EXPECT_EQ(gtk_range_get_value(GTK_RANGE(red)), 0.0);
    EXPECT_EQ(gtk_range_get_value(GTK_RANGE(gtk_grid_get_child_at(GTK_GRID(grid), 1, 2))), 255.0);

    GtkWidget* panel = WidgetOf(k_.filepanel);
    GList* parts = gtk_container_get_children(GTK_CONTAINER(panel));
    // The path entry is the panel's first child; it stays valid after the list is freed because
    // the panel owns it.
    GtkWidget* entry = GTK_WIDGET(parts->data);
    g_list_free(parts);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "/tmp/a.png");
    // The path is split at its last slash into drawer and file.
    gtk_entry_set_text(GTK_ENTRY(entry), "/var/b.png");
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(k_.filepanel, MUIA_Filepanel_Drawer)), "/var");
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(k_.filepanel, MUIA_Filepanel_File)), "b.png");

    // Typed one key at a time, the field holds exactly what was typed.
    struct Case {
        const char* typed;
        const char* drawer;
        const char* file;
    };
    // Only the separating slash is dropped, so "x//y.png" leaves the drawer "x/". For "/" alone
    // the slash is the drawer itself and stays. Half-typed paths such as "pics/" are split too,
    // and joining the parts again must not alter the text under the user's hands.
    for (const Case& c : {Case{"/a/b/c.png", "/a/b", "c.png"}, Case{"/", "/", ""}, Case{"x//y.png", "x/", "y.png"},
                          Case{"pics/", "pics", ""}}) {
        gtk_entry_set_text(GTK_ENTRY(entry), "");
        for (const char* key = c.typed; *key; ++key) {
            gint at = gtk_editable_get_position(GTK_EDITABLE(entry));
            // The call moves at behind the new character, and the cursor is then set there.
            // Otherwise the next key could land in front of this one.
            gtk_editable_insert_text(GTK_EDITABLE(entry), key, 1, &at);
            gtk_editable_set_position(GTK_EDITABLE(entry), at);
        }
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), c.typed);
        EXPECT_STREQ(reinterpret_cast<const char*>(XGET(k_.filepanel, MUIA_Filepanel_Drawer)), c.drawer) << c.typed;
        EXPECT_STREQ(reinterpret_cast<const char*>(XGET(k_.filepanel, MUIA_Filepanel_File)), c.file) << c.typed;
    }
    // A program's change still shows.
    SetAttrs(k_.filepanel, MUIA_Filepanel_Drawer, "/srv", MUIA_Filepanel_File, "d.png", TAG_DONE);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "/srv/d.png");
}

} // namespace
