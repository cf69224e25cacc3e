/*
 * Holds the process-wide pixel copy function, null until one is installed.
 */
#include "render/BlitTarget.h"

namespace {
PixelCopyFn pixelCopy = nullptr;
}

PixelCopyFn SetPixelCopyHook(PixelCopyFn copy)
{
    PixelCopyFn previous = pixelCopy;
    pixelCopy = copy;
    return previous;
}

PixelCopyFn GetPixelCopyHook() { return pixelCopy; }
