#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include <png.h>

// Writes rendered pictures as PNG files: 8 bits per channel, red, green,
// blue and alpha, not interlaced; Up-filtered rows, run-length deflate.
// Pictures of a million pixels and more are deflated in bands of rows on
// several threads, joined into the one stream a PNG holds.
//
// The input is the render buffer's layout: rows of 32-bit pixels in the byte
// order alpha, red, green, blue, each row bytesPerRow bytes after the one
// before (rows may be longer than width x 4; the spare bytes are not looked
// at). Each output pixel carries the red, green, blue and alpha of the input
// pixel at the same place.
//
// The file appears under its name only when it was written completely: the
// image goes into a temporary file in the same folder, which replaces the
// target only after every byte reached the disk. A failure leaves an existing
// file of that name as it was and no temporary file behind.

// What WritePng answers; 0 means the file was written.
enum PngWriteResult : int {
    PNGWRITE_OK = 0,
    PNGWRITE_BAD_IMAGE,      // no path or pixels, a size of 0, rows shorter than the width, too large for PNG
    PNGWRITE_NOT_A_FILE,     // the name belongs to a folder, a device or a pipe
    PNGWRITE_CANNOT_CREATE,  // no file can be made in the folder (missing, not writable)
    PNGWRITE_WRITE_FAILED,   // the data did not reach the disk (disk full, I/O error)
    PNGWRITE_ENCODER_FAILED, // libpng could not be set up or stopped with an error
    PNGWRITE_RENAME_FAILED,  // the finished file could not take the target's name
};

// Writes the picture to path. Answers PNGWRITE_OK or the reason of the
// failure; when reason is given it receives a short text for the user
// ("No space left on device") on failure and is cleared on success.
int WritePng(const char* path, const unsigned char* pixels, unsigned width, unsigned height,
             unsigned bytesPerRow, std::string* reason = nullptr);

// The file behind a libpng structure, kept as the structure's I/O pointer;
// the callbacks below find it there.
struct PngFile {
    FILE* file = nullptr;
    bool reading = false;  // which callbacks PngSetIo installs
    int error = 0;         // errno of the first failed read, write or flush
};

// libpng's write callback: writes length bytes to the file; a short write
// raises libpng's error "Write Error".
void PngWriteData(png_structp png, png_bytep data, size_t length);
// libpng's flush callback: flushes the file when there is one; a failed
// flush raises "Write Error" as well, so a full disk is not taken for success.
void PngFlushData(png_structp png);
// libpng's read callback: reads length bytes; a short read raises "Read Error".
void PngReadData(png_structp png, png_bytep data, size_t length);
// Installs the read callback or the write and flush callbacks on png, as
// io->reading says, with io as the I/O pointer.
void PngSetIo(png_structp png, PngFile* io);
