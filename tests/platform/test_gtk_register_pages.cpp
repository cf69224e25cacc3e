// The widgets of a register's page on the screen: a custom area's drawn
// pixels and a list's row pictures show through the notebook (its widget
// lies under the page's widgets in the same layout), and every widget of the
// page has its object's size, when the window opens and again after the page
// was switched away and back.
#include "test_gtk_support.h"

#include "platform/MuiInternal.h"

#include <cstdint>
#include <cstdio>

using namespace gtktest;

namespace {

constexpr ULONG kRowImageColor = 0xc02080;

// Rows that show only the list image in their hook's data.
IPTR ShowRowImage(Hook* hook, APTR array, APTR entry)
{
    static char text[32];
    auto* texts = static_cast<STRPTR*>(array);
    std::snprintf(text, sizeof text, "\33O[%08lx]", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hook->h_Data)));
    texts[0] = entry ? text : const_cast<STRPTR>("");
    return 0;
}

class GtkRegisterPageTest : public GtkTest {
protected:
    void TearDown() override
    {
        if (list_ && imageHandle_)
            DoMethod(list_, MUIM_List_DeleteImage, imageHandle_);
        GtkTest::TearDown();
        MUI_DisposeObject(picture_);
        FreeBitMap(bitmap_);
    }

    // A register whose first page holds a custom area, a list of one row
    // picture and a label; its second page a text.
    Object* OpenRegister()
    {
        static const char* titles[] = {"Lines", "Fill", nullptr};
        bitmap_ = AllocBitMap(60, 8, 32, BMF_CLEAR, nullptr);
        RastPort rp;
        InitRastPort(&rp);
        AttachRastPort(&rp, bitmap_);
        SetRPAttrs(&rp, RPTAG_PenMode, FALSE, RPTAG_FgColor, kRowImageColor, TAG_DONE);
        RectFill(&rp, 0, 0, 59, 7);
        picture_ = MUI_NewObject(MUIC_Bitmap, MUIA_Bitmap_Bitmap, bitmap_, MUIA_Bitmap_Width, 60, MUIA_Bitmap_Height, 8,
                                 TAG_DONE);
        display_.h_Entry = ShowRowImage;
        area_ = NewObject(ProbeClass()->mcc_Class, nullptr, TAG_DONE);
        list_ = MUI_NewObject(MUIC_List, MUIA_List_DisplayHook, &display_, TAG_DONE);
        label_ = MUI_MakeObject(MUIO_Label, "Width:", 0);
        Object* page = MUI_NewObject(MUIC_Group, MUIA_Group_Child, area_, MUIA_Group_Child, list_, MUIA_Group_Child,
                                     label_, TAG_DONE);
        Object* other = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "other page", TAG_DONE);
        register_ = MUI_NewObject(MUIC_Register, MUIA_Register_Titles, titles, MUIA_Group_Child, page, MUIA_Group_Child,
                                  other, TAG_DONE);
        Object* window = OpenWindowWith(register_);
        imageHandle_ = reinterpret_cast<APTR>(DoMethod(list_, MUIM_List_CreateImage, picture_, 0));
        display_.h_Data = imageHandle_;
        DoMethod(list_, MUIM_List_InsertSingle, "row", MUIV_List_Insert_Bottom);
        return window;
    }

    // Whether the X server shows the colour somewhere inside the object's box.
    bool ScreenShows(Object* window, Object* obj, ULONG rgb)
    {
        mui::gtk::GtkWindowView* view = View(window);
        if (!view)
            return false;
        Drain();
        gdk_display_sync(gdk_display_get_default());
        int ox = 0, oy = 0;
        view->ContentOrigin(ox, oy);
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), ox + _left(obj), oy + _top(obj),
                                                     _width(obj), _height(obj));
        if (!shot)
            return false;
        const int channels = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
        const guchar* pixels = gdk_pixbuf_get_pixels(shot);
        bool found = false;
        for (int y = 0; y < gdk_pixbuf_get_height(shot) && !found; ++y) {
            for (int x = 0; x < gdk_pixbuf_get_width(shot) && !found; ++x) {
                const guchar* p = pixels + y * stride + x * channels;
                found = ((ULONG(p[0]) << 16) | (ULONG(p[1]) << 8) | ULONG(p[2])) == rgb;
            }
        }
        g_object_unref(shot);
        return found;
    }

    // Runs the loop until the window has laid out and drawn a frame after
    // now: sizes read before it may still be those of before the change.
    void WaitForFrame(Object* window)
    {
        GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(View(window)->Toplevel()));
        ASSERT_NE(clock, nullptr);
        const gint64 start = gdk_frame_clock_get_frame_counter(clock);
        EXPECT_TRUE(RunUntil([&] { return gdk_frame_clock_get_frame_counter(clock) > start && !g_main_context_pending(nullptr); }));
    }

    void ExpectPageShown(Object* window, const char* when)
    {
        struct Case {
            const char* what;
            Object* obj;
            bool drawn;   // shows a colour of its own (rgb)
            ULONG rgb;
        } cases[] = {
            // The mark lies just under the tab row: a row taller than the
            // layer's room for it would cover it.
            {"the custom area's mark", area_, true, kMarkColor & 0xffffff},
            {"the list's row picture", list_, true, kRowImageColor},
            {"the label", label_, false, 0},
        };
        for (const Case& c : cases) {
            GtkWidget* widget = WidgetOf(c.obj);
            ASSERT_NE(widget, nullptr) << c.what;
            EXPECT_TRUE(RunUntil([&] {
                return gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) == _width(c.obj) &&
                       gtk_widget_get_allocated_height(widget) == _height(c.obj);
            })) << c.what << " at its box " << when << ": " << gtk_widget_get_allocated_width(widget) << "x"
                << gtk_widget_get_allocated_height(widget) << ", not " << _width(c.obj) << "x" << _height(c.obj);
            if (c.drawn) {
                EXPECT_TRUE(RunUntil([&] { return ScreenShows(window, c.obj, c.rgb); }, 2000)) << c.what << " " << when;
            }
        }
    }

    BitMap* bitmap_ = nullptr;
    Object* picture_ = nullptr;
    Hook display_{};
    APTR imageHandle_ = nullptr;
    Object* area_ = nullptr;
    Object* list_ = nullptr;
    Object* label_ = nullptr;
    Object* register_ = nullptr;
};

TEST_F(GtkRegisterPageTest, PageWidgetsAreOnTheScreenAtTheirBoxes)
{
    Object* window = OpenRegister();
    ASSERT_TRUE(Mapped(window));
    ExpectPageShown(window, "when the window opens");

    GtkNotebook* notebook = GTK_NOTEBOOK(WidgetOf(register_));
    gtk_notebook_set_current_page(notebook, 1);
    ASSERT_TRUE(RunUntil([&] { return XGET(register_, MUIA_Group_ActivePage) == 1; }));
    EXPECT_FALSE(gtk_widget_get_visible(WidgetOf(area_)));
    gtk_notebook_set_current_page(notebook, 0);
    ASSERT_TRUE(RunUntil([&] { return XGET(register_, MUIA_Group_ActivePage) == 0; }));
    WaitForFrame(window);
    ExpectPageShown(window, "when the page is shown again");
}

} // namespace
