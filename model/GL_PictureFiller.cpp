/*
 * Fills shapes with a decoded picture, held as a shared pixel buffer of four bytes per pixel plus
 * a row accessor pointing into it. Load decodes a file and passes the result to SetPicture, which
 * takes the buffer, resets the crop to the whole picture and attaches the accessor that Fill gives
 * the renderer. Copies share the buffer, but each attaches its own accessor, so AttachRows must
 * follow every change of pixels or dimensions.
 */
#include "model/GL_PictureFiller.h"

#include <utility>

#include "model/GL_ParentFiller.h"
#include "platform/PictureLoader.h"
#include "render/RenderBuffer.h"

GL_PictureFiller::GL_PictureFiller() = default;

GL_PictureFiller::GL_PictureFiller(const GL_PictureFiller& other) : GL_Filler(other)
{
    other.CopyPictureTo(this);
}

GL_PictureFiller::~GL_PictureFiller() = default;

GL_Filler* GL_PictureFiller::Clone()
{
    return new GL_PictureFiller(*this);
}

void GL_PictureFiller::CopyTo(GL_Filler* dst)
{
    // The shared parent filler is refused because members of every filled group carry it.
    if (!dst || dst == this || dst == &sharedParentFiller)
        return;
    CopyBaseTo(dst);
    // A filler of another class receives the base settings only.
    if (dst->GetType() == FILLTYPE_PICTURE) {
        if (auto* picture = dynamic_cast<GL_PictureFiller*>(dst))
            CopyPictureTo(picture);
    }
}

void GL_PictureFiller::CopyPictureTo(GL_PictureFiller* dst) const
{
    dst->fileName = fileName;
    dst->pixels = pixels;
    dst->width = width;
    dst->height = height;
    dst->depth = depth;
    dst->bytesPerRow = bytesPerRow;
    dst->cropRight = cropRight;
    dst->cropLeft = cropLeft;
    dst->cropTop = cropTop;
    dst->cropBottom = cropBottom;
    dst->AttachRows();
}

// The row accessor only reads through its pointer (the renderer samples the
// picture); the pixels themselves stay unchanged for as long as they live.
void GL_PictureFiller::AttachRows()
{
    if (!pixels || pixels->empty()) {
        rows.attach(nullptr, 0, 0, 0);
        return;
    }
    rows.attach(const_cast<uint8_t*>(pixels->data()), width, height, static_cast<int>(bytesPerRow));
}

int32_t GL_PictureFiller::GetType()
{
    return FILLTYPE_PICTURE;
}

void GL_PictureFiller::Fill(RenderBuffer* rb)
{
    if (rb)
        rb->FillPicture(rows, angle);
}

bool GL_PictureFiller::Load(const char* path)
{
    return Load(std::string(path ? path : ""));
}

bool GL_PictureFiller::Load(const std::string& path, std::string* reason)
{
    LoadedPicture picture;
    std::string error;
    const PictureStatus status = LoadPictureFile(path, picture, &error);
    // A failed load returns before SetPicture, so the previous picture and file name stay.
    if (status != PictureStatus::Loaded) {
        if (reason)
            *reason = PictureRefusalReason(status, picture, error);
        return false;
    }
    const uint32_t w = picture.width, h = picture.height, d = picture.depth;
    SetPicture(path, std::make_shared<const std::vector<uint8_t>>(std::move(picture.pixels)), w, h, d);
    return true;
}

void GL_PictureFiller::SetPicture(const std::string& path, Pixels decoded, uint32_t w, uint32_t h, uint32_t d)
{
    fileName = path;
    // Widening w first keeps the product from wrapping at 32 bits; a 2 by 3 picture needs exactly
    // 24 bytes. On a mismatch only the name has changed.
    if (!decoded || decoded->size() != size_t(w) * h * 4)
        return;
    width = w;
    height = h;
    depth = d;
    bytesPerRow = width * 4;
    cropRight = width;
    cropLeft = 0;
    cropTop = 0;
    cropBottom = height;
    pixels = std::move(decoded);
    AttachRows();
}

void GL_PictureFiller::SetFileName(const char* path)
{
    fileName = path ? path : "";
}

int32_t GL_PictureFiller::SetCropLeft(uint32_t v)
{
    // The left edge must name an existing column: width 100 accepts 0 to 99, width 0 nothing.
    if (v >= width)
        return 0;
    cropLeft = v;
    return 1;
}

int32_t GL_PictureFiller::SetCropTop(uint32_t v)
{
    if (v >= height)
        return 0;
    cropTop = v;
    return 1;
}

int32_t GL_PictureFiller::SetCropRight(uint32_t v)
{
    // The right edge is exclusive, so width itself is accepted, matching SetPicture's initial
    // value.
    if (v > width)
        return 0;
    cropRight = v;
    return 1;
}

int32_t GL_PictureFiller::SetCropBottom(uint32_t v)
{
    if (v > height)
        return 0;
    cropBottom = v;
    return 1;
}
