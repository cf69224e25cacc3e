#pragma once

#include <cstdint>

#include "core/Point.h"
#include "tools/BaseTool.h"
#include "tools/ToolInput.h"

class OptionBar;

// The common ground of the tools that draw one object with clicks and moves:
// the step reached, the mode, the canvas they were activated in last, and
// the rule that a figure under way is finished (or, with too little of it
// given, discarded) before anything else takes over, so that no object is
// left in the drawing still marked as being drawn and no mode continues from
// a step of another.
class DrawingTool : public BaseTool {
public:
    ~DrawingTool() override;
    DrawingTool(const DrawingTool&) = delete;
    DrawingTool& operator=(const DrawingTool&) = delete;

    // The figure under way leaves the drawing; nothing happens when idle.
    ToolResult Break(Object* canvas) override;
    // A figure under way that is gone ends the drawing steps.
    void Forget(GL_Object* gone) override;

    int32_t GetState() const { return state; }
    int32_t GetMode() const { return mode; }

protected:
    explicit DrawingTool(int32_t firstMode) : mode(firstMode) {}

    // Remembers the canvas and shows the bar there; answers the bar.
    OptionBar& ShowOptions(OptionBar& bar, Object* activeCanvas);
    void SetMode(int32_t newMode);
    void FinishOrDiscard();
    // Ends the figure at its last step: the canvas shows it anew.
    ToolResult Finish();
    // A figure drawn point by point, once begun: its moving point follows the
    // pointer; a click fixes it and, when it adds, appends a new one to
    // follow (the state counts them), else ends the figure.
    template <class Shape>
    ToolResult PlacePointByPoint(Shape* figure, const ToolEvent* event, Point p, int32_t moving, bool clickAdds);

    // Shows the catalog text in the canvas's status line until the figure
    // ends or the next call; 0 clears the line.
    void TellUser(int32_t catalogId);

    // How far apart two clicks are, the radius of the round figures.
    static double Distance(Point p, Point q);

    // Whether the figure under way may stay as it stands. By default every
    // figure is whole from its first click: all of its points exist.
    virtual bool HasWholeFigure() const { return true; }
    // The object being drawn, which need not be the one shown (a rubber line).
    virtual GL_Object* Figure() { return GetObject(); }
    // Back to idle; tools with more to forget between figures add it here.
    virtual void ResetSteps() { state = STEP_IDLE; }
    // Drops every pointer the tool keeps to gone or to what is inside it.
    virtual void LetGoOf(GL_Object* gone) = 0;
    // Clears held when it points to gone or into it.
    template <class Shape>
    static void LetGo(Shape*& held, GL_Object* gone)
    {
        if (held && held->IsWithin(gone))
            held = nullptr;
    }

    // The steps of a figure: idle, then how many of its points the clicks
    // have fixed so far. Each tool reads them as its figure's own points (the
    // rectangle's first corner, the circle's centre); a tool with a step of
    // another kind names it beside these.
    enum Step : int32_t {
        STEP_IDLE = 0,
        STEP_ONE_POINT = 1,
        STEP_TWO_POINTS = 2,
        STEP_THREE_POINTS = 3,
    };

    int32_t state = STEP_IDLE; // the step reached
    int32_t mode;
    Object* canvas = nullptr; // where the tool was activated last

private:
    void EndFigure();

    bool telling = false; // the status line shows a text of this tool
};

template <class Shape>
ToolResult DrawingTool::PlacePointByPoint(Shape* figure, const ToolEvent* event, Point p, int32_t moving,
                                          bool clickAdds)
{
    const bool click = IsClick(event);
    if (!click && !IsMove(event))
        return {};
    figure->SetPoint(moving, p.x, p.y);
    if (click && !clickAdds)
        return Finish();
    if (click && figure->AddPoint(p.x, p.y))
        ++state;
    return ToolResult::With(TOOLRES_CHANGED, figure);
}
