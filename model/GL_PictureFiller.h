#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <agg_rendering_buffer.h>

#include "model/GL_Filler.h"

// A picture fill: the whole picture, scaled to cover the filled outline and
// turned by the filler's angle. The pixels (bytes A, R, G, B, rows packed
// without spare bytes) are never changed once loaded, only replaced by the
// next Load; copies share them, so a clone costs no pixel copy and stays
// independent of its source (copy-on-write).
class GL_PictureFiller : public GL_Filler {
public:
    GL_PictureFiller();
    GL_PictureFiller(const GL_PictureFiller& other);
    ~GL_PictureFiller() override;

    GL_Filler* Clone() override;
    // Into another picture filler: every field, the pixels shared. Into a
    // filler of another class only the common settings; never into the
    // shared parent filler.
    void CopyTo(GL_Filler* dst) override;
    int32_t GetType() override;
    void Fill(RenderBuffer* rb) override;

    // Loads the picture at path and takes its name; true when it did. A
    // picture refused (no regular file, not read or decoded, more pixels
    // than a picture may have) changes nothing: the filler keeps its
    // picture and its name, which a save would otherwise write for a
    // picture it does not show. reason, when given, then gets why, in
    // words for the user.
    bool Load(const char* path);
    bool Load(const std::string& path, std::string* reason = nullptr);
    using Pixels = std::shared_ptr<const std::vector<uint8_t>>;
    // Stores the path and takes a picture decoded already, packed as the
    // pixels are (width x height x 4 bytes; anything else leaves the
    // previous picture): the reader decodes each file of a drawing once and
    // hands every filler that names it the same pixels.
    void SetPicture(const std::string& path, Pixels decoded, uint32_t width, uint32_t height, uint32_t depth);
    // Stores the path without loading (a picture that is missing now but
    // should be named again when the drawing is saved).
    void SetFileName(const char* path);
    const char* GetFileName() const { return fileName.c_str(); }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetDepth() const { return depth; }
    uint32_t GetBytesPerRow() const { return bytesPerRow; }
    // The pixels, or null without a picture.
    const uint8_t* GetPixels() const { return pixels ? pixels->data() : nullptr; }

    // The crop edges are kept for the fill panel; filling uses the whole
    // picture. Values outside the picture are refused with 0.
    int32_t SetCropLeft(uint32_t v);
    int32_t SetCropTop(uint32_t v);
    int32_t SetCropRight(uint32_t v);
    int32_t SetCropBottom(uint32_t v);
    uint32_t GetCropLeft() const { return cropLeft; }
    uint32_t GetCropTop() const { return cropTop; }
    uint32_t GetCropRight() const { return cropRight; }
    uint32_t GetCropBottom() const { return cropBottom; }

private:
    void CopyPictureTo(GL_PictureFiller* dst) const;
    void AttachRows();

    std::string fileName;
    Pixels pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t bytesPerRow = 0;
    uint32_t cropRight = 0;
    uint32_t cropLeft = 0;
    uint32_t cropTop = 0;
    uint32_t cropBottom = 0;
    agg::rendering_buffer rows;
};
