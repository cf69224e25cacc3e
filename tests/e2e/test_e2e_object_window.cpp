// The object window of the real program on a private X server: the line
// style page shows its colour palette and the previews of its dash list
// when the program starts and again after another page was shown.
#include <gtest/gtest.h>

#include "ProgramTest.h"
#include "e2e_program.h"

#include <memory>
#include <string>

namespace {

using e2e::Geometry;
using e2e::Picture;
using e2e::Program;

// Pixels of exactly this colour inside the window.
int CountColor(const Picture& shot, const Geometry& window, unsigned rgb)
{
    int count = 0;
    for (int y = window.y; y < window.y + window.height; ++y) {
        for (int x = window.x; x < window.x + window.width; ++x)
            count += shot.Pixel(x, y) == rgb ? 1 : 0;
    }
    return count;
}

struct Expected {
    const char* what;
    unsigned rgb;
    int atLeast;
};

// A few of the palette's default cells, and the grey behind the bars of the
// dash previews: each preview is 200 pixels wide with at least its rows 0 to
// 3 and 10 to 12 grey, so this many pixels take a few whole previews.
const Expected kLinePage[] = {
    {"the palette's red cell", 0xff0000, 100},
    {"the palette's green cell", 0x00ff00, 100},
    {"the palette's blue cell", 0x0000ff, 100},
    {"the palette's yellow cell", 0xffff00, 100},
    {"the dash previews' background", 0xaaaaaa, 5000},
};

bool ShowsLinePage(const Picture& shot, const Geometry& window)
{
    for (const Expected& e : kLinePage) {
        if (CountColor(shot, window, e.rgb) < e.atLeast)
            return false;
    }
    return true;
}

class EndToEndObjectWindow : public e2e::ProgramTest {
protected:
    void ExpectLinePage(const Picture& shot, const Geometry& window, const char* when)
    {
        for (const Expected& e : kLinePage)
            EXPECT_GE(CountColor(shot, window, e.rgb), e.atLeast) << e.what << " " << when;
    }

};

TEST_F(EndToEndObjectWindow, LinePageShowsThePaletteAndTheDashPreviews)
{
    unsigned long objects = program->WaitForWindow("^Objects$");
    ASSERT_NE(0u, objects) << "the object window did not map";
    Geometry window = program->GeometryOf(objects);
    Picture shot = program->WaitForScreen([&](const Picture& s) { return ShowsLinePage(s, window); });
    ExpectLinePage(shot, window, "at the start");

    // The "Fill" tab, then the "Lines" tab again: the tab row lies above the
    // palette, at the height of the first of its rows.
    int tabsY = -1;
    for (int y = window.y; y < window.y + window.height && tabsY < 0; ++y) {
        for (int x = window.x; x < window.x + window.width; ++x) {
            if (shot.Pixel(x, y) == 0xff0000) {
                tabsY = y;
                break;
            }
        }
    }
    ASSERT_GT(tabsY, 0) << "no palette";
    // Row by row upwards from the palette: the join and cap row, the width
    // row, then the tabs, under which the active tab's underline runs.
    int underline = -1;
    for (int y = tabsY - 1; y > window.y && underline < 0; --y) {
        int blue = 0;
        for (int x = window.x; x < window.x + window.width / 3; ++x) {
            unsigned p = shot.Pixel(x, y);
            blue += ((p & 0xff) > 0xc0 && ((p >> 16) & 0xff) < 0x80) ? 1 : 0;
        }
        if (blue >= 20)
            underline = y;
    }
    ASSERT_GT(underline, 0) << "no tab row above the palette";
    const int tabY = underline - 8;
    const std::string fillTab = std::to_string(window.x + window.width / 3) + " " + std::to_string(tabY);
    const std::string linesTab = std::to_string(window.x + 20) + " " + std::to_string(tabY);
    ASSERT_TRUE(program->Xdotool("mousemove " + fillTab + " click 1"));
    shot = program->WaitForScreen([&](const Picture& s) { return !ShowsLinePage(s, window); });
    EXPECT_FALSE(ShowsLinePage(shot, window)) << "the fill page is shown instead";
    ASSERT_TRUE(program->Xdotool("mousemove " + linesTab + " click 1"));
    shot = program->WaitForScreen([&](const Picture& s) { return ShowsLinePage(s, window); });
    ExpectLinePage(shot, window, "after the fill page was shown");
    // The first picture may still show the widgets at their sizes of before:
    // they must keep them once GTK has laid the page out again.
    ASSERT_TRUE(program->Xdotool("sleep 1"));
    ExpectLinePage(program->Screenshot(), window, "once the page is laid out again");
}

} // namespace
