// What the canvas tests share: a stand-in application that renders through
// the compose road and records what the canvas sends it, a tool that
// records its calls and answers scripted results, and a canvas in an open
// headless window driven by input messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Display.h"
#include "core/LineStyle.h"
#include "platform/Mui.h"
#include "tools/BaseTool.h"

class GL_Object;

namespace displaytest {

// The tool slot the recording tool takes; no tool of the program uses it yet
// in these tests.
constexpr int32_t RECORDING_TOOL_INDEX = 10;

// What the stand-in application heard, in order, as short texts:
// "All", "AllRedraw", "Prepare(x)", "Drag(x)", "Template", "Added(x)",
// "Removed(x)", "PositionSize(x)", "Selected(x)", where x is "o" for the
// object the test follows, "-" for none and "?" for any other.
struct AppLog {
    struct Call {
        std::string what;
        bool named; // carries an object
        GL_Object* object;
    };
    std::vector<Call> calls;
    std::vector<GL_Object*> added;
    std::vector<GL_Object*> removed;
    int toolOptionShows = 0;
    GL_Object* followed = nullptr;
    const LineStyle* templateStyle = nullptr; // answered by GetTemplate

    void Clear() { calls.clear(); }
    // The calls as texts, the objects named as they relate to followed now.
    std::vector<std::string> Calls() const;
    std::string Name(GL_Object* object) const;
    void Add(const std::string& what) { calls.push_back({what, false, nullptr}); }
    void Add(const std::string& what, GL_Object* object) { calls.push_back({what, true, object}); }
};

struct StandInAppData {
    ApplicationData app;
    AppLog* log;
};

// An application object whose render method is the compose road.
Object* NewStandInApplication(AppLog* log);
ApplicationData* StandInData(Object* application);

// What the recording tool saw and what it answers.
struct ToolScript {
    std::vector<ToolEvent> events;
    std::vector<SnapCandidate> caught;
    std::vector<GL_Object*> setObjects;
    std::vector<int32_t> options;
    int activations = 0;
    int breaks = 0;
    ToolResult onInput;     // answered by every HandleInput
    ToolResult onBreak;
    ToolResult onSetObject;
    GL_Object* object = nullptr; // answered by GetObject
};

// The script every recording tool made from now on writes into.
void UseToolScript(ToolScript* script);
BaseTool* MakeRecordingTool();

// A canvas of 1280 x 1024 buffer pixels alone in an open 600 x 500 window of
// a stand-in application; render delay 0, a hand-driven clock, the
// recording tool at RECORDING_TOOL_INDEX.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Display* D() const { return Display::Of(canvas); }
    // Window coordinates of a point in millimetres, in the current view.
    LONG WindowX(double mm) const;
    LONG WindowY(double mm) const;
    // Input messages at window coordinates, stamped with the clock's time.
    void Deliver(ULONG eventClass, UWORD code, LONG wx, LONG wy);
    void ClickAt(double xmm, double ymm);
    void MoveTo(double xmm, double ymm);
    void Tick();
    // The window's pixel at a point of the canvas's inner box.
    ULONG PixelAt(LONG canvasX, LONG canvasY) const;
    void UseRecordingTool();

    AppLog log;
    ToolScript script;
    Object* app = nullptr;
    Object* window = nullptr;
    Object* canvas = nullptr;
    LONG lastX = 0;
    LONG lastY = 0;
};

} // namespace displaytest
