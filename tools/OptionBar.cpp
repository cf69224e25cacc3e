/*
 * Builds a bar of buttons when it is first shown and passes changes of its active button to the
 * canvases it was shown for. Two shared lists support this: the constructed bars, and the current
 * tool of each canvas. A change goes from the bar's notification through ActiveChanged to Forward,
 * which compares the link's tool with the canvas's current tool before sending the index on. While
 * a bar lives its links are reused, not removed, because its notifications hold pointers to their
 * hooks.
 */
#include "tools/OptionBar.h"

#include <algorithm>
#include <string>

#include "ui/ClassRegistry.h"
#include "ui/PrivateIds.h"
#include "ui/ToolBar.h"

namespace {

constexpr LONG kBarBackground = 137;
constexpr LONG kBarColumns = 2;
constexpr const char* kImageFolder = "PROGDIR:images/";

// Every option bar, for the disposal of a bar and the forgetting of a tool.
// Bars are never freed, so the list only grows.
std::vector<OptionBar*>& AllBars()
{
    static auto* bars = new std::vector<OptionBar*>;
    return *bars;
}

// The tool that became current last in each canvas.
struct CurrentTool {
    Object* canvas;
    BaseTool* tool;
};

std::vector<CurrentTool>& CurrentTools()
{
    static auto* current = new std::vector<CurrentTool>;
    return *current;
}

BaseTool* CurrentToolOf(Object* canvas)
{
    for (const CurrentTool& entry : CurrentTools())
        if (entry.canvas == canvas)
            return entry.tool;
    return nullptr;
}

void SetCurrentTool(Object* canvas, BaseTool* tool)
{
    for (CurrentTool& entry : CurrentTools()) {
        if (entry.canvas == canvas) {
            entry.tool = tool;
            return;
        }
    }
    CurrentTools().push_back({canvas, tool});
}

void ShowInToolWindow(Object* canvas, Object* optionBar)
{
    if (Object* app = MUI_ApplicationOf(canvas))
        DoMethod(app, MUIM_Application_ShowToolOptions, optionBar);
}

} // namespace

OptionBar::OptionBar(std::initializer_list<OptionButton> list) : options(list)
{
    // The list keeps this raw pointer for good, so a bar has to live until the program ends:
    // Forget and BarDisposed walk the list and dereference each entry.
    AllBars().push_back(this);
}

void OptionBar::Show(BaseTool* tool, Object* canvas)
{
    // If the build fails, bar stays null: Link does nothing, the tool still becomes current, the
    // application is handed null as in ShowNone, and the next Show tries again.
    if (!bar)
        Build();
    if (!canvas)
        return;
    // Forward sends a change on only when the link and the current-tool entry name the same tool,
    // so both are written before the bar is shown.
    Link(tool, canvas);
    SetCurrentTool(canvas, tool);
    ShowInToolWindow(canvas, bar);
}

void OptionBar::ShowNone(BaseTool* tool, Object* canvas)
{
    if (!canvas)
        return;
    SetCurrentTool(canvas, tool);
    ShowInToolWindow(canvas, nullptr);
}

void OptionBar::Forget(BaseTool* tool)
{
    if (!tool)
        return;
    auto& current = CurrentTools();
    current.erase(std::remove_if(current.begin(), current.end(),
                                 [tool](const CurrentTool& entry) { return entry.tool == tool; }),
                  current.end());
    // Every bar is searched, since a tool can still be linked to its bar after another tool has
    // become current in the canvas.
    for (OptionBar* optionBar : AllBars())
        optionBar->Drop(tool);
}

Object* OptionBar::Button(int32_t index) const
{
    // The list of buttons is empty until the bar is built, so every index then gives null. With
    // six buttons, 1 to 6 map to elements 0 to 5.
    if (index < 1 || size_t(index) > buttons.size())
        return nullptr;
    return buttons[size_t(index) - 1];
}

bool OptionBar::IsSelected(int32_t index) const
{
    Object* button = Button(index);
    return button && XGET(button, MUIA_Selected) != 0;
}

int32_t OptionBar::SelectedIn(int32_t group) const
{
    for (size_t i = 0; i < options.size() && i < buttons.size(); ++i)
        if (options[i].group == group && XGET(buttons[i], MUIA_Selected))
            return int32_t(i) + 1;
    return 0;
}

void OptionBar::Clear()
{
    if (bar)
        set(bar, MUIA_ToolBar_Active, 0);
}

size_t OptionBar::CanvasCount() const
{
    return size_t(std::count_if(links.begin(), links.end(), [](const auto& link) { return link->canvas; }));
}

bool OptionBar::Build()
{
    IClass* barClass = FindClass("ToolBar");
    IClass* buttonClass = FindClass("ToolButton");
    if (!barClass || !buttonClass)
        return false;
    SetToolBarDisposeHook(&OptionBar::BarDisposed);
    std::vector<Object*> made;
    std::vector<TagItem> tags = {{MUIA_Background, IPTR(kBarBackground)}, {MUIA_Group_Columns, IPTR(kBarColumns)}};
    for (const OptionButton& option : options) {
        std::string name = std::string(kImageFolder) + option.image;
        Object* button = NewObject(buttonClass, nullptr, MUIA_Dtpic_Name, name.c_str(), MUIA_ToolButton_Group,
                                   option.group, MUIA_InputMode,
                                   option.toggle ? MUIV_InputMode_Toggle : MUIV_InputMode_Immediate, MUIA_Selected,
                                   option.preselected ? TRUE : FALSE, MUIA_Disabled, option.disabled ? TRUE : FALSE,
                                   TAG_DONE);
        made.push_back(button);
        tags.push_back({MUIA_Group_Child, reinterpret_cast<IPTR>(button)});
    }
    tags.push_back({TAG_DONE, 0});
    // A bar that fails takes the buttons made for it along.
    bar = NewObjectA(barClass, nullptr, tags.data());
    // Stored only on success, so buttons never points at objects that went with a failed bar.
    if (bar)
        buttons = made;
    return bar != nullptr;
}

void OptionBar::Link(BaseTool* tool, Object* canvas)
{
    if (!bar)
        return;
    // The search runs through the whole list before a free link is taken, because a second link
    // for the same canvas would deliver each change twice. A free link needs no new notification,
    // as its hook is already registered with the bar.
    CanvasLink* free = nullptr;
    for (auto& link : links) {
        if (link->canvas == canvas) {
            link->tool = tool;
            return;
        }
        if (!link->canvas && !free)
            free = link.get();
    }
    if (free) {
        free->canvas = canvas;
        free->tool = tool;
        return;
    }
    auto link = std::make_unique<CanvasLink>();
    // The bar keeps the address of this hook, and the hook that of its link, so each link has its
    // own allocation and stays put when the vector grows.
    link->hook.h_Entry = &OptionBar::ActiveChanged;
    link->hook.h_Data = link.get();
    link->owner = this;
    link->canvas = canvas;
    link->tool = tool;
    DoMethod(bar, MUIM_Notify, MUIA_ToolBar_Active, MUIV_EveryTime, MUIV_Notify_Self, 3, MUIM_CallHook,
             &link->hook, MUIV_TriggerValue);
    links.push_back(std::move(link));
}

void OptionBar::Drop(BaseTool* tool)
{
    for (auto& link : links) {
        if (link->tool == tool) {
            // Only emptied, as the bar still calls its hook; Forward ignores it until Link gives
            // it to another canvas.
            link->canvas = nullptr;
            link->tool = nullptr;
        }
    }
}

void OptionBar::Forward(CanvasLink* link, int32_t index)
{
    if (index == 0 || !link->canvas || !link->tool)
        return;
    // One press runs the hooks of all links. If canvases A and B are linked but B has since
    // switched to another class's tool, A gets the index and B gets nothing.
    if (CurrentToolOf(link->canvas) != link->tool)
        return;
    DoMethod(link->canvas, MUIM_Display_ToolOption, index);
}

IPTR OptionBar::ActiveChanged(Hook* hook, APTR object, APTR message)
{
    (void)object;
    auto* link = static_cast<CanvasLink*>(hook->h_Data);
    auto index = int32_t(LONG(*static_cast<IPTR*>(message)));
    link->owner->Forward(link, index);
    return 0;
}

// The notifications went with the bar; the next activation builds a new one.
void OptionBar::BarDisposed(Object* disposed)
{
    for (OptionBar* optionBar : AllBars()) {
        if (optionBar->bar != disposed)
            continue;
        optionBar->bar = nullptr;
        optionBar->buttons.clear();
        optionBar->links.clear();
    }
}

OptionBar* OptionBar::NewAlignmentBar()
{
    return new OptionBar{
        OptionButton::Radio("align-left", true), OptionButton::Radio("align-bottom"),
        OptionButton::Radio("align-right"),      OptionButton::Radio("align-top"),
        OptionButton::Radio("align-h-center"),   OptionButton::Radio("align-v-center"),
    };
}
