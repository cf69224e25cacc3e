// What the GTK backend's tests share: a fixture that installs the backend
// on the display (and skips without one), a custom area class that records
// its input and paints a pixel, and helpers that run the main loop until
// something has happened.
#pragma once

#include "platform/GtkBackend.h"
#include "platform/GtkMirror.h"
#include "platform/GtkWindowView.h"
#include "platform/Mui.h"
#include "platform/MuiHeadless.h"
#include "platform/RastPort.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

namespace gtktest {

// Runs the GLib loop until done() holds or a generous limit passes (a
// guard against hanging, not a measure of speed). Answers done().
bool RunUntil(const std::function<bool()>& done, int limitMilliseconds = 5000);
// Runs the loop for whatever is pending now.
void Drain();

// A custom area that asks for every input class, records the messages it
// gets, and paints itself: a grey field with one pixel of kMarkColor at
// (kMarkX, kMarkY) of its inner area, written with WritePixelArray.
struct RecordedInput {
    ULONG cls;
    UWORD code;
    UWORD qualifier;
    int x;
    int y;
};
constexpr ULONG kMarkColor = 0xff20c040;   // A, R, G, B
constexpr int kMarkX = 7;
constexpr int kMarkY = 5;
MUI_CustomClass* ProbeClass();
std::vector<RecordedInput>& ProbeInput(Object* probe);
int& ProbeContextMenus(Object* probe);
Object*& ProbeContextChoice(Object* probe);

class GtkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An application with one window around root (null: a probe area),
    // opened; answers the window.
    Object* OpenWindowWith(Object* root, ULONG windowID = 0, Object* menustrip = nullptr);
    mui::gtk::GtkBackend& Backend() { return *mui::gtk::GtkBackend::Current(); }
    mui::gtk::GtkWindowView* View(Object* window) { return Backend().ViewOf(window); }
    GtkWidget* WidgetOf(Object* obj);
    // Waits until the window is on the screen and its content laid out.
    bool Mapped(Object* window);
    // The pixel at a window point as the X server shows it, 0x00RRGGBB.
    bool ScreenPixel(Object* window, int x, int y, ULONG& rgb);
    // Pointer and key events made by GDK and put through GTK's event road.
    void Click(GtkWidget* widget, int x, int y, guint button = 1);
    void Key(GtkWidget* widget, guint keyval, GdkModifierType modifiers = static_cast<GdkModifierType>(0));
    // A click through the X server (XTest, as a user's).
    void RealClick(GtkWidget* widget, int x, int y, guint button = 1);

    Object* app_ = nullptr;
    std::string settings_;
    int lockFile_ = -1;
};

} // namespace gtktest
