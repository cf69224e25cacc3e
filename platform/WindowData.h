// Window.mui's instance record. Private to the layer.
#pragma once

#include "platform/MuiInternal.h"

#include <string>
#include <vector>

namespace mui {
namespace internal {

struct WindowData {
    std::string title;
    std::string screenTitle;
    ULONG id = 0;
    Object* root = nullptr;
    Object* menustrip = nullptr;
    bool open = false;
    bool active = false;
    bool activateOnOpen = true;
    LONG reqLeft = MUIV_Window_LeftEdge_Centered;
    LONG reqTop = MUIV_Window_TopEdge_Centered;
    LONG reqWidth = MUIV_Window_Width_Default;
    LONG reqHeight = MUIV_Window_Height_Default;
    bool closeGadget = true;
    bool depthGadget = true;
    bool sizeGadget = true;
    bool dragBar = true;
    bool borderless = false;
    bool noMenus = false;
    bool useRightScroller = false;
    bool useBottomScroller = false;
    bool sleep = false;
    ULONG pointerType = POINTERTYPE_NORMAL;
    Object* defaultObject = nullptr;
    Object* activeObject = nullptr;
    Object* pressed = nullptr;        // the RelVerify gadget under a held button

    unsigned long openedAs = 0;       // the how-manieth window opened, for cascading
    Window* win = nullptr;            // while open
    RastPort* rp = nullptr;           // the backend's surface while open
    MUI_RenderInfo mri{};
    UWORD pens[MPEN_COUNT]{};
    std::vector<MUI_EventHandlerNode*> handlers;   // by priority, highest first
    std::vector<Object*> idcmpAreas;               // areas that asked for MUIM_HandleInput
    int changeDepth = 0;
    bool relayoutPending = false;
    bool inRelayout = false;

    Object* contextObject = nullptr;   // the object whose context menu is open
    Object* contextStrip = nullptr;
};

WindowData* WindowDataOf(Object* windowObject);

} // namespace internal
} // namespace mui
