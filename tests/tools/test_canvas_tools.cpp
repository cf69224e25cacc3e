// The program's tools on a real canvas, which applies their results: what a
// tool breaks off is deleted, and nothing goes on pointing at it; what the
// object window takes out of the drawing ends its editing. In the sanitizer
// build these tests check for leaks and for use of freed objects.
#include <gtest/gtest.h>

#include <vector>

#include "app/Display.h"
#include "ui/PrivateIds.h"
#include "model/GL_Arc.h"
#include "model/GL_Compound.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "tools/ArcTool.h"
#include "tools/EditTool.h"
#include "tools/OptionBar.h"
#include "tools/StandardTools.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

class CanvasToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureToolClasses();
        RegisterStandardTools();
        canvas = NewObject(FindClass("Display"), nullptr, MUIA_Display_BufferWidth, 640, MUIA_Display_BufferHeight,
                           480, TAG_DONE);
        ASSERT_NE(canvas, nullptr);
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_Width, 600, MUIA_Window_Height, 450,
                                       MUIA_Window_RootObject, canvas, TAG_DONE);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Base, "PENUMBRIXCANVASTOOLS", MUIA_Application_Window,
                            window, TAG_DONE);
        ASSERT_NE(app, nullptr);
        set(window, MUIA_Window_Open, TRUE);
    }

    // The canvas deletes its project but none of its layers and objects.
    void TearDown() override
    {
        std::vector<GL_Object*> layers(D()->GetProject()->GetChildren().begin(), D()->GetProject()->GetChildren().end());
        MUI_DisposeObject(app);
        for (GL_Object* layer : layers) {
            member_list::DeleteMembers(static_cast<GL_List*>(layer));
            delete layer;
        }
    }

    Display* D() const { return Display::Of(canvas); }
    GL_List* Layer() const { return D()->GetProject()->GetActiveLayer(); }

    // The event as the canvas hands it on: snapped, then its result applied.
    void Send(ToolEvent e)
    {
        e.display = canvas;
        e.scale = D()->GetRenderBuffer()->GetScale();
        SnapCandidate* caught = D()->GetSnapEngine()->Snap(&e);
        D()->ApplyToolResult(D()->GetCurrentTool()->HandleInput(&e, caught));
    }

    Object* app = nullptr;
    Object* canvas = nullptr;
};

// An arc broken off by a tool change is deleted; the arc tool, shown again,
// no longer reaches it when an option changes the closure of its arcs.
TEST_F(CanvasToolsTest, AFigureBrokenOffIsDeletedAndItsToolLetsGo)
{
    D()->SetTool(TOOLINDEX_ARC);
    auto* arcTool = static_cast<ArcTool*>(D()->GetCurrentTool());
    Send(Click(25, 25));
    Send(MoveTo(35, 25));
    Send(Click(35, 25));
    ASSERT_EQ(Layer()->Count(), 1u);
    D()->SetTool(TOOLINDEX_RECTANGLE);
    EXPECT_EQ(Layer()->Count(), 0u) << "the half-drawn arc left the drawing";
    EXPECT_EQ(arcTool->GetObject(), nullptr);
    D()->SetTool(TOOLINDEX_ARC);
    Press(ArcTool::Options().Button(ArcTool::OPTION_CHORD));
    D()->ToolOption(ArcTool::OPTION_CHORD);
    Press(ArcTool::Options().Button(ArcTool::OPTION_CHORD));
    D()->ToolOption(ArcTool::OPTION_CHORD);
    EXPECT_EQ(arcTool->GetClosure(), int32_t(ARCCLOSE_OPEN));
}

// The object window takes the edited object out of the drawing in the
// middle of a move: the move ends, the frame goes, later drags change
// nothing.
TEST_F(CanvasToolsTest, AnObjectTakenOutWhileEditedIsEditedNoMore)
{
    auto* rectangle = new GL_Rectangle;
    rectangle->SetCorner1(10, 10);
    rectangle->SetCorner2(30, 20);
    D()->GetProject()->Add(rectangle);
    D()->SetTool(TOOLINDEX_EDIT);
    auto* edit = static_cast<EditTool*>(D()->GetCurrentTool());
    Send(MoveTo(20, 15));
    Send(Click(20, 15));
    ASSERT_EQ(edit->GetPhase(), EditTool::EDITPHASE_MODIFYING);
    Send(MoveTo(25, 15));

    Layer()->Remove(rectangle);
    DoMethod(canvas, MUIM_Display_Forget, rectangle);
    EXPECT_EQ(edit->GetObject(), nullptr);
    EXPECT_EQ(edit->GetPhase(), EditTool::EDITPHASE_IDLE);
    EXPECT_EQ(D()->GetFramedObject(), nullptr);
    EXPECT_FALSE(rectangle->TestFlags(OBJFLAG_SELECTED));
    const BBox left = rectangle->GetBox();
    Send(MoveTo(60, 60));
    Send(Click(60, 60));
    EXPECT_EQ(rectangle->GetBox().x1, left.x1) << "no drag reaches it";
    EXPECT_EQ(edit->GetObject(), nullptr);
    delete rectangle;
}

} // namespace
