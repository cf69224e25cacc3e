#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The solid blends that painting a run of objects into a view makes, kept
// instead of done, so that the objects can be painted at the same time on
// several threads and their blends then done in the drawing's order: a
// blend depends on the pixels below it, the outline that makes it does not.
// Replaying an object's blends gives every byte that painting it would.
//
// An object that paints anything else (a picture, a pixel mark, a guide) is
// marked to be painted itself when its turn comes.
class SpanRecord {
public:
    // The blends from now on are those of the next object; its number in
    // this record.
    size_t BeginObject();
    // The current object paints more than solid blends.
    void MarkDirect();
    bool IsDirect(size_t object) const { return objects[object].direct; }
    // The memory the record holds.
    size_t Bytes() const
    {
        return spans.capacity() * sizeof(Span) + covers.capacity() + objects.capacity() * sizeof(Object);
    }

    // count pixels from (x, y) on, one coverage for all or one for each.
    void AddRun(int32_t x, int32_t y, uint32_t count, const uint8_t colour[4], uint8_t cover);
    void AddSpan(int32_t x, int32_t y, uint32_t count, const uint8_t colour[4], const uint8_t* covers);

    // Does the object's blends that fall in the rows [top, bottom) and the
    // columns [left, right) to pixels (rows stride bytes apart).
    void Replay(size_t object, uint8_t* pixels, int32_t stride, int32_t top, int32_t bottom, int32_t left,
                int32_t right) const;

private:
    static constexpr uint32_t kOneCover = UINT32_MAX;
    struct Span {
        int32_t x, y;
        uint32_t count;
        // Where the coverages start in covers, or kOneCover.
        uint32_t covers;
        uint8_t colour[4];
        uint8_t cover;
    };
    struct Object {
        size_t first, end;
        bool direct;
    };

    std::vector<Span> spans;
    std::vector<uint8_t> covers;
    std::vector<Object> objects;
};
