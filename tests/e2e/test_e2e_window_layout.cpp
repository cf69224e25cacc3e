// How the real program's object window is laid out on a private X server:
// it opens well shorter than the screen, and the "Position & Size" page
// starts with its fields at the top instead of under a band of empty room.
#include <gtest/gtest.h>

#include "ProgramTest.h"
#include "e2e_program.h"

#include <memory>
#include <string>

namespace {

using e2e::Geometry;
using e2e::Picture;
using e2e::Program;

constexpr int kScreenHeight = 1000;   // the private display's

bool IsUnderlineBlue(unsigned p)
{
    return (p & 0xff) > 0xc0 && ((p >> 16) & 0xff) < 0x80;
}

// Text fields are pure white; the window's background is a lighter grey.
bool IsFieldWhite(unsigned p)
{
    return p == 0xffffff;
}

// The row of the active tab's underline in the right two thirds of the
// window (where the "Position & Size" tab is), or -1.
int UnderlineRow(const Picture& shot, const Geometry& window)
{
    for (int y = window.y; y < window.y + window.height; ++y) {
        int blue = 0;
        for (int x = window.x + window.width / 2; x < window.x + window.width; ++x)
            blue += IsUnderlineBlue(shot.Pixel(x, y)) ? 1 : 0;
        if (blue >= 30)
            return y;
    }
    return -1;
}

// The first row below from whose left half holds a white stretch of at
// least 30 pixels (a text field), or -1.
int FirstFieldRow(const Picture& shot, const Geometry& window, int from)
{
    for (int y = from + 2; y < window.y + window.height; ++y) {
        int run = 0;
        for (int x = window.x; x < window.x + window.width / 2; ++x) {
            run = IsFieldWhite(shot.Pixel(x, y)) ? run + 1 : 0;
            if (run >= 30)
                return y;
        }
    }
    return -1;
}

class EndToEndWindowLayout : public e2e::ProgramTest {};

TEST_F(EndToEndWindowLayout, ObjectWindowOpensShorterThanTheScreenWithThePositionFieldsAtTheTop)
{
    unsigned long objects = program->WaitForWindow("^Objects$");
    ASSERT_NE(0u, objects) << "the object window did not map";
    Geometry window = program->GeometryOf(objects);
    EXPECT_LT(window.height, kScreenHeight * 4 / 5) << "the object window's height";
    EXPECT_LT(window.y + window.height, kScreenHeight - 40) << "the object window ends well above the screen's bottom";

    // The "Position & Size" tab: the right part of the tab row, which lies
    // just above the active (first) tab's underline.
    Picture shot = program->WaitForScreen([&](const Picture& s) {
        for (int y = window.y; y < window.y + window.height; ++y) {
            for (int x = window.x; x < window.x + window.width / 3; ++x) {
                if (IsUnderlineBlue(s.Pixel(x, y)) && IsUnderlineBlue(s.Pixel(x + 20, y)))
                    return true;
            }
        }
        return false;
    });
    int firstUnderline = -1;
    for (int y = window.y; y < window.y + window.height && firstUnderline < 0; ++y) {
        int blue = 0;
        for (int x = window.x; x < window.x + window.width / 3; ++x)
            blue += IsUnderlineBlue(shot.Pixel(x, y)) ? 1 : 0;
        if (blue >= 20)
            firstUnderline = y;
    }
    ASSERT_GT(firstUnderline, 0) << "no tab row";
    const std::string positionTab =
        std::to_string(window.x + window.width * 3 / 4) + " " + std::to_string(firstUnderline - 8);
    ASSERT_TRUE(program->Xdotool("mousemove " + positionTab + " click 1"));
    shot = program->WaitForScreen([&](const Picture& s) { return UnderlineRow(s, window) > 0; });
    const int underline = UnderlineRow(shot, window);
    ASSERT_GT(underline, 0) << "the position page's tab is not active";
    // Let GTK lay the page out before looking for its first field.
    ASSERT_TRUE(program->Xdotool("sleep 1"));
    shot = program->Screenshot();
    const int field = FirstFieldRow(shot, window, underline);
    ASSERT_GT(field, 0) << "no field on the position page";
    // Below the tabs come only the "Lock" heading and the first row's field.
    EXPECT_LT(field - underline, 60) << "empty room above the first field";
}

} // namespace
