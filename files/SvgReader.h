#pragma once

// Reading a drawing from an SVG file of the program's dialect.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class GL_Project;

// What became of a load. A file that could not be read whole leaves the
// objects read up to the fault in the project.
struct SvgLoadResult {
    bool ok = false;
    std::string message;          // for the user; empty when ok
    unsigned long errorLine = 0;  // line of an XML error, else 0
    // For the user when the drawing was read but something of it was left
    // out (a picture refused for its size, points beyond an object's
    // limit), a line for each; empty when everything was read.
    std::string notice;
};

// The most pixels the pictures of one drawing may have together (400 MB of
// pixels); each picture on its own may have kMaxPicturePixels.
constexpr uint64_t kMaxDrawingPicturePixels = 100000000;

// Reads an SVG file into project, which the caller has emptied to its one
// default layer. Relative picture references are taken from the folder of
// path.
SvgLoadResult LoadSvg(const char* path, GL_Project* project);

// The same from an open file; baseDir is the folder that relative picture
// references are taken from (null: the current folder).
SvgLoadResult LoadSvg(FILE* file, GL_Project* project, const char* baseDir);

// The same from text in memory.
SvgLoadResult LoadSvgText(const char* text, size_t length, GL_Project* project, const char* baseDir);
