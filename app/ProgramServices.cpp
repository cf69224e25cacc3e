/*
 * Ties the platform, model and tool layers together in one fixed sequence of calls; it keeps no
 * state of its own and returns nothing to its caller.
 */
#include "app/ProgramServices.h"

#include "app/CatalogTextLookup.h"
#include "app/PixelCopyHook.h"
#include "model/ModelHooks.h"
#include "platform/Exec.h"
#include "platform/GtkBackend.h"
#include "platform/WindowOverlays.h"
#include "tools/EditorHook.h"
#include "tools/StandardTools.h"

void ConnectProgramServices()
{
    InstallBreakHandler();
    InitPixelCopyHook();
    SetOverlayHooks(&DrawHandleCross, &DrawGuideLine);
    RegisterCatalogTextLookup();
    RegisterEditorHook();
    RegisterStandardTools();
    mui::gtk::RegisterGtkBackend();
}
