#include "model/RegionRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/ExportRenderer.h"
#include "model/GL_ConstructionLineList.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Layer.h"
#include "model/GL_Net.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/ObjectTypes.h"
#include "model/ReachMemo.h"
#include "model/RegionRecords.h"
#include "render/RenderBands.h"
#include "render/RenderBuffer.h"
#include "render/SpanRecord.h"

namespace {

// How far beyond its box a stroke can reach, in half widths: the miter
// limit and rounding for sharp joins, caps and round joins for the others
// (the same bounds the band painting trusts).
constexpr double kSharpReach = RenderBuffer::kMiterLimit + 2.0;
constexpr double kRoundReach = 3.0;
constexpr double kBluntSharpReach = 3.0;
// Antialiased edges and the truncation of coordinates to whole pixels.
constexpr double kEdgePixels = 4.0;

bool Overlaps(const DirtyRect& a, const DirtyRect& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// The pixels both hold (empty when they do not overlap).
DirtyRect Common(const DirtyRect& a, const DirtyRect& b)
{
    return DirtyRect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

int64_t PixelsOf(const DirtyRect& r)
{
    return int64_t(r.x2 - r.x1) * (r.y2 - r.y1);
}

DirtyRect ClippedTo(const DirtyRect& r, const RenderBuffer& b)
{
    return DirtyRect{std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, b.GetWidth()),
                     std::min(r.y2, b.GetHeight())};
}

// How far beyond its box a stroke with sharp joins can reach, in half
// widths, at scale pixels a millimetre. An outline that never turns by more
// than about a third of a turn keeps its miters within two half widths of
// it; any other may turn sharply, up to a full reversal, whose miter reaches
// the limit. The corners go to the rasteriser as whole pixels, so a shape
// is judged at the view:
// - a line has no joins, but a fill closes its outline, and dashes then
//   turn back at its end;
// - a rectangle turns by quarters, unless a side so short that the corners'
//   pixels bend it sharply;
// - a circle turns smoothly; so does an ellipse, unless so flat that its
//   ends turn back within a pixel or two.
double SharpReach(GL_Object& object, double scale)
{
    // Sides of this many pixels keep a rectangle's corners within a third of
    // a turn of a quarter whatever the rounding of its corners' pixels.
    constexpr double kShortestSide = 6.0;
    // An ellipse whose flatter radius has this many pixels, and a quarter of
    // the other, ends in turns of less than a third of a turn.
    constexpr double kFlattestRadius = 8.0;
    constexpr double kFlattestRatio = 0.25;
    const double pixels = std::fabs(scale);
    switch (object.GetType()) {
    case OBJTYPE_LINE: return object.GetFiller(1) ? kSharpReach : kBluntSharpReach;
    case OBJTYPE_RECTANGLE: {
        const auto* rectangle = dynamic_cast<const GL_Rectangle*>(&object);
        if (!rectangle)
            return kSharpReach;
        Point third, fourth;
        rectangle->DerivedCorners(third, fourth);
        const Point first = rectangle->GetCorner1(), second = rectangle->GetCorner2();
        const double side1 = std::hypot(third.x - first.x, third.y - first.y) * pixels;
        const double side2 = std::hypot(second.x - third.x, second.y - third.y) * pixels;
        return side1 >= kShortestSide && side2 >= kShortestSide ? kBluntSharpReach : kSharpReach;
    }
    case OBJTYPE_CIRCLE: return kBluntSharpReach;
    case OBJTYPE_ELLIPSE: {
        const auto* ellipse = dynamic_cast<const GL_Ellipse*>(&object);
        if (!ellipse)
            return kSharpReach;
        const double rx = std::fabs(ellipse->GetRadiusX()), ry = std::fabs(ellipse->GetRadiusY());
        const double flatter = std::min(rx, ry), other = std::max(rx, ry);
        return flatter * pixels >= kFlattestRadius && flatter >= kFlattestRatio * other ? kBluntSharpReach
                                                                                        : kSharpReach;
    }
    default: return kSharpReach;
    }
}

// Whether LooseBound can lie far beyond what the object paints: lists (their
// members have styles of their own) and sharp joins that may turn sharply.
bool HasWideBound(GL_Object& object, double scale)
{
    if (object.GetKind() & OBJKIND_LIST)
        return true;
    const int32_t join = object.GetLineStyle().join;
    return join != LINEJOIN_ROUND && join != LINEJOIN_FLAT && SharpReach(object, scale) == kSharpReach;
}

struct PixelBox {
    double left, top, right, bottom;
};

// The pixels the object's box covers, grown by the farthest its stroke can
// reach; false for lists, whose members have styles of their own.
bool StrokeBound(GL_Object& object, const RenderBuffer& view, PixelBox& b)
{
    if (object.GetKind() & OBJKIND_LIST)
        return false;
    const LineStyle& style = object.GetLineStyle();
    const double scale = view.GetScale();
    const double half = std::fabs(style.width * scale) / 2.0;
    const bool rounded = style.join == LINEJOIN_ROUND || style.join == LINEJOIN_FLAT;
    const double reach = half * (rounded ? kRoundReach : SharpReach(object, scale)) + kEdgePixels;
    const BBox& box = object.GetBox();
    b.left = std::min(box.x1, box.x2) * scale - view.GetOffsetX() - reach;
    b.right = std::max(box.x1, box.x2) * scale - view.GetOffsetX() + reach;
    b.top = std::min(box.y1, box.y2) * scale - view.GetOffsetY() - reach;
    b.bottom = std::max(box.y1, box.y2) * scale - view.GetOffsetY() + reach;
    return true;
}

// StrokeBound in whole pixels; everything for lists and boxes that are not
// finite.
DirtyRect LooseBound(GL_Object& object, const RenderBuffer& view)
{
    constexpr DirtyRect kEverywhere{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};
    PixelBox b;
    if (!StrokeBound(object, view, b))
        return kEverywhere;
    const double left = std::floor(b.left), top = std::floor(b.top);
    const double right = std::ceil(b.right) + 1.0, bottom = std::ceil(b.bottom) + 1.0;
    const double limit = double(1 << 29);
    if (!(left > -limit && right < limit && top > -limit && bottom < limit))
        return kEverywhere;
    return DirtyRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
}

// The memo's entry takes the child's cheap bound at view.
void KeepBound(ReachMemo::Child& entry, const RenderBuffer& view)
{
    entry.bound = LooseBound(*entry.object, view);
    entry.wide = HasWideBound(*entry.object, view.GetScale());
    entry.state = ReachMemo::Child::State::Bound;
}

// What painting the object can change, measured with meter (a measuring
// view), which is left ready for the next object.
DirtyRect Measure(GL_Object& object, RenderBuffer& meter)
{
    object.Render(&meter);
    DirtyRect r;
    meter.TakeReachedRows(r.y1, r.y2);
    meter.TakeReachedColumns(r.x1, r.x2);
    meter.TakeBandReach();
    return r;
}

} // namespace

DirtyRect RegionRenderer::Reach(GL_Object& object, RenderBuffer& view)
{
    RenderBuffer meter(view, 0, 0);
    meter.SetMeasuring(true);
    return Measure(object, meter);
}

// What a paint of one area does, in the order of a paint of the whole,
// worked out once on the calling thread: the objects whose bound reaches
// the area, the guides and whatever else the project paints. Each band of
// the area's rows then does it with the objects that reach its own rows.
class RegionRenderer::Plan {
public:
    Plan(RenderBuffer& scratch, const DirtyRect& area, ReachMemo* memo) : view(scratch), area(area), memo(memo) {}

    // GL_List::DrawContent and GL_List::RenderBelow (the children before
    // stop), or the children after start (GL_List::RenderAbove).
    void Children(GL_List& list, const GL_Object* stop = nullptr, const GL_Object* start = nullptr)
    {
        bool started = start == nullptr;
        if (!memo) {
            for (GL_Object* child : list.GetChildren()) {
                if (!started) {
                    started = child == start;
                    continue;
                }
                if (child == stop)
                    return;
                Take(*child, LooseBound(*child, view), nullptr);
            }
            return;
        }
        using State = ReachMemo::Child::State;
        for (ReachMemo::Child* near : memo->Near(list, area, stop, start)) {
            ReachMemo::Child& child = *near;
            // The object being changed may have moved since any bound was kept.
            if (child.object == memo->Changing()) {
                Take(*child.object, LooseBound(*child.object, view), nullptr);
                continue;
            }
            if (child.state == State::Unknown)
                KeepBound(child, view);
            Take(*child.object, child.bound, child.state == State::Bound ? &child : nullptr);
        }
    }
    void Guides(GL_List& list)
    {
        if (auto* layer = dynamic_cast<GL_Layer*>(&list))
            steps.push_back(Step{layer->GetConstructionLines(), Kind::Content, area, nullptr, false});
    }
    // A child of the project as its DrawContent paints it.
    void Whole(GL_Object& child)
    {
        auto* layer = dynamic_cast<GL_Layer*>(&child);
        if (!layer) {
            steps.push_back(Step{&child, Kind::Content, area, nullptr, false});
            return;
        }
        Children(*layer);
        Guides(*layer);
    }

    // Ends the plan: what the objects change in themselves while they
    // paint is changed now, so that the threads only read them. Painted
    // from records, an object that does not reach the area records nothing;
    // else the objects whose cheap bound is wide are measured, on several
    // threads, and those that turn out not to reach the area are left out.
    //
    // The objects recorded are prepared by the thread that records them
    // (each is painted there first, and by one thread only): on the calling
    // thread, reading one object after another from memory would cost more
    // than many of them take to paint.
    void Finish(RenderBuffer& like, const std::vector<DirtyRect>& parts)
    {
        recording = WorthRecording(parts, RenderBandCount(like.GetWidth(), like.GetHeight()));
        RenderBuffer meter(like, 0, 0);
        meter.SetMeasuring(true);
        for (const Step& step : steps) {
            if (!recording || step.kind != Kind::Render)
                ExportRenderer::PrepareWithMeter(*step.object, meter);
        }
        if (!recording)
            MeasureWide(like);
    }

    // Whether Finish chose to paint from records (Record, Replay).
    bool Recording() const { return recording; }

    void MeasureWide(RenderBuffer& like)
    {
        std::vector<Step*> wide;
        for (Step& step : steps) {
            if (step.measure)
                wide.push_back(&step);
        }
        constexpr size_t kMeasuresPerThread = 16;
        const size_t cores = size_t(CoreCount());
        const int32_t threads = int32_t(std::max<size_t>(1, std::min(cores, wide.size() / kMeasuresPerThread)));
        RunOnThreads(threads, [&](int32_t index) {
            RenderBuffer meter(like, 0, 0);
            meter.SetMeasuring(true);
            for (size_t i = wide.size() * size_t(index) / size_t(threads);
                 i < wide.size() * size_t(index + 1) / size_t(threads); ++i) {
                Step& step = *wide[i];
                step.bound = Measure(*step.object, meter);
                if (step.entry) {
                    step.entry->bound = step.bound;
                    step.entry->state = ReachMemo::Child::State::Measured;
                }
            }
        });
        steps.erase(std::remove_if(steps.begin(), steps.end(),
                                   [this](const Step& step) {
                                       return step.kind == Kind::Render && !Overlaps(step.bound, area);
                                   }),
                    steps.end());
    }

    // band: a view of a part of the area.
    void Paint(RenderBuffer& band, const DirtyRect& part) const
    {
        for (const Step& step : steps) {
            if (step.kind == Kind::Content)
                step.object->DrawContent(&band);
            else if (Overlaps(step.bound, part))
                step.object->Render(&band);
        }
    }

    // Whether painting each object once into a record of the area and
    // replaying the records over its parts (Record, Replay) beats painting
    // every object again in each part, the parts on threads (as many as
    // threads): when there are many objects, each reaches on average half
    // of the parts that paint at once or more (so the threads each paint
    // most of them; the bands of a wide area share them out instead), and
    // their blends fit in memory. Records asked to be kept (KeepRecords)
    // are made whenever they fit.
    bool WorthRecording(const std::vector<DirtyRect>& parts, int32_t threads) const
    {
        constexpr size_t kFewestRecorded = 64;
        constexpr int64_t kMostRecordedPixels = int64_t(1) << 26;
        size_t objects = 0, paints = 0;
        int64_t pixels = 0;
        for (const Step& step : steps) {
            if (step.kind != Kind::Render)
                continue;
            ++objects;
            for (const DirtyRect& part : parts)
                paints += Overlaps(step.bound, part);
            // Every step's bound overlaps the area (Take).
            pixels += PixelsOf(Common(step.bound, area));
        }
        if (pixels > kMostRecordedPixels)
            return false;
        const size_t atOnce = std::max<size_t>(1, std::min<size_t>(size_t(threads), parts.size()));
        return keepRecords || (objects >= kFewestRecorded && paints * 2 >= objects * atOnce);
    }

    // The records are to be taken afterwards (TakeRecords): they are made
    // whenever they fit in memory.
    void KeepRecords() { keepRecords = true; }

    // Paints each object once into a record of the area: runs of objects
    // on several threads, each run into a record of its own. After Finish.
    void Record(RenderBuffer& like)
    {
        constexpr size_t kObjectsPerRecord = 16;
        const size_t runs = (steps.size() + kObjectsPerRecord - 1) / kObjectsPerRecord;
        recorded.area = area;
        recorded.records.assign(runs, SpanRecord{});
        recorded.steps.resize(steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            recorded.steps[i] =
                RegionRecords::Step{steps[i].object, steps[i].kind == Kind::Content, steps[i].bound, 0, 0};
        }
        const size_t cores = size_t(CoreCount());
        std::atomic<size_t> next{0};
        RunOnThreads(int32_t(std::max<size_t>(1, std::min(cores, runs))), [&](int32_t) {
            RenderBuffer view(like, area);
            RenderBuffer meter(like, 0, 0);
            meter.SetMeasuring(true);
            for (size_t run; (run = next++) < runs;) {
                SpanRecord& record = recorded.records[run];
                view.RecordSpans(&record);
                const size_t end = std::min(steps.size(), (run + 1) * kObjectsPerRecord);
                for (size_t i = run * kObjectsPerRecord; i < end; ++i) {
                    if (steps[i].kind != Kind::Render)
                        continue;
                    recorded.steps[i].run = run;
                    recorded.steps[i].index = record.BeginObject();
                    ExportRenderer::PrepareWithMeter(*steps[i].object, meter);
                    steps[i].object->Render(&view);
                }
            }
            view.RecordSpans(nullptr);
        });
    }

    // Paint from the records (Replay).
    void Replay(RenderBuffer& band, const DirtyRect& part) const { ReplayRecorded(recorded, band, part); }

    // The records, for a later paint of a part of the area; false when
    // Finish chose to paint without.
    bool TakeRecords(RegionRecords::Paint& into)
    {
        if (!recording)
            return false;
        into = std::move(recorded);
        return true;
    }

    // What each object blends is done, in order; objects that paint more
    // than blends, and whatever the project paints beside its objects,
    // paint themselves.
    static void ReplayRecorded(const RegionRecords::Paint& paint, RenderBuffer& band, const DirtyRect& part)
    {
        for (const RegionRecords::Step& step : paint.steps) {
            if (step.content) {
                step.object->DrawContent(&band);
            } else if (Overlaps(step.bound, part)) {
                const SpanRecord& record = paint.records[step.run];
                if (record.IsDirect(step.index))
                    step.object->Render(&band);
                else
                    band.ReplaySpans(record, step.index);
            }
        }
    }

private:
    enum class Kind { Render, Content };
    struct Step {
        GL_Object* object;
        Kind kind;
        DirtyRect bound;
        // Where the measured reach is kept, if anywhere.
        ReachMemo::Child* entry;
        // The bound is wide: the object is measured before it is painted.
        bool measure;
    };

    // An object whose bound reaches the area; entry: its memo entry, when
    // the bound there is a cheap one.
    void Take(GL_Object& object, const DirtyRect& bound, ReachMemo::Child* entry)
    {
        if (!Overlaps(bound, area))
            return;
        const bool measured = memo && !entry && &object != memo->Changing();
        const bool wide = entry ? entry->wide : !measured && HasWideBound(object, view.GetScale());
        steps.push_back(Step{&object, Kind::Render, bound, entry, wide});
    }

    RenderBuffer& view;
    DirtyRect area;
    ReachMemo* memo;
    std::vector<Step> steps;
    bool recording = false;
    bool keepRecords = false;
    RegionRecords::Paint recorded;
};

namespace {

bool Usable(DirtyRect& area, RenderBuffer& target, RenderBuffer& scratch)
{
    area = ClippedTo(area, target);
    return area.x1 < area.x2 && area.y1 < area.y2 && scratch.GetWidth() == target.GetWidth() &&
           scratch.GetHeight() == target.GetHeight();
}

void CopyArea(RenderBuffer& target, const RenderBuffer& scratch, const DirtyRect& area)
{
    const size_t rowBytes = 4 * size_t(area.x2 - area.x1);
    for (int32_t y = area.y1; y < area.y2; ++y) {
        const size_t at = size_t(y) * size_t(target.GetStride()) + 4 * size_t(area.x1);
        std::memcpy(target.GetPixels() + at, scratch.GetPixels() + at, rowBytes);
    }
}

// The area in bands on several threads, across its longer side: each band
// paints its own rows and columns of the scratch buffer (begin, then the
// plan) and copies them, so the bands share nothing they write.
constexpr int32_t kMinRegionBand = 12;

// The area in bands across its longer side, for several threads.
std::vector<DirtyRect> BandsOf(const RenderBuffer& target, const DirtyRect& area)
{
    const int32_t rows = area.y2 - area.y1;
    const int32_t columns = area.x2 - area.x1;
    const bool byRows = rows >= columns;
    const int32_t bands = std::max(1, std::min(RenderBandCount(target.GetWidth(), target.GetHeight()),
                                               (byRows ? rows : columns) / kMinRegionBand));
    std::vector<DirtyRect> parts;
    for (int32_t index = 0; index < bands; ++index) {
        int32_t from, to;
        BandRows(byRows ? rows : columns, bands, index, from, to);
        parts.push_back(byRows ? DirtyRect{area.x1, area.y1 + from, area.x2, area.y1 + to}
                               : DirtyRect{area.x1 + from, area.y1, area.x1 + to, area.y2});
    }
    return parts;
}

// The objects painted once each into records of the whole area, on several
// threads; then bands of the area replay them, each on a thread of its own,
// and copy what lies in the parts.
template <typename Begin>
void PaintRecorded(RenderBuffer& target, RenderBuffer& scratch, const DirtyRect& area,
                   const std::vector<DirtyRect>& parts, RegionRenderer::Plan& plan, const Begin& begin)
{
    plan.Record(scratch);
    const std::vector<DirtyRect> bands = BandsOf(target, area);
    RunOnThreads(int32_t(bands.size()), [&](int32_t index) {
        const DirtyRect& band = bands[size_t(index)];
        RenderBuffer view(scratch, band);
        begin(view);
        plan.Replay(view, band);
        for (const DirtyRect& part : parts) {
            const DirtyRect shared = Common(part, band);
            if (shared.x1 < shared.x2 && shared.y1 < shared.y2)
                CopyArea(target, scratch, shared);
        }
    });
    target.AddDirtyRect(area);
}

// Each part of the area on a thread of its own (as many as the buffer's
// bands allow): it paints its own rows and columns of the scratch buffer
// (begin, then the plan) and copies them, so the parts share nothing they
// write. When the plan chose records, PaintRecorded paints instead.
template <typename Begin>
void PaintParts(RenderBuffer& target, RenderBuffer& scratch, const DirtyRect& area,
                const std::vector<DirtyRect>& parts, RegionRenderer::Plan& plan, const Begin& begin)
{
    plan.Finish(scratch, parts);
    if (plan.Recording()) {
        PaintRecorded(target, scratch, area, parts, plan, begin);
        return;
    }
    const int32_t threads = std::max(
        1, std::min(RenderBandCount(target.GetWidth(), target.GetHeight()), int32_t(parts.size())));
    RunOnThreads(threads, [&](int32_t index) {
        for (size_t k = size_t(index); k < parts.size(); k += size_t(threads)) {
            RenderBuffer view(scratch, parts[k]);
            begin(view);
            plan.Paint(view, parts[k]);
            CopyArea(target, scratch, parts[k]);
        }
    });
    target.AddDirtyRect(area);
}

template <typename Begin>
void PaintInBands(RenderBuffer& target, RenderBuffer& scratch, const DirtyRect& area, RegionRenderer::Plan& plan,
                  const Begin& begin)
{
    PaintParts(target, scratch, area, BandsOf(target, area), plan, begin);
}

// What a paint of the whole page lays under the drawing: the background,
// the page and the grid.
void BeginPage(GL_Project& project, RenderBuffer& band, uint32_t background, uint32_t pageColor)
{
    band.Clear(background);
    band.FillRect(pageColor, 0.0, 0.0, project.GetPageWidth(), project.GetPageHeight());
    if (GL_Net* grid = project.GetGrid())
        grid->DrawContent(&band);
}

// The parts of area become what a paint of the whole page leaves there:
// the background, the page, the grid and the drawing.
void PaintPageParts(GL_Project& project, RenderBuffer& target, RenderBuffer& scratch, const DirtyRect& area,
                    const std::vector<DirtyRect>& parts, uint32_t background, uint32_t pageColor, ReachMemo* memo)
{
    RegionRenderer::Plan plan(scratch, area, memo);
    for (GL_Object* child : project.GetChildren())
        plan.Whole(*child);
    PaintParts(target, scratch, area, parts, plan,
               [&](RenderBuffer& band) { BeginPage(project, band, background, pageColor); });
}

// Squares of this side that an object taken out touched are painted again;
// the rest of its box it left as it was.
constexpr int32_t kTouchTile = 16;

// The runs of tiles of area, row by row, where painting object alone into a
// clear view changes a pixel; scratch is overwritten there.
std::vector<DirtyRect> TouchedTiles(GL_Object& object, RenderBuffer& scratch, const DirtyRect& area)
{
    RenderBuffer view(scratch, area);
    view.Clear(0x00000000);
    object.Render(&view);
    std::vector<DirtyRect> runs;
    for (int32_t ty = area.y1; ty < area.y2; ty += kTouchTile) {
        const int32_t bottom = std::min(ty + kTouchTile, area.y2);
        int32_t runStart = -1;
        for (int32_t tx = area.x1; tx < area.x2; tx += kTouchTile) {
            const int32_t right = std::min(tx + kTouchTile, area.x2);
            bool touched = false;
            for (int32_t y = ty; y < bottom && !touched; ++y) {
                const uint8_t* p = scratch.GetPixels() + size_t(y) * size_t(scratch.GetStride()) + 4 * size_t(tx);
                for (int32_t x = tx; x < right; ++x, p += 4) {
                    if (p[0] != 0) {
                        touched = true;
                        break;
                    }
                }
            }
            if (touched && runStart < 0)
                runStart = tx;
            if (!touched && runStart >= 0) {
                runs.push_back(DirtyRect{runStart, ty, tx, bottom});
                runStart = -1;
            }
        }
        if (runStart >= 0)
            runs.push_back(DirtyRect{runStart, ty, area.x2, bottom});
    }
    return runs;
}

// The layer that GL_Project::RenderBelow and RenderAbove take for object's.
GL_List* LayerOf(GL_Project& project, GL_Object& object)
{
    GL_Object* layer = object.GetLayer();
    if (!layer)
        return nullptr;
    for (GL_Object* child : project.GetChildren()) {
        if (child == layer)
            return dynamic_cast<GL_List*>(child);
    }
    return nullptr;
}

} // namespace

void RegionRenderer::PaintArea(GL_Project& project, RenderBuffer& target, RenderBuffer& scratch, DirtyRect area,
                               uint32_t background, uint32_t pageColor, ReachMemo* memo)
{
    if (!Usable(area, target, scratch))
        return;
    scratch.CopyView(&target);
    PaintPageParts(project, target, scratch, area, BandsOf(target, area), background, pageColor, memo);
}

void RegionRenderer::PaintWhereShown(GL_Project& project, GL_Object& gone, RenderBuffer& target,
                                     RenderBuffer& scratch, DirtyRect area, uint32_t background, uint32_t pageColor,
                                     ReachMemo* memo)
{
    if (!Usable(area, target, scratch))
        return;
    scratch.CopyView(&target);
    const std::vector<DirtyRect> touched = TouchedTiles(gone, scratch, area);
    int64_t pixels = 0;
    DirtyRect reached{area.x2, area.y2, area.x1, area.y1};
    for (const DirtyRect& r : touched) {
        pixels += PixelsOf(r);
        reached = DirtyRect{std::min(reached.x1, r.x1), std::min(reached.y1, r.y1), std::max(reached.x2, r.x2),
                            std::max(reached.y2, r.y2)};
    }
    if (touched.empty())
        return;
    // Where it covered most of its box, the box is painted in bands.
    if (pixels * 4 > PixelsOf(area) * 3) {
        PaintArea(project, target, scratch, area, background, pageColor, memo);
        return;
    }
    PaintPageParts(project, target, scratch, reached, touched, background, pageColor, memo);
}

namespace {

// What GL_Project::RenderBelow paints for object, in the plan; with
// begin below, what it leaves over white.
void PlanBelow(RegionRenderer::Plan& plan, GL_Project& project, GL_Object& object)
{
    GL_List* holder = LayerOf(project, object);
    for (GL_Object* child : project.GetChildren()) {
        if (child == holder) {
            plan.Children(*holder, &object);
            plan.Guides(*holder);
            break;
        }
        plan.Whole(*child);
    }
}

// What GL_Project::RenderAbove paints for object.
void PlanAbove(RegionRenderer::Plan& plan, GL_Project& project, GL_Object& object)
{
    GL_List* holder = LayerOf(project, object);
    bool above = false;
    for (GL_Object* child : project.GetChildren()) {
        if (above) {
            plan.Whole(*child);
        } else if (child == holder) {
            // The child of the layer that holds the object (GL_List::RenderAbove).
            GL_Object* top = &object;
            GL_Object* p = object.GetParent();
            while (p && p != holder) {
                top = p;
                p = p->GetParent();
            }
            if (p)
                plan.Children(*holder, nullptr, top);
            plan.Guides(*holder);
            above = true;
        }
    }
}

// Paints area of target (clipped, with scratch of its size) below or
// above object; the records, when asked for and made, go into kept.
bool PaintSide(GL_Project& project, GL_Object& object, RenderBuffer& target, RenderBuffer& scratch, DirtyRect area,
               ReachMemo* memo, bool below, RegionRecords::Paint* kept)
{
    if (!Usable(area, target, scratch))
        return false;
    scratch.CopyView(&target);
    RegionRenderer::Plan plan(scratch, area, memo);
    if (kept)
        plan.KeepRecords();
    if (below) {
        PlanBelow(plan, project, object);
        PaintInBands(target, scratch, area, plan, [&](RenderBuffer& band) {
            band.Clear(0xFFFFFFFF);
            if (GL_Net* grid = project.GetGrid())
                grid->DrawContent(&band);
        });
    } else {
        PlanAbove(plan, project, object);
        PaintInBands(target, scratch, area, plan, [](RenderBuffer& band) { band.Clear(0x00000000); });
    }
    return kept && plan.TakeRecords(*kept);
}

// The most the strips of one object keep in records.
constexpr size_t kMostRecordedBytes = size_t(64) << 20;

bool SameRect(const DirtyRect& a, const DirtyRect& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

} // namespace

void RegionRenderer::PaintBelowAndAbove(GL_Project& project, GL_Object& object, RenderBuffer& below,
                                        RenderBuffer& above, RenderBuffer& scratch, DirtyRect area, ReachMemo* memo,
                                        RegionRecords* records)
{
    RegionRecords::Strip strip;
    const bool belowKept =
        PaintSide(project, object, below, scratch, area, memo, true, records ? &strip.below : nullptr);
    const bool aboveKept =
        PaintSide(project, object, above, scratch, area, memo, false, records ? &strip.above : nullptr);
    if (!records)
        return;
    if (records->object != &object)
        *records = RegionRecords{{}, &object, 0, false};
    if (records->full || !belowKept || !aboveKept || !SameRect(strip.below.area, strip.above.area))
        return;
    for (const RegionRecords::Strip& kept : records->strips) {
        if (Overlaps(kept.below.area, strip.below.area))
            return;
    }
    size_t bytes = 0;
    for (const RegionRecords::Paint* paint : {&strip.below, &strip.above}) {
        bytes += paint->steps.capacity() * sizeof(RegionRecords::Step);
        for (const SpanRecord& record : paint->records)
            bytes += record.Bytes();
    }
    if (records->bytes + bytes > kMostRecordedBytes) {
        *records = RegionRecords{{}, &object, 0, true};
        return;
    }
    records->bytes += bytes;
    records->strips.push_back(std::move(strip));
}

bool RegionRenderer::PaintFromRecords(GL_Project& project, GL_Object& object, const RegionRecords& records,
                                      RenderBuffer& target, RenderBuffer& scratch, DirtyRect area,
                                      uint32_t background, uint32_t pageColor)
{
    if (!Usable(area, target, scratch) || records.object != &object)
        return false;
    // Below, the object and above make the whole only when the object is a
    // child of its layer and the layer has no guides to paint after it.
    auto* layer = dynamic_cast<GL_Layer*>(LayerOf(project, object));
    if (!layer || object.GetParent() != layer || !layer->GetConstructionLines()->GetChildren().empty())
        return false;
    struct Part {
        const RegionRecords::Strip* strip;
        DirtyRect rect;
    };
    std::vector<Part> parts;
    int64_t covered = 0;
    for (const RegionRecords::Strip& strip : records.strips) {
        const DirtyRect shared = Common(area, strip.below.area);
        if (shared.x1 >= shared.x2 || shared.y1 >= shared.y2)
            continue;
        covered += PixelsOf(shared);
        for (const DirtyRect& band : BandsOf(target, shared))
            parts.push_back(Part{&strip, band});
    }
    // The strips do not overlap: as many pixels as the area has cover it.
    if (covered != PixelsOf(area))
        return false;
    scratch.CopyView(&target);
    RenderBuffer meter(scratch, 0, 0);
    meter.SetMeasuring(true);
    ExportRenderer::PrepareWithMeter(object, meter);
    RunOnThreads(int32_t(parts.size()), [&](int32_t index) {
        const Part& part = parts[size_t(index)];
        RenderBuffer view(scratch, part.rect);
        BeginPage(project, view, background, pageColor);
        Plan::ReplayRecorded(part.strip->below, view, part.rect);
        object.Render(&view);
        Plan::ReplayRecorded(part.strip->above, view, part.rect);
        CopyArea(target, scratch, part.rect);
    });
    target.AddDirtyRect(area);
    return true;
}

void RegionRenderer::KeepBounds(GL_Project& project, const RenderBuffer& view, ReachMemo& memo)
{
    constexpr size_t kChildrenPerThread = 8192;
    std::vector<GL_Layer*> layers;
    for (GL_Object* child : project.GetChildren()) {
        auto* layer = dynamic_cast<GL_Layer*>(child);
        if (!layer)
            continue;
        layers.push_back(layer);
        std::vector<ReachMemo::Child>& children = memo.ChildrenOf(*layer);
        const size_t count = children.size();
        const size_t cores = size_t(CoreCount());
        const int32_t threads = int32_t(std::max<size_t>(1, std::min(cores, count / kChildrenPerThread)));
        // Each thread writes its own entries and only reads the objects.
        RunOnThreads(threads, [&](int32_t index) {
            const size_t first = count * size_t(index) / size_t(threads);
            const size_t end = count * size_t(index + 1) / size_t(threads);
            for (size_t i = first; i < end; ++i) {
                ReachMemo::Child& entry = children[i];
                if (entry.state == ReachMemo::Child::State::Unknown)
                    KeepBound(entry, view);
            }
        });
    }
    // Each layer's grid reads and writes that layer's entries alone.
    RunOnThreads(int32_t(layers.size()), [&](int32_t index) { memo.MakeGrid(*layers[size_t(index)]); });
}
