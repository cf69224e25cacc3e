#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Composes a row of premultiplied ARGB pixels (bytes A, R, G, B) "over"
// another: dst = src + dst * (1 - src alpha), byte for byte what AGG's
// premultiplied blender gives (transparent source pixels leave dst as it is,
// opaque ones replace it). Runs at memory speed on whole blocks of pixels.
void CompositeRowPremultiplied(uint8_t* dst, const uint8_t* src, size_t pixels);

// The same one pixel at a time through AGG's blender itself: the reference.
void CompositeRowReference(uint8_t* dst, const uint8_t* src, size_t pixels);

// Every way of composing a row this processor can run, the reference first
// and the fastest (the one CompositeRowPremultiplied runs) last, so that
// each is held to the reference bytes.
struct CompositeRowKernel {
    const char* name;
    void (*compose)(uint8_t* dst, const uint8_t* src, size_t pixels);
};
std::vector<CompositeRowKernel> CompositeRowKernels();
