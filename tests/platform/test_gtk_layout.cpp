// Sizes the GTK backend gives the layer: a button laid out at its minimum
// width still shows its whole label, with no ellipsis, and a knob's spin
// button has room for its longest value beside its two buttons; a thin
// space shows nothing, where a bar of the same size shows a separator.
#include "test_gtk_support.h"

#include <string>
#include <vector>

using namespace gtktest;

namespace {

// The label inside a text button's widget (button -> box -> image, label).
GtkLabel* ButtonLabel(GtkWidget* button)
{
    GtkWidget* box = gtk_bin_get_child(GTK_BIN(button));
    if (!box || !GTK_IS_CONTAINER(box))
        return nullptr;
    // Stays null when the box has no label; with several labels the last one wins.
    GtkLabel* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(box));
    for (GList* c = children; c; c = c->next) {
        if (GTK_IS_LABEL(c->data))
            found = GTK_LABEL(c->data);
    }
    // GTK hands out a fresh list that the caller frees; the widgets in it still belong to the box.
    g_list_free(children);
    return found;
}

using GtkLayoutTest = GtkTest;

TEST_F(GtkLayoutTest, AButtonAtItsMinimumWidthShowsItsWholeLabel)
{
    // Without weight the buttons get exactly their minimum width; the layer's
    // own estimate of these labels is narrower than the widget's text.
    const std::vector<std::string> labels = {" 0\xb0", "45\xb0", "90\xb0", "Delete", "Add layer"};
    std::vector<Object*> buttons;
    Object* row = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, TAG_DONE);
    for (const std::string& text : labels) {
        Object* button = MUI_MakeObject(MUIO_Button, text.c_str());
        set(button, MUIA_Weight, 0);
        // The buttons are added one at a time and also kept in order, so that buttons[i] matches
        // labels[i] in the checks below.
        DoMethod(row, OM_ADDMEMBER, button);
        buttons.push_back(button);
    }
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, row, MUIA_Group_Child,
                                 MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    Object* window = OpenWindowWith(root);
    ASSERT_TRUE(Mapped(window));
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Adds the label's text to every failure in this round of the loop.
        SCOPED_TRACE(labels[i]);
        GtkWidget* widget = WidgetOf(buttons[i]);
        ASSERT_NE(widget, nullptr);
        GtkLabel* label = ButtonLabel(widget);
        ASSERT_NE(label, nullptr);
        // True only if text was really cut at the width the label got, not merely because the
        // label is allowed to shorten its text.
        EXPECT_FALSE(pango_layout_is_ellipsized(gtk_label_get_layout(label)));
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_width(widget, &minimum, &natural);
        // Compared with the natural width and not the minimum: a label that may be shortened
        // reports a minimum of a few characters, so a cut label could pass against that.
        EXPECT_GE(gtk_widget_get_allocated_width(widget), natural);
    }
}

TEST_F(GtkLayoutTest, BarTitlesSideBySideShowTheirWholeTitlesApart)
{
    // Two narrow columns under bold titles wider than their contents.
    auto column = [](const char* title, Object*& bar) {
        bar = MUI_MakeObject(MUIO_BarTitle, title);
        return MUI_NewObject(MUIC_Group, MUIA_Group_Child, bar, MUIA_Group_Child,
                             MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 20, MUIA_FixHeight, 10, TAG_DONE), TAG_DONE);
    };
    Object* first = nullptr;
    Object* second = nullptr;
    Object* row = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, column("Resolution", first),
                                MUIA_Group_Child, column("View", second), TAG_DONE);
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, row, MUIA_Group_Child,
                                 MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    Object* window = OpenWindowWith(root);
    ASSERT_TRUE(Mapped(window));
    // Expects the label to be the first child of the title's box; an empty box or another first
    // child gives null, which the ASSERTs below report.
    auto titleLabel = [this](Object* bar) -> GtkWidget* {
        GtkWidget* box = WidgetOf(bar);
        if (!box || !GTK_IS_CONTAINER(box))
            return nullptr;
        GList* children = gtk_container_get_children(GTK_CONTAINER(box));
        GtkWidget* label = children && GTK_IS_LABEL(children->data) ? GTK_WIDGET(children->data) : nullptr;
        g_list_free(children);
        return label;
    };
    GtkWidget* left = titleLabel(first);
    GtkWidget* right = titleLabel(second);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(left, &minimum, &natural);
    EXPECT_GE(gtk_widget_get_allocated_width(left), natural) << "the whole first title shows";
    int leftEnd = 0, rightStart = 0, y = 0;
    // Finds the right end of the first label in two steps, from the label to its title box and
    // from there to the toplevel. Passing leftEnd as both input and result works because the input
    // is passed by value.
    gtk_widget_translate_coordinates(left, WidgetOf(first), gtk_widget_get_allocated_width(left), 0, &leftEnd, &y);
    gtk_widget_translate_coordinates(WidgetOf(first), gtk_widget_get_toplevel(left), leftEnd, 0, &leftEnd, &y);
    // The start of the second label is taken in the same toplevel coordinates, as the two ends
    // could not be subtracted otherwise.
    gtk_widget_translate_coordinates(right, gtk_widget_get_toplevel(right), 0, 0, &rightStart, &y);
    // A first title ending at 95 and a second starting at 107 are 12 apart and pass; a start at
    // 100 leaves 5 and fails.
    EXPECT_GE(rightStart - leftEnd, 10) << "the titles do not run together";
}

TEST_F(GtkLayoutTest, AKnobAtItsMinimumWidthHoldsItsLongestValueAndItsButtons)
{
    // The value stands at its maximum, so the format gives its longest text, "100 %", and weight 0
    // holds the knob at its minimum width.
    Object* knob = MUI_NewObject(MUIC_Knob, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 100, MUIA_Numeric_Value, 100,
                                 MUIA_Numeric_Format, "%ld %%", MUIA_Weight, 0, TAG_DONE);
    Object* row = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, knob, MUIA_Group_Child,
                                MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    Object* window = OpenWindowWith(row);
    ASSERT_TRUE(Mapped(window));
    GtkWidget* spin = WidgetOf(knob);
    ASSERT_TRUE(GTK_IS_SPIN_BUTTON(spin));
    // Counts characters of text only, at least 5 here; room for the two buttons is covered by the
    // widget's minimum width below.
    EXPECT_GE(gtk_entry_get_width_chars(GTK_ENTRY(spin)), static_cast<gint>(std::string("100 %").size()));
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(spin, &minimum, &natural);
    EXPECT_GE(gtk_widget_get_allocated_width(spin), minimum);
    // The widget's allocation and the layer's box are kept separately, so both are checked: a box
    // that is too narrow would let the widget reach over its neighbour.
    EXPECT_GE(_width(knob), minimum) << "the layer's box holds the whole widget";
}

TEST_F(GtkLayoutTest, ThinSpacesShowNothingAndBarsShowSeparators)
{
    struct Case {
        const char* what;
        Object* obj;
        bool separator;
    };
    // The objects are made here and join the group in the loop below, which then disposes of them
    // along with itself.
    const Case cases[] = {
        {"a thin space between rows", MUI_MakeObject(MUIO_VSpace, 2), false},
        {"a thin space between columns", MUI_MakeObject(MUIO_HSpace, 2), false},
        {"a bar across", MUI_MakeObject(MUIO_HBar, 0), true},
        {"a bar upright", MUI_MakeObject(MUIO_VBar, 0), true},
    };
    Object* root = MUI_NewObject(MUIC_Group, TAG_DONE);
    for (const Case& c : cases)
        DoMethod(root, OM_ADDMEMBER, c.obj);
    DoMethod(root, OM_ADDMEMBER, MUI_MakeObject(MUIO_Button, "Ok"));
    Object* window = OpenWindowWith(root);
    ASSERT_TRUE(Mapped(window));
    // Widgets are looked up only after the window is mapped.
    for (const Case& c : cases) {
        GtkWidget* widget = WidgetOf(c.obj);
        // A space passes with no widget at all or with one that is not a separator. A bar without
        // a widget fails, as false is then compared with true.
        EXPECT_EQ(widget != nullptr && GTK_IS_SEPARATOR(widget), c.separator) << c.what;
    }
}

} // namespace
