#pragma once

// Helpers shared by the tests of the project, its layers and grid, lines,
// rectangles and fillers.

#include <cstdint>
#include <string>
#include <vector>

#include "model/BaseSaver.h"
#include "model/GL_List.h"
#include "model/GL_Object.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

namespace projecttest {

// The candidates obj offers with the pointer at (x, y), in the order it
// offers them, with the snap radius of a view at the given scale (at 4
// pixels per mm the radius is 1.25 mm).
inline std::vector<SnapCandidate> CatchAt(GL_Object& obj, double x, double y, SnapCandidate* current = nullptr,
                                          double scale = 4.0)
{
    SnapEngine engine(nullptr);
    SnapQuery event;
    event.scale = scale;
    engine.Snap(&event); // sets the radius; nothing is asked
    event.x = x;
    event.y = y;
    obj.Catch(&event, &engine, current);
    return {engine.GetCandidates(), engine.GetCandidates() + engine.GetCount()};
}

inline std::vector<SnapCandidate> OfKind(const std::vector<SnapCandidate>& all, int32_t kind)
{
    std::vector<SnapCandidate> out;
    for (const SnapCandidate& c : all) {
        if (c.kind == kind)
            out.push_back(c);
    }
    return out;
}

inline const SnapCandidate* Find(const std::vector<SnapCandidate>& all, int32_t kind, int32_t id)
{
    for (const SnapCandidate& c : all) {
        if (c.kind == kind && c.id == id)
            return &c;
    }
    return nullptr;
}

// A drawing object that writes its name into a shared log whenever it is
// drawn, so that the order of a render walk can be read back.
class LoggingObject : public GL_Object {
public:
    LoggingObject(std::vector<std::string>& l, const char* n) : log(l), tag(n) {}
    void DrawContent(RenderBuffer*) override { log.push_back(tag); }
    std::vector<std::string>& log;
    std::string tag;
};

// A group as far as the project needs one: a list of type compound.
class TestGroup : public GL_List {
public:
    int32_t GetType() override { return OBJTYPE_COMPOUND; }
};

// A construction line as far as a layer needs one: it logs drawing, saving
// and catching.
class LoggingConstruction : public GL_Object {
public:
    LoggingConstruction(std::vector<std::string>& l, const char* n) : log(l), tag(n) {}
    int32_t GetType() override { return OBJTYPE_CONSTRUCTION; }
    void DrawContent(RenderBuffer*) override { log.push_back(tag); }
    void Catch(const SnapQuery*, SnapEngine*, SnapCandidate*) override { log.push_back("catch " + tag); }
    void Save(BaseSaver* saver) override
    {
        log.push_back("save " + tag);
        saver->SaveHLine(nullptr);
    }
    std::vector<std::string>& log;
    std::string tag;
};

// Counts the black pixels of a buffer (grid marks are black).
inline int CountBlackPixels(const RenderBuffer& rb)
{
    int count = 0;
    for (int32_t y = 0; y < rb.GetHeight(); ++y) {
        const uint8_t* row = rb.GetPixels() + static_cast<size_t>(y) * rb.GetStride();
        for (int32_t x = 0; x < rb.GetWidth(); ++x) {
            const uint8_t* px = row + x * 4;
            if (px[1] == 0 && px[2] == 0 && px[3] == 0)
                ++count;
        }
    }
    return count;
}

inline uint32_t PixelAt(const RenderBuffer& rb, int32_t x, int32_t y)
{
    const uint8_t* px = rb.GetPixels() + static_cast<size_t>(y) * rb.GetStride() + x * 4;
    return (uint32_t(px[0]) << 24) | (uint32_t(px[1]) << 16) | (uint32_t(px[2]) << 8) | px[3];
}

} // namespace projecttest
