#pragma once

// Connects RenderBuffer::Blit (render/BlitTarget.h) to the platform's
// WritePixelArray, so that a render buffer can copy its pixels into a window
// without the renderer or the platform knowing each other. Called once at
// start-up; harmless to call again.
void InitPixelCopyHook();
