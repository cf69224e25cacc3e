/*
 * Gives the renderer WritePixelArray as a plain function, through an adapter that casts the
 * untyped target back to a RastPort and names the pixels as ARGB.
 */
#include "app/PixelCopyHook.h"

#include "platform/Cybergraphics.h"
#include "render/BlitTarget.h"

namespace {

void CopyToRastPort(const uint8_t* src, int srcX, int srcY, int srcBytesPerRow, void* rastPort, int dstX, int dstY,
                    int width, int height)
{
    WritePixelArray(src, srcX, srcY, srcBytesPerRow, static_cast<RastPort*>(rastPort), dstX, dstY, width, height,
                    RECTFMT_ARGB);
}

} // namespace

void InitPixelCopyHook()
{
    SetPixelCopyHook(&CopyToRastPort);
}
