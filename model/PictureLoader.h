#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture decoded for filling: rows of width x 4 bytes without spare
// bytes, each pixel the bytes A, R, G, B (not premultiplied).
struct LoadedPicture {
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0; // bits per pixel of the file's picture, for information
};

// Decodes the picture file at path into out. Only regular files are read (a
// device or a pipe could block the program for ever). Answers false, with
// out untouched, when the file is no regular file, cannot be read or
// decoded, or its pixels cannot be had in memory.
bool LoadPictureFile(const std::string& path, LoadedPicture& out);
