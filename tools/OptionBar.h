#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Mui.h"

class BaseTool;

// One button of an option bar.
struct OptionButton {
    const char* image;  // picture name under "PROGDIR:images/"
    int32_t group;      // radio group (buttons of a group exclude one another); 0 for none
    bool toggle;        // an on/off button
    bool preselected;
    bool disabled;

    static constexpr OptionButton Radio(const char* image, bool preselected = false)
    {
        return {image, 1, false, preselected, false};
    }
    static constexpr OptionButton Toggle(const char* image, int32_t group = 0)
    {
        return {image, group, true, false, false};
    }
    constexpr OptionButton Disabled() const { return {image, group, toggle, preselected, true}; }
};

// The option bar of one tool class: a ToolBar of ToolButtons, built on the
// first activation of any instance and then shared by the instances of that
// class in every canvas; it is never freed. A tool class keeps its OptionBar
// in class-wide storage and calls Show from its Activate.
//
// Each canvas the bar was shown for is notified of changes once: a change of
// the bar's active button reaches the canvas as MUIM_Display_ToolOption with
// the button's index, and the canvas hands it to its current tool. Two
// things are held back. Index 0 is no option (setting the bar's
// MUIA_ToolBar_Active to 0 only clears it). And a canvas hears of a change
// only while its current tool is this class's instance in that canvas, so a
// bar never reaches another class's tool. To know which tool is current,
// every tool's Activate goes through Show or ShowNone.
class OptionBar {
public:
    OptionBar(std::initializer_list<OptionButton> buttons);
    OptionBar(const OptionBar&) = delete;
    OptionBar& operator=(const OptionBar&) = delete;

    // A new bar of the six alignment pictures, the first preselected: the
    // align tool and the text tool each keep one.
    static OptionBar* NewAlignmentBar();

    // The activation of tool in canvas: builds the bar when needed, makes sure
    // it notifies canvas, notes tool as the canvas's current tool and asks the
    // canvas's application to show the bar in the tool window. A null canvas
    // (a tool driven without one) only builds the bar.
    void Show(BaseTool* tool, Object* canvas);
    // The activation of a tool without options: the tool window closes.
    static void ShowNone(BaseTool* tool, Object* canvas);
    // The tool is going away with its canvas: nothing refers to it any more.
    static void Forget(BaseTool* tool);

    // Null until built, and when the classes are missing.
    Object* Bar() const { return bar; }
    // The button of the 1-based index, or null.
    Object* Button(int32_t index) const;
    bool IsSelected(int32_t index) const;
    // The selected button of a group, 0 for none.
    int32_t SelectedIn(int32_t group) const;
    // Deselects every button (MUIA_ToolBar_Active 0); reaches no tool.
    void Clear();
    size_t CanvasCount() const;

private:
    struct CanvasLink {
        Hook hook;
        OptionBar* owner;
        Object* canvas;   // null: free for another canvas
        BaseTool* tool;   // this class's tool in that canvas
    };

    bool Build();
    void Link(BaseTool* tool, Object* canvas);
    void Drop(BaseTool* tool);
    void Forward(CanvasLink* link, int32_t index);
    static IPTR ActiveChanged(Hook* hook, APTR object, APTR message);
    static void BarDisposed(Object* disposed);

    std::vector<OptionButton> options;
    Object* bar = nullptr;
    std::vector<Object*> buttons;
    std::vector<std::unique_ptr<CanvasLink>> links;
};
