#include "app/RenderCompose.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "ui/PrivateIds.h"
#include "render/CompositeRow.h"
#include "model/ExportRenderer.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"
#include "model/GeometryWatch.h"
#include "model/ReachMemo.h"
#include "model/RegionRecords.h"
#include "model/RegionRenderer.h"
#include "render/RenderBands.h"
#include "render/RenderBuffer.h"

namespace {

// A drawing in a view, and the counts of changes at one moment: what the
// reach memo and the records of a prepare were worked out for.
struct MemoKey {
    bool valid = false;
    const GL_Project* project = nullptr;
    double scale = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    uint64_t othersChanged = 0;
    uint64_t styleChanges = 0;
    uint64_t structureChanges = 0;
};

MemoKey KeyNow(const RenderBuffer* view, const GL_Project* project)
{
    return MemoKey{true,
                   project,
                   view->GetScale(),
                   view->GetOffsetX(),
                   view->GetOffsetY(),
                   GeometryWatch::OthersChanged(),
                   GeometryWatch::StyleChanges(),
                   GeometryWatch::StructureChanges()};
}

// The same drawing and view, with the same styles and no object but the
// watched one changed; the structure may differ.
bool SameButStructure(const MemoKey& a, const MemoKey& b)
{
    return a.valid && b.valid && a.project == b.project && a.scale == b.scale && a.offsetX == b.offsetX &&
           a.offsetY == b.offsetY && a.othersChanged == b.othersChanged && a.styleChanges == b.styleChanges;
}

// What the work buffers were last prepared for. The below buffer's address
// ties the record to one set of work buffers; making or freeing them
// forgets it.
struct PreparedFor {
    const RenderBuffer* below = nullptr;
    Object* canvas = nullptr;
    double scale = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    // A drag has laid the whole canvas buffer together since the prepare.
    bool composed = false;
    // Big drawings prepare lazily: the below and above buffers hold the
    // prepare only within valid, painted as the drags need it.
    GL_Project* project = nullptr;
    GL_Object* object = nullptr;
    bool lazy = false;
    DirtyRect valid{0, 0, 0, 0};
    // Where the object showed when it was prepared.
    DirtyRect startPlace{0, 0, 0, 0};
    // The places the buffers were last painted for: how far the places
    // have moved since tells where the drag is heading.
    DirtyRect paintedFor{0, 0, 0, 0};
    // No full render has come since: a prepare for the same object goes on
    // with what the drags have laid together (a tool prepares again at the
    // first step of a change it already made).
    bool continuable = false;
    // The object had just arrived, painted after everything else, and the
    // pristine buffer keeps what the canvas showed then: the drawing
    // without it (PaintOverPristine), while the GeometryWatch's counts
    // stay these.
    bool pristine = false;
    uint64_t pristineOthers = 0;
    uint64_t pristineStructure = 0;
    // The blends the strips of a lazy prepare were painted with, and the
    // view and counts of changes they were painted at: while these stay,
    // the picture at the end of the step is painted from them.
    RegionRecords records{};
    MemoKey recordsAt{};
};

PreparedFor prepared;

// The canvas buffer that holds a full render of its drawing, as the drawing
// was then, in the view it had then; until a drag lays buffers together
// into it.
struct ShownWhole {
    const RenderBuffer* buffer = nullptr;
    Object* canvas = nullptr;
    const GL_Project* project = nullptr;
    double scale = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    // The GeometryWatch's counts then.
    uint64_t othersChanged = 0;
    uint64_t anyChanged = 0;
    uint64_t structureChanges = 0;
    // Where drags of a lazy prepare have laid buffers together since; the
    // rest still shows the full render.
    DirtyRect composed{32000, 32000, -1, -1};
};

// The canvas that asked for the next full render as the end of a tool's
// step (ExpectToolRedraw).
Object* toolRedraw = nullptr;

// Where the drawing's objects may paint, kept while the view, the styles
// and the geometry of all objects but the watched one stay the same; an
// object that arrived or left since is told to the memo.
ReachMemo reachMemo;
MemoKey memoFor;

// Tells the memo of the changes of structure since it was last asked, when
// each of them is one object arriving or leaving; false when one is not, or
// they are too many to follow.
bool FollowStructure(uint64_t from, uint64_t to)
{
    if (to - from > GeometryWatch::kLogged)
        return false;
    std::vector<GeometryWatch::Change> changes;
    for (uint64_t n = from + 1; n <= to; ++n) {
        GeometryWatch::Change change;
        if (!GeometryWatch::ChangeNumber(n, change) || (!change.arrived && !change.left))
            return false;
        changes.push_back(change);
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].left) {
            reachMemo.Left(changes[i].left);
            continue;
        }
        // An object that left again since may be gone: its list is read anew
        // when its size tells.
        const bool leftAgain = std::any_of(changes.begin() + long(i) + 1, changes.end(),
                                           [&](const GeometryWatch::Change& c) { return c.left == changes[i].arrived; });
        if (!leftAgain)
            reachMemo.Arrived(changes[i].arrived);
    }
    return true;
}

ReachMemo* MemoFor(const RenderBuffer* view, const GL_Project* project)
{
    const MemoKey now = KeyNow(view, project);
    if (!SameButStructure(memoFor, now) || !FollowStructure(memoFor.structureChanges, now.structureChanges))
        reachMemo.Reset(GeometryWatch::Watched());
    reachMemo.Change(GeometryWatch::Watched());
    memoFor = now;
    return &reachMemo;
}

ShownWhole shown;

void RecordShown(Object* canvas, const RenderBuffer* b, const GL_Project* project)
{
    shown = ShownWhole{b,
                       canvas,
                       project,
                       b->GetScale(),
                       b->GetOffsetX(),
                       b->GetOffsetY(),
                       GeometryWatch::OthersChanged(),
                       GeometryWatch::AnyChanged(),
                       GeometryWatch::StructureChanges()};
}

// Whether the canvas buffer shows the drawing whole, in its view, as it is
// now: no object has moved since, and the layers hold the same objects, or
// but for the one that last arrived (arrived) or left (left).
bool ShowsWhole(Object* canvas, const RenderBuffer* b, const GL_Project* project, const GL_Object* arrived = nullptr,
                const GL_Object* left = nullptr, bool composedToo = false)
{
    if (shown.buffer != b || shown.canvas != canvas || shown.project != project || shown.scale != b->GetScale() ||
        shown.offsetX != b->GetOffsetX() || shown.offsetY != b->GetOffsetY() ||
        shown.othersChanged != GeometryWatch::OthersChanged())
        return false;
    const uint64_t changes = GeometryWatch::StructureChanges() - shown.structureChanges;
    if (shown.composed.x1 < shown.composed.x2 && !composedToo)
        return false;
    if (changes == 0)
        return true;
    return changes == 1 && ((arrived && GeometryWatch::LastArrived() == arrived) ||
                            (left && GeometryWatch::LastLeft() == left));
}

// Whether the canvas buffer shows the drawing whole as it is now, no object
// having changed at all since, the watched one included.
bool ShowsUnchanged(Object* canvas, const RenderBuffer* b, const GL_Project* project)
{
    return ShowsWhole(canvas, b, project) && GeometryWatch::StructureChanges() == shown.structureChanges &&
           GeometryWatch::AnyChanged() == shown.anyChanged;
}

// Pixels of a region painted again come from one of these (model/
// RegionRenderer), of the canvas's size and of the work buffers'.
std::unique_ptr<RenderBuffer> canvasScratch;
std::unique_ptr<RenderBuffer> workScratch;
std::unique_ptr<RenderBuffer> pristineCopy;

RenderBuffer* ScratchLike(const RenderBuffer* b, std::unique_ptr<RenderBuffer>& scratch = canvasScratch)
{
    if (!scratch || scratch->GetWidth() != b->GetWidth() || scratch->GetHeight() != b->GetHeight()) {
        scratch.reset();
        try {
            scratch = std::make_unique<RenderBuffer>(b->GetWidth(), b->GetHeight());
        } catch (const RenderBuffer::New&) {
        } catch (const std::bad_alloc&) {
        }
    }
    return scratch.get();
}

void ForgetPrepare()
{
    prepared = PreparedFor{};
}

void RecordPrepare(const ApplicationData& app, Object* canvas, const RenderBuffer* view)
{
    prepared = PreparedFor{app.belowBuffer, canvas, view->GetScale(), view->GetOffsetX(), view->GetOffsetY(), false};
}

RenderBuffer* CanvasBuffer(Object* canvas)
{
    return reinterpret_cast<RenderBuffer*>(XGET(canvas, MUIA_Display_RenderBuffer));
}

bool HasWorkBuffers(const ApplicationData& app)
{
    return app.belowBuffer && app.aboveBuffer && app.objectBuffer;
}

void AskRedraw(Object* canvas, const DirtyRect& r, bool whole)
{
    DoMethod(canvas, MUIM_Display_Redraw, r.x1, r.y1, r.x2, r.y2, whole ? 1 : 0);
}

DirtyRect PageRect(const RenderBuffer* b, const GL_Project* project)
{
    return DirtyRect{b->ToPixelX(0.0), b->ToPixelY(0.0), b->ToPixelX(project->GetPageWidth()),
                     b->ToPixelY(project->GetPageHeight())};
}

// The drawing is painted in bands of rows on several threads, as the export
// paints it, with the same pixels as on one: what takes the whole drawing
// (a full render, preparing a drag) costs a share of it.
template <typename Paint>
void PaintDrawing(RenderBuffer* target, GL_Project* project, const Paint& paint)
{
    const int32_t bands = RenderBandCount(target->GetWidth(), target->GetHeight());
    if (bands <= 1) {
        paint(*target);
        return;
    }
    ExportRenderer::PrepareForThreads(*project, *target);
    PaintInBands(*target, bands, [&](RenderBuffer& view, int32_t, int32_t) { paint(view); });
}

void RenderFull(Object* canvas, RenderBuffer* b, GL_Project* project, bool whole)
{
    const DirtyRect page = PageRect(b, project);
    b->Clear(RENDER_BACKGROUND_COLOUR);
    b->FillRect(RENDER_PAGE_COLOUR, 0.0, 0.0, project->GetPageWidth(), project->GetPageHeight());
    PaintDrawing(b, project, [project](RenderBuffer& view) { project->DrawContent(&view); });
    RecordShown(canvas, b, project);
    // The canvas shows the drawing as it is now: whatever changes next counts.
    GeometryWatch::Watch(nullptr);
    RegionRenderer::KeepBounds(*project, *b, *MemoFor(b, project));
    prepared.continuable = false;
    prepared.pristine = false;
    AskRedraw(canvas, page, whole);
}

// The object has left the drawing: when the buffer shows the drawing whole
// as it was, only the pixels the object could change differ from a full
// render now, and only those are painted again (a delete costs what the
// object covered, not the drawing). Otherwise the whole page is rendered.
bool HasPixels(const DirtyRect& r)
{
    return r.x1 < r.x2 && r.y1 < r.y2;
}

DirtyRect UnitedPlaces(const DirtyRect& a, const DirtyRect& b)
{
    if (!HasPixels(a))
        return b;
    if (!HasPixels(b))
        return a;
    return DirtyRect{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

DirtyRect ClippedTo(const DirtyRect& r, const RenderBuffer* b);

// Above this share of the buffer, a rectangle is painted again as a full
// render (on several threads) rather than through the region painter.
constexpr int64_t kRegionShareOfBuffer = 4;

// Whether a paint of the whole page paints the object after everything
// else: the last object of the last layer, which holds no guides.
bool PaintedLast(GL_Project& project, GL_Object& object)
{
    const auto& layers = project.GetChildren();
    auto* layer = layers.empty() ? nullptr : dynamic_cast<GL_Layer*>(layers.back());
    return layer && object.GetParent() == layer && !layer->GetChildren().empty() &&
           layer->GetChildren().back() == &object && layer->GetConstructionLines()->GetChildren().empty();
}

// A prepare for an object that has just arrived, is painted last and is not
// shown yet: the canvas shows a full render of everything painted before
// it, which is kept for the end of the tool's step.
bool KeepPristine(Object* canvas, const RenderBuffer* b, GL_Project* project, GL_Object* object)
{
    if (GeometryWatch::StructureChanges() - shown.structureChanges != 1 ||
        GeometryWatch::LastArrived() != object || !ShowsWhole(canvas, b, project, object) ||
        !PaintedLast(*project, *object))
        return false;
    RenderBuffer* copy = ScratchLike(b, pristineCopy);
    if (!copy)
        return false;
    std::memcpy(copy->GetPixels(), b->GetPixels(), size_t(b->GetStride()) * size_t(b->GetHeight()));
    return true;
}

// Whether the pristine buffer still shows the drawing but for the prepared
// object, for a buffer like b, and the object is still painted last.
bool PristineHolds(const RenderBuffer& b)
{
    return prepared.pristine && prepared.pristineOthers == GeometryWatch::OthersChanged() &&
           prepared.pristineStructure == GeometryWatch::StructureChanges() && prepared.project && prepared.object &&
           PaintedLast(*prepared.project, *prepared.object) && pristineCopy &&
           pristineCopy->GetStride() == b.GetStride() && pristineCopy->GetHeight() == b.GetHeight();
}

// Whether the records of the prepare's strips were made in b's view, with
// nothing but the prepared object changed since.
bool RecordsHold(const RenderBuffer& b)
{
    const MemoKey now = KeyNow(&b, prepared.project);
    return SameButStructure(prepared.recordsAt, now) && prepared.recordsAt.structureChanges == now.structureChanges;
}

// The records to keep the next strips in: those kept so far, unless they
// no longer hold.
RegionRecords& RecordsFor(const RenderBuffer& b)
{
    if (!RecordsHold(b)) {
        prepared.records = RegionRecords{};
        prepared.recordsAt = KeyNow(&b, prepared.project);
    }
    return prepared.records;
}

// Within area, b becomes the pristine picture with the object painted over
// it: what a full render paints there when the object comes last, at the
// cost of the object rather than of the crowd under it.
void PaintOverPristine(RenderBuffer& b, RenderBuffer& spare, GL_Object& object, const DirtyRect& area)
{
    const size_t stride = size_t(b.GetStride());
    const size_t at = 4 * size_t(area.x1);
    const size_t bytes = 4 * size_t(area.x2 - area.x1);
    for (int32_t y = area.y1; y < area.y2; ++y)
        std::memcpy(spare.GetPixels() + size_t(y) * stride + at, pristineCopy->GetPixels() + size_t(y) * stride + at,
                    bytes);
    spare.CopyView(&b);
    object.Render(&spare);
    for (int32_t y = area.y1; y < area.y2; ++y)
        std::memcpy(b.GetPixels() + size_t(y) * stride + at, spare.GetPixels() + size_t(y) * stride + at, bytes);
    b.AddDirtyRect(area);
}

// A tool's step ended with a full render while its object was prepared
// lazily, and nothing but that object has changed since the canvas showed
// the drawing whole: the full render differs from what the canvas shows
// only where the object was when prepared, where the drags composed, and
// where the object is now. Only that is painted again.
bool RenderToolRedraw(ApplicationData& app, Object* canvas, RenderBuffer* b, GL_Project* project)
{
    GL_Object* object = prepared.object;
    if (!prepared.lazy || !object || prepared.project != project || !IsPreparedFor(app, canvas) ||
        GeometryWatch::Watched() != object || !ShowsWhole(canvas, b, project, object, nullptr, true) ||
        !project->IsInDrawing(object))
        return false;
    RenderBuffer* spare = ScratchLike(b);
    if (!spare)
        return false;
    const DirtyRect now = RegionRenderer::Reach(*object, *b);
    const DirtyRect area = ClippedTo(UnitedPlaces(UnitedPlaces(shown.composed, prepared.startPlace), now), b);
    if (int64_t(area.x2 - area.x1) * (area.y2 - area.y1) * kRegionShareOfBuffer >
        int64_t(b->GetWidth()) * b->GetHeight())
        return false;
    RecordShown(canvas, b, project);
    prepared.startPlace = now;
    if (HasPixels(area)) {
        // The strips painted for the drags hold the crowd's blends: painted
        // from them, the crowd is not painted again.
        if (PristineHolds(*b))
            PaintOverPristine(*b, *spare, *object, area);
        else if (!(RecordsHold(*b) && RegionRenderer::PaintFromRecords(*project, *object, prepared.records, *b,
                                                                         *spare, area, RENDER_BACKGROUND_COLOUR,
                                                                         RENDER_PAGE_COLOUR)))
            RegionRenderer::PaintArea(*project, *b, *spare, area, RENDER_BACKGROUND_COLOUR, RENDER_PAGE_COLOUR,
                                      MemoFor(b, project));
        AskRedraw(canvas, area, false);
    }
    return true;
}

void RenderWithout(Object* canvas, RenderBuffer* b, GL_Project* project, GL_Object* removed)
{
    RenderBuffer* spare = ScratchLike(b);
    if (!removed || !spare || !ShowsWhole(canvas, b, project, nullptr, removed) || removed->GetProject() != project) {
        RenderFull(canvas, b, project, false);
        return;
    }
    const DirtyRect place = RegionRenderer::Reach(*removed, *b);
    RecordShown(canvas, b, project);
    if (place.x1 >= place.x2 || place.y1 >= place.y2)
        return;
    RegionRenderer::PaintWhereShown(*project, *removed, *b, *spare, place, RENDER_BACKGROUND_COLOUR,
                                    RENDER_PAGE_COLOUR, MemoFor(b, project));
    AskRedraw(canvas, place, false);
}

// The object is drawn once into the object buffer as well, so that its
// dirty rectangle names the place where the object is seen now: the first
// drag repaints it there even when nothing else covers that place.
void Prepare(ApplicationData& app, Object* canvas, RenderBuffer* b, GL_Project* project, GL_Object* object)
{
    if (object && prepared.lazy && prepared.continuable && prepared.object == object &&
        prepared.project == project && IsPreparedFor(app, canvas) &&
        ShowsWhole(canvas, b, project, object, nullptr, true))
        return;
    GeometryWatch::Watch(object);
    // An object just added is not shown yet: its places are composed.
    // Whatever the drawing's size: painting the buffers whole costs a full
    // render, and ending the step another, a pause even in a small drawing.
    if (object && ShowsWhole(canvas, b, project, object) && ScratchLike(app.belowBuffer, workScratch)) {
        const bool pristine = KeepPristine(canvas, b, project, object);
        // The canvas shows the drawing as it is: the drags compose only the
        // object's places, and the buffers are painted there as they go.
        app.belowBuffer->CopyView(b);
        app.aboveBuffer->CopyView(b);
        app.objectBuffer->CopyView(b);
        app.objectBuffer->Clear(0x00000000);
        object->Render(app.objectBuffer);
        RecordPrepare(app, canvas, b);
        prepared.startPlace = RegionRenderer::Reach(*object, *b);
        prepared.paintedFor = prepared.startPlace;
        prepared.composed = true;
        prepared.project = project;
        prepared.object = object;
        prepared.lazy = true;
        prepared.continuable = true;
        prepared.pristine = pristine;
        prepared.pristineOthers = GeometryWatch::OthersChanged();
        prepared.pristineStructure = GeometryWatch::StructureChanges();
        return;
    }
    app.belowBuffer->Clear(0xFFFFFFFF);
    app.belowBuffer->CopyView(b);
    app.aboveBuffer->Clear(0x00000000);
    app.aboveBuffer->CopyView(b);
    if (object) {
        PaintDrawing(app.belowBuffer, project, [&](RenderBuffer& view) { project->RenderBelow(&view, object); });
        PaintDrawing(app.aboveBuffer, project, [&](RenderBuffer& view) { project->RenderAbove(&view, object); });
        const DirtyRect shownBefore = app.objectBuffer->GetDirtyRect();
        app.objectBuffer->CopyView(b);
        app.objectBuffer->Clear(0x00000000);
        object->Render(app.objectBuffer);
        app.objectBuffer->AddDirtyRect(shownBefore);
    } else {
        PaintDrawing(app.belowBuffer, project, [project](RenderBuffer& view) { project->DrawContent(&view); });
    }
    RecordPrepare(app, canvas, b);
}

// A source whose dirty rectangle is always empty: CopyFrom from it copies
// nothing and only clips and resets the target's dirty rectangle.
const RenderBuffer& NothingToCopy()
{
    static RenderBuffer* const empty = [] {
        auto* buffer = new RenderBuffer(1, 1);
        buffer->Clear(0);
        return buffer;
    }();
    return *empty;
}

DirtyRect United(const DirtyRect& a, const DirtyRect& b)
{
    return DirtyRect{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

DirtyRect ClippedTo(const DirtyRect& r, const RenderBuffer* b)
{
    return DirtyRect{std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, b->GetWidth()),
                     std::min(r.y2, b->GetHeight())};
}

// Antialiased edges may reach a pixel beyond an object's dirty rectangle.
constexpr int32_t kEdgeMargin = 2;

DirtyRect Grown(const DirtyRect& r, int32_t by)
{
    return DirtyRect{r.x1 - by, r.y1 - by, r.x2 + by, r.y2 + by};
}

// The part of r that every one of the buffers has.
DirtyRect Common(const DirtyRect& r, std::initializer_list<const RenderBuffer*> buffers)
{
    DirtyRect c = r;
    for (const RenderBuffer* b : buffers)
        c = ClippedTo(c, b);
    return c;
}

bool IsEmpty(const DirtyRect& r)
{
    return r.x1 >= r.x2 || r.y1 >= r.y2;
}

uint8_t* PixelAt(RenderBuffer* b, int32_t x, int32_t y)
{
    return b->GetPixels() + size_t(y) * size_t(b->GetStride()) + 4 * size_t(x);
}

// The object drawn anew into the object buffer; answers its old and new
// place together.
DirtyRect RenderObjectAgain(ApplicationData& app, RenderBuffer* b, GL_Object* object, bool wholeClear)
{
    RenderBuffer* ob = app.objectBuffer;
    const DirtyRect oldPlace = ob->GetDirtyRect();
    if (wholeClear) {
        ob->Clear(0x00000000);
    } else {
        // Only the old place holds pixels; the rest is transparent already.
        const DirtyRect clear = Common(Grown(oldPlace, kEdgeMargin), {ob});
        for (int32_t y = clear.y1; y < clear.y2 && !IsEmpty(clear); ++y)
            std::memset(PixelAt(ob, clear.x1, y), 0, 4 * size_t(clear.x2 - clear.x1));
        ob->CopyFrom(&NothingToCopy(), 1);
    }
    ob->CopyView(b);
    object->Render(ob);
    // A fill alone grows no dirty rectangle: the place is what it reaches.
    ob->AddDirtyRect(RegionRenderer::Reach(*object, *ob));
    return United(oldPlace, ob->GetDirtyRect());
}

// The first drag after a prepare lays the whole canvas buffer together: the
// drawing below, the object, the drawing above.
DirtyRect ComposeWhole(ApplicationData& app, RenderBuffer* b, GL_Object* object)
{
    DirtyRect places{32000, 32000, -1, -1};
    if (object)
        places = RenderObjectAgain(app, b, object, true);
    // The below buffer is copied even when nothing was drawn into it, or the
    // object's last picture would stay behind.
    app.belowBuffer->AddDirtyRect(DirtyRect{0, 0, app.belowBuffer->GetWidth(), app.belowBuffer->GetHeight()});
    b->CopyFrom(app.belowBuffer, 0);
    if (object)
        b->Composite(app.objectBuffer);
    b->Composite(app.aboveBuffer);
    const DirtyRect changed = b->CopyFrom(&NothingToCopy(), 1);
    return object ? ClippedTo(Grown(places, kEdgeMargin), b) : changed;
}

// Later drags: outside the object's old and new place the canvas buffer
// holds that composition already (the drawing below and above the object
// does not change while it is dragged), so only that place is laid together
// again, with the same bytes: a move costs the object, not the drawing.
//
// A lazy prepare paints ahead of a drag, so that the next moves find the
// buffers ready. On a side the places have moved out on by d since the
// buffers were last painted, it paints d further, at least kLazyMargin (at
// most kMostAhead); behind, where they came from and the buffers hold
// already, kBehindMargin; all around kFirstMargin when it cannot tell (an
// object just made shows nowhere yet). In a crowd a paint costs every
// object that reaches it, however thin the strip: painting where the drag
// goes, and not a wide frame all around, is what keeps a drag in a lower
// layer of a big drawing within a frame.
constexpr int32_t kLazyMargin = 32;
constexpr int32_t kBehindMargin = 8;
constexpr int32_t kFirstMargin = 16;
constexpr int32_t kMostAhead = 256;

int32_t AheadBy(int32_t moved)
{
    return moved > 0 ? std::min(kMostAhead, std::max(kLazyMargin, moved)) : kBehindMargin;
}

DirtyRect WantedAhead(const DirtyRect& r, const DirtyRect& last)
{
    if (IsEmpty(last))
        return Grown(r, kFirstMargin);
    return DirtyRect{r.x1 - AheadBy(last.x1 - r.x1), r.y1 - AheadBy(last.y1 - r.y1), r.x2 + AheadBy(r.x2 - last.x2),
                     r.y2 + AheadBy(r.y2 - last.y2)};
}

bool Inside(const DirtyRect& r, const DirtyRect& bounds)
{
    return r.x1 >= bounds.x1 && r.y1 >= bounds.y1 && r.x2 <= bounds.x2 && r.y2 <= bounds.y2;
}

// On the page the prepare of an object painted last is the pristine picture
// below it (white, the grid, the drawing: the page is filled white without
// a soft edge) and nothing above it.
void CopyPristineBelow(ApplicationData& app, const DirtyRect& r)
{
    const size_t bytes = 4 * size_t(r.x2 - r.x1);
    for (int32_t y = r.y1; y < r.y2; ++y) {
        std::memcpy(PixelAt(app.belowBuffer, r.x1, y), PixelAt(pristineCopy.get(), r.x1, y), bytes);
        std::memset(PixelAt(app.aboveBuffer, r.x1, y), 0, bytes);
    }
}

// The below and above buffers of a lazy prepare are painted over r too: the
// valid rectangle grows to take in r with a margin, and only the strips it
// gained are painted (a side r does not pass keeps its place, so a drag
// pays for the ground it covers, not for a frame around all of it).
void EnsurePrepared(ApplicationData& app, RenderBuffer* b, const DirtyRect& r)
{
    DirtyRect& valid = prepared.valid;
    const bool none = IsEmpty(valid);
    if (!none && r.x1 >= valid.x1 && r.y1 >= valid.y1 && r.x2 <= valid.x2 && r.y2 <= valid.y2)
        return;
    const DirtyRect wanted = WantedAhead(r, prepared.paintedFor);
    prepared.paintedFor = r;
    const DirtyRect grown = Common(none ? wanted : United(valid, wanted), {b, app.belowBuffer, app.aboveBuffer});
    DirtyRect strips[4] = {grown, {}, {}, {}};
    if (!none) {
        strips[0] = DirtyRect{grown.x1, grown.y1, grown.x2, valid.y1};
        strips[1] = DirtyRect{grown.x1, valid.y2, grown.x2, grown.y2};
        strips[2] = DirtyRect{grown.x1, valid.y1, valid.x1, valid.y2};
        strips[3] = DirtyRect{valid.x2, valid.y1, grown.x2, valid.y2};
    }
    RenderBuffer* spare = ScratchLike(app.belowBuffer, workScratch);
    const bool pristine = PristineHolds(*b);
    const DirtyRect page = PageRect(b, prepared.project);
    for (const DirtyRect& strip : strips) {
        if (IsEmpty(strip))
            continue;
        if (pristine && Inside(strip, page)) {
            CopyPristineBelow(app, strip);
            continue;
        }
        if (!spare)
            continue;
        ReachMemo* memo = MemoFor(b, prepared.project);
        RegionRenderer::PaintBelowAndAbove(*prepared.project, *prepared.object, *app.belowBuffer, *app.aboveBuffer,
                                           *spare, strip, memo, &RecordsFor(*b));
    }
    valid = grown;
}

DirtyRect ComposePlaces(ApplicationData& app, RenderBuffer* b, GL_Object* object)
{
    const DirtyRect places = RenderObjectAgain(app, b, object, false);
    if (prepared.lazy)
        EnsurePrepared(app, b, Common(Grown(places, kEdgeMargin), {b}));
    const DirtyRect r = Common(Grown(places, kEdgeMargin), {b, app.belowBuffer, app.aboveBuffer, app.objectBuffer});
    if (!IsEmpty(r)) {
        const size_t pixels = size_t(r.x2 - r.x1);
        for (int32_t y = r.y1; y < r.y2; ++y) {
            uint8_t* row = PixelAt(b, r.x1, y);
            std::memcpy(row, PixelAt(app.belowBuffer, r.x1, y), 4 * pixels);
            CompositeRowPremultiplied(row, PixelAt(app.objectBuffer, r.x1, y), pixels);
            CompositeRowPremultiplied(row, PixelAt(app.aboveBuffer, r.x1, y), pixels);
        }
    }
    b->CopyFrom(&NothingToCopy(), 1);
    return r;
}

void Drag(ApplicationData& app, Object* canvas, RenderBuffer* b, GL_Project* project, GL_Object* object)
{
    const bool stale = !IsPreparedFor(app, canvas) ||
                       (prepared.lazy && (prepared.object != object || prepared.project != project));
    if (stale)
        Prepare(app, canvas, b, project, object);
    const bool whole = !object || !prepared.composed;
    const DirtyRect changed = whole ? ComposeWhole(app, b, object) : ComposePlaces(app, b, object);
    if (prepared.lazy && !stale)
        shown.composed = United(shown.composed, changed);
    else
        shown = ShownWhole{};
    prepared.composed = true;
    // After a fresh prepare nobody knows what the window showed before.
    AskRedraw(canvas, stale ? PageRect(b, project) : changed, false);
}

} // namespace

IPTR AllocWorkBuffers(ApplicationData& app, Msg msg)
{
    auto* m = reinterpret_cast<MUIP_Application_AllocBuffers*>(msg);
    AllocWorkBuffers(app, static_cast<int32_t>(m->width), static_cast<int32_t>(m->height));
    return 0;
}

IPTR ComposeRender(ApplicationData& app, Msg msg)
{
    auto* m = reinterpret_cast<MUIP_Application_Render*>(msg);
    ComposeRender(app, m->canvas, m->project, m->object, static_cast<int32_t>(m->mode));
    return 0;
}

void AllocWorkBuffers(ApplicationData& app, int32_t width, int32_t height)
{
    FreeWorkBuffers(app);
    for (RenderBuffer** slot : {&app.belowBuffer, &app.aboveBuffer, &app.objectBuffer}) {
        try {
            *slot = new RenderBuffer(width, height);
        } catch (const RenderBuffer::New&) {
            *slot = nullptr;
        } catch (const std::bad_alloc&) {
            *slot = nullptr;
        }
    }
}

void FreeWorkBuffers(ApplicationData& app)
{
    if (prepared.below && prepared.below == app.belowBuffer)
        ForgetPrepare();
    delete app.belowBuffer;
    delete app.aboveBuffer;
    delete app.objectBuffer;
    app.belowBuffer = app.aboveBuffer = app.objectBuffer = nullptr;
}

bool IsPreparedFor(const ApplicationData& app, Object* canvas)
{
    if (!canvas || !app.belowBuffer || prepared.below != app.belowBuffer || prepared.canvas != canvas)
        return false;
    const RenderBuffer* b = CanvasBuffer(canvas);
    return b && prepared.scale == b->GetScale() && prepared.offsetX == b->GetOffsetX() &&
           prepared.offsetY == b->GetOffsetY();
}

void ExpectToolRedraw(Object* canvas)
{
    toolRedraw = canvas;
}

void ComposeRender(ApplicationData& app, Object* canvas, GL_Project* project, GL_Object* object, int32_t mode)
{
    if (!canvas || !project) {
        toolRedraw = nullptr;
        return;
    }
    RenderBuffer* b = CanvasBuffer(canvas);
    const bool afterTool = toolRedraw == canvas;
    toolRedraw = nullptr;
    if (!b)
        return;
    switch (mode) {
    case MUIV_Application_Render_All:
        if (object && object->GetProject() == project && !project->IsInDrawing(object))
            RenderWithout(canvas, b, project, object);
        else if (afterTool && !object && ShowsUnchanged(canvas, b, project))
            break; // A step that changed nothing (a tool put down) leaves the picture as it is.
        else if (!(afterTool && !object && RenderToolRedraw(app, canvas, b, project)))
            RenderFull(canvas, b, project, false);
        break;
    case MUIV_Application_Render_AllRedraw: RenderFull(canvas, b, project, true); break;
    case MUIV_Application_Render_Prepare:
        if (HasWorkBuffers(app))
            Prepare(app, canvas, b, project, object);
        break;
    case MUIV_Application_Render_Drag:
        if (HasWorkBuffers(app))
            Drag(app, canvas, b, project, object);
        else
            RenderFull(canvas, b, project, false);
        break;
    default: break;
    }
}
