#pragma once

#include <cstddef>
#include <cstdint>

// Blends one solid colour over a run of plain (not premultiplied) ARGB
// pixels, bytes A, R, G, B, with a coverage per pixel or one for the whole
// run. Every byte comes out exactly as AGG's blender_rgba makes it (colour
// channels interpolated towards the colour, alpha by prelerp), but several
// pixels are blended at a time: fills and strokes spend most of their time
// here.
//
// colour holds the colour's bytes in pixel order: alpha, red, green, blue.

// Coverage covers[i] for pixel i.
void BlendSolidSpan(uint8_t* pixels, size_t count, const uint8_t colour[4], const uint8_t* covers);

// One coverage for every pixel of the run.
void BlendSolidRun(uint8_t* pixels, size_t count, const uint8_t colour[4], uint8_t cover);

// The same one pixel at a time through AGG's blender itself: the reference.
void BlendSolidSpanReference(uint8_t* pixels, size_t count, const uint8_t colour[4], const uint8_t* covers);
void BlendSolidRunReference(uint8_t* pixels, size_t count, const uint8_t colour[4], uint8_t cover);
