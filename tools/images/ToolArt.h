#pragma once

#include <cstddef>

class IconPainter;

// The artwork of every tool-bar and option-bar picture, by file name.
struct ToolArt {
    const char* name; // the file name under the images folder, without extension
    void (*draw)(IconPainter& painter);
};

extern const ToolArt kToolArt[];
extern const size_t kToolArtCount;
