#pragma once

#include <cstdint>

// Method (MUIM_), attribute (MUIA_) and named value (MUIV_) ids of the
// program's own GUI classes. All ids share one number space, 0xfed50101 to
// 0xfed5017d, handed out in blocks by class; they live here together so that
// a clash is seen at a glance. 0xfed50107 belongs to no one; 0xfed50151, in
// the line style group's block, went to the canvas when its own was full. The behaviour behind each id is documented with its class.
//
// The built-in classes' ids are in platform/MuiIds.h.

enum : uint32_t {
    // Application: 0xfed50101 to 0xfed5010f
    MUIA_Application_ToolWindow = 0xfed50101,
    MUIA_Application_ObjectWindow = 0xfed50102,
    MUIM_Application_ShowToolOptions = 0xfed50103,
    MUIM_Application_Nop = 0xfed50104,
    MUIM_Application_AllocBuffers = 0xfed50105,
    MUIM_Application_Render = 0xfed50106,
    MUIM_Application_ActivateDisplay = 0xfed50108,
    MUIA_Application_ActiveDisplay = 0xfed50109,
    MUIA_Application_SelectedObject = 0xfed5010a,
    MUIM_Application_MenuCommand = 0xfed5010b,
    MUIM_Application_CloseWindow = 0xfed5010c,
    MUIM_Application_DisplayWindowClosed = 0xfed5010d,
    MUIM_Application_AddDisplayWindow = 0xfed5010e,
    MUIM_Application_OpenInNewWindow = 0xfed5010f,

    // PrefsWindow
    MUIA_PrefsWindow_EditScope = 0xfed50110,
    MUIA_PrefsWindow_RenderDelay = 0xfed50111,

    // DisplayWindow
    MUIA_DisplayWindow_Display = 0xfed50112,

    // Display: 0xfed50113 to 0xfed5012f
    MUIM_Display_Redraw = 0xfed50113,
    MUIM_Display_Refresh = 0xfed50114,
    MUIM_Display_SetTool = 0xfed50115,
    MUIM_Display_ToolOption = 0xfed50116,
    MUIM_Display_MenuCommand = 0xfed50117,
    MUIM_Display_Save = 0xfed50118,
    MUIM_Display_Load = 0xfed50119,
    MUIM_Display_CloseRequest = 0xfed5011a,
    MUIM_Display_UpdatePageSize = 0xfed5011b,
    MUIA_Display_RenderBuffer = 0xfed5011c,
    MUIA_Display_Project = 0xfed5011d,
    MUIA_Display_Object = 0xfed5011e,
    MUIA_Display_BufferWidth = 0xfed5011f,
    MUIA_Display_BufferHeight = 0xfed50120,
    MUIA_Display_Zoom = 0xfed50121,
    MUIA_Display_ScrollX = 0xfed50122,
    MUIA_Display_ScrollY = 0xfed50123,
    MUIA_Display_VisibleWidth = 0xfed50124,
    MUIA_Display_VisibleHeight = 0xfed50125,
    MUIA_Display_VirtualWidth = 0xfed50126,
    MUIA_Display_VirtualHeight = 0xfed50127,
    MUIA_Display_PointerX = 0xfed50128,
    MUIA_Display_PointerY = 0xfed50129,
    MUIA_Display_SnapCandidate = 0xfed5012a,
    MUIA_Display_SnapEngine = 0xfed5012b,
    MUIA_Display_FramedObject = 0xfed5012c,
    MUIA_Display_SnapKindMask = 0xfed5012d,
    MUIA_Display_SnapMode = 0xfed5012e,
    MUIA_Display_StatusText = 0xfed5012f,
    MUIM_Display_Forget = 0xfed50151,

    // ToolWindow
    MUIA_ToolWindow_OptionBar = 0xfed50130,

    // ObjectWindow: 0xfed50131 to 0xfed5013a and 0xfed5013c
    MUIM_ObjectWindow_RefreshTree = 0xfed50131,
    MUIM_ObjectWindow_ObjectAdded = 0xfed50132,
    MUIM_ObjectWindow_ObjectRemoved = 0xfed50133,
    MUIM_ObjectWindow_GetTemplate = 0xfed50134,
    MUIM_ObjectWindow_TreeActiveChanged = 0xfed50135,
    MUIM_ObjectWindow_AddLayer = 0xfed50136,
    MUIM_ObjectWindow_DeleteEntry = 0xfed50137,
    MUIA_ObjectWindow_Style = 0xfed50138,
    MUIA_ObjectWindow_Filler = 0xfed50139,
    MUIA_ObjectWindow_Object = 0xfed5013a,
    MUIA_ObjectWindow_LockAttributes = 0xfed5013c,

    // PositionSizeGroup: 0xfed5013b and 0xfed50169 to 0xfed5016d
    MUIA_PositionSizeGroup_Object = 0xfed5013b,
    MUIM_PositionSizeGroup_Apply = 0xfed50169,
    MUIA_PositionSizeGroup_LockTopLeft = 0xfed5016a,
    MUIA_PositionSizeGroup_LockBottomRight = 0xfed5016b,
    MUIA_PositionSizeGroup_LockCentre = 0xfed5016c,
    MUIA_PositionSizeGroup_LockSize = 0xfed5016d,

    // ObjectListtree
    MUIM_ObjectListtree_FindNode = 0xfed5013d,
    MUIA_ObjectListtree_Name = 0xfed5013e,

    // PNGExportWindow: 0xfed5013f to 0xfed50146
    MUIA_PNGExportWindow_Project = 0xfed5013f,
    MUIA_PNGExportWindow_Left = 0xfed50140,
    MUIA_PNGExportWindow_Top = 0xfed50141,
    MUIA_PNGExportWindow_Right = 0xfed50142,
    MUIA_PNGExportWindow_Bottom = 0xfed50143,
    MUIM_PNGExportWindow_Export = 0xfed50144,
    MUIM_PNGExportWindow_HeightChanged = 0xfed50145,
    MUIM_PNGExportWindow_WidthChanged = 0xfed50146,

    // ToolButton
    MUIA_ToolButton_Group = 0xfed50147,
    MUIA_ToolButton_Index = 0xfed50148,

    // ToolBar
    MUIM_ToolBar_ButtonChanged = 0xfed50149,
    MUIA_ToolBar_Active = 0xfed5014a,

    // LineStyleGroup: 0xfed5014b to 0xfed50152
    MUIA_LineStyleGroup_Style = 0xfed5014b,
    MUIM_LineStyleGroup_WidthChanged = 0xfed5014c,
    MUIM_LineStyleGroup_JoinChanged = 0xfed5014d,
    MUIM_LineStyleGroup_CapChanged = 0xfed5014e,
    MUIM_LineStyleGroup_ColorChanged = 0xfed5014f,
    MUIM_LineStyleGroup_DashChanged = 0xfed50150,
    MUIA_LineStyleGroup_Object = 0xfed50152,

    // DashList: 0xfed50153, 0xfed50173 and 0xfed50174
    MUIA_DashList_Pattern = 0xfed50153,
    MUIM_DashList_Load = 0xfed50173,
    MUIM_DashList_GetPattern = 0xfed50174,

    // FillGroup: 0xfed50154 to 0xfed5015c
    MUIA_FillGroup_Filler = 0xfed50154,
    MUIM_FillGroup_ModeChanged = 0xfed50155,
    MUIM_FillGroup_ColorChanged = 0xfed50156,
    MUIM_FillGroup_PictureChosen = 0xfed50157,
    MUIA_FillGroup_CropLeft = 0xfed50158,
    MUIA_FillGroup_CropTop = 0xfed50159,
    MUIA_FillGroup_CropRight = 0xfed5015a,
    MUIA_FillGroup_CropBottom = 0xfed5015b,
    MUIA_FillGroup_Angle = 0xfed5015c,

    // GradientFill: 0xfed5015d to 0xfed50162
    MUIA_GradientFill_Filler = 0xfed5015d,
    MUIA_GradientFill_SelectedStop = 0xfed5015e,
    MUIA_GradientFill_Angle = 0xfed5015f,
    MUIM_GradientFill_StopChanged = 0xfed50160,
    MUIM_GradientFill_AddStop = 0xfed50161,
    MUIM_GradientFill_DeleteStop = 0xfed50162,

    // GradientStop: 0xfed50163 to 0xfed50168
    MUIM_GradientStop_ValuesChanged = 0xfed50163,
    MUIM_GradientStop_PopupDeactivated = 0xfed50164,
    MUIA_GradientStop_Stop = 0xfed50165,
    MUIA_GradientStop_Offset = 0xfed50166,
    MUIA_GradientStop_OffsetMin = 0xfed50167,
    MUIA_GradientStop_OffsetMax = 0xfed50168,

    // PositionGroup
    MUIM_PositionGroup_SetX = 0xfed5016e,
    MUIM_PositionGroup_SetY = 0xfed5016f,

    // Palette: 0xfed50170 to 0xfed50172
    MUIA_Palette_RGB = 0xfed50170,
    MUIA_Palette_Alpha = 0xfed50171,
    MUIA_Palette_Color = 0xfed50172,

    // MagnetDisplay: 0xfed50175 to 0xfed50177
    MUIM_MagnetDisplay_ShowCandidate = 0xfed50175,
    MUIA_MagnetDisplay_CandidateCount = 0xfed50176,
    MUIA_MagnetDisplay_Found = 0xfed50177,

    // ObjectGUIGroup
    MUIA_ObjectGUIGroup_Object = 0xfed50178,
    MUIM_ObjectGUIGroup_Apply = 0xfed50179,

    // SteppedSlider
    MUIA_SteppedSlider_Step = 0xfed5017a,

    // ActionTipGroup: 0xfed5017b to 0xfed5017d
    MUIA_ActionTipGroup_Tip1 = 0xfed5017b,
    MUIA_ActionTipGroup_Tip2 = 0xfed5017c,
    MUIA_ActionTipGroup_Tip3 = 0xfed5017d,
};

// Render modes of MUIM_Application_Render.
enum : int32_t {
    MUIV_Application_Render_All = 2,       // full render, redrawn as an update
    MUIV_Application_Render_Drag = 4,      // the edited object over the prepared buffers
    MUIV_Application_Render_Prepare = 8,   // below and above buffers made, no redraw
    MUIV_Application_Render_AllRedraw = 32, // full render, redrawn as a whole
};

// Argument of MUIM_ObjectWindow_GetTemplate: the style for new objects.
enum : int32_t {
    MUIV_ObjectWindow_GetTemplate_NewObject = 2,
};

// Values of MUIA_PrefsWindow_EditScope.
enum : int32_t {
    MUIV_PrefsWindow_EditScope_ActiveLayer = 0, // "Only active layer"
    MUIV_PrefsWindow_EditScope_Drawing = 1,     // "Whole drawing"
};
