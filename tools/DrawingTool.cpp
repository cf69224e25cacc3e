/*
 * Ends figures under way for the tools that draw by clicks and moves. A whole figure stays and
 * loses its building flag; one broken off is handed back to be discarded. Either way the step
 * returns to idle and the tool's status text is cleared.
 */
#include "tools/DrawingTool.h"

#include <cmath>

#include "ui/Catalog.h"
#include "ui/PrivateIds.h"
#include "model/GL_Object.h"
#include "platform/Intuition.h"
#include "tools/CanvasBreak.h"
#include "tools/OptionBar.h"

DrawingTool::~DrawingTool()
{
    OptionBar::Forget(this);
}

ToolResult DrawingTool::Break(Object* breakCanvas)
{
    (void)breakCanvas;
    if (state == STEP_IDLE)
        return {};
    GL_Object* broken = Figure();
    ResetSteps();
    TellUser(0);
    return ToolResult::With(TOOLRES_DISCARD, broken);
}

void DrawingTool::Forget(GL_Object* gone)
{
    GL_Object* figure = Figure();
    // Worked out before LetGoOf, which may null the very pointer Figure() answers.
    const bool drawingIt = state != STEP_IDLE && figure && figure->IsWithin(gone);
    LetGoOf(gone);
    if (drawingIt) {
        ResetSteps();
        TellUser(0);
    }
}

OptionBar& DrawingTool::ShowOptions(OptionBar& bar, Object* activeCanvas)
{
    canvas = activeCanvas;
    bar.Show(this, activeCanvas);
    return bar;
}

void DrawingTool::SetMode(int32_t newMode)
{
    if (newMode == mode)
        return;
    // Must run under the old mode: a tool's Figure() and HasWholeFigure() may depend on it.
    FinishOrDiscard();
    mode = newMode;
}

void DrawingTool::FinishOrDiscard()
{
    if (state == STEP_IDLE)
        return;
    // A three-point circle with one click is discarded; after two clicks and a successful fit it
    // stays.
    if (HasWholeFigure()) {
        EndFigure();
        if (canvas)
            DoMethod(canvas, MUIM_Display_Refresh);
        return;
    }
    BreakInCanvas(canvas);
    if (state != STEP_IDLE)
        Break(canvas); // no canvas to remove it: at least no step is left half done
}

double DrawingTool::Distance(Point p, Point q)
{
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

ToolResult DrawingTool::Finish()
{
    EndFigure();
    return ToolResult::With(TOOLRES_REDRAW);
}

void DrawingTool::EndFigure()
{
    if (GL_Object* figure = Figure())
        figure->ClearFlags(OBJFLAG_BUILDING);
    ResetSteps();
    TellUser(0);
}

void DrawingTool::TellUser(int32_t catalogId)
{
    // Clearing does nothing unless this tool's own text is showing, so calling it on every move is
    // cheap.
    if (!catalogId && !telling)
        return;
    telling = catalogId != 0;
    if (canvas)
        SetAttrs(canvas, MUIA_Display_StatusText, catalogId ? GetString(catalogId) : "", TAG_DONE);
}
