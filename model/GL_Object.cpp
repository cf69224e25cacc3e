#include "model/GL_Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "model/BaseSaver.h"
#include "model/GL_Filler.h"
#include "model/GL_ParentFiller.h"
#include "model/Geometry.h"
#include "model/GeometryWatch.h"
#include "model/ModelHooks.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

namespace {

// A style that strokes elsewhere (anything but the colour differs) on an
// object that some list holds is told: what remembers where objects paint
// forgets it. An object on its own (being made) is nobody's yet.
void WriteStyle(LineStyle& target, const LineStyle& source, bool held)
{
    LineStyle before = target;
    before.color = source.color;
    if (held && std::memcmp(&before, &source, sizeof(LineStyle)) != 0)
        GeometryWatch::StyleChanged();
    target = source;
}

} // namespace

GL_Object::GL_Object() = default;

// Copies share the source's filler and parent until Duplicate gives them
// their own filler; a copy is in no container even though its parent names
// the source's.
GL_Object::GL_Object(const GL_Object& other)
    : box(other.box), style(other.style), parent(other.parent), filler(other.filler), name(other.name),
      flags(other.flags)
{
}

GL_Object* GL_Object::Clone()
{
    return new GL_Object(*this);
}

void GL_Object::CopyTo(GL_Object* dst)
{
    if (!dst || dst == this)
        return;
    WriteStyle(dst->style, style, dst->parent != nullptr || parent != nullptr);
    dst->SetBox(box);
    dst->parent = parent;
    dst->filler = filler;
    dst->name = name;
    dst->flags = flags;
}

// The filler is not deleted here: the canvas deletes the fillers of a
// drawing (DeleteFiller over the tree) before it deletes the project, and
// clones share fillers with their source.
GL_Object::~GL_Object() = default;

void GL_Object::DeleteFiller()
{
    if (filler != &sharedParentFiller)
        delete filler;
    filler = nullptr;
}

int32_t GL_Object::GetKind()
{
    return OBJKIND_SINGLE;
}

int32_t GL_Object::GetType()
{
    return OBJTYPE_NONE;
}

void GL_Object::SetX1(double v)
{
    EditBox().x1 = v;
}

void GL_Object::SetY1(double v)
{
    EditBox().y1 = v;
}

void GL_Object::SetX2(double v)
{
    EditBox().x2 = v;
}

void GL_Object::SetY2(double v)
{
    EditBox().y2 = v;
}

void GL_Object::SetP1(double x, double y)
{
    BBox& b = EditBox();
    b.x1 = x;
    b.y1 = y;
}

void GL_Object::SetP2(double x, double y)
{
    BBox& b = EditBox();
    b.x2 = x;
    b.y2 = y;
}

void GL_Object::MoveCentreTo(double x, double y)
{
    BBox& b = EditBox();
    double halfWidth = (b.x2 - b.x1) / 2.0;
    double halfHeight = (b.y2 - b.y1) / 2.0;
    b.x1 = x - halfWidth;
    b.x2 = x + halfWidth;
    b.y1 = y - halfHeight;
    b.y2 = y + halfHeight;
}

// Every shape ends a change of its geometry here or in its own override, so
// the box is written (and its holder told) even when the box stays the same.
void GL_Object::UpdateBBox()
{
    BBox& b = EditBox();
    if (b.x1 > b.x2)
        std::swap(b.x1, b.x2);
    if (b.y1 > b.y2)
        std::swap(b.y1, b.y2);
}

Point GL_Object::GetCentre()
{
    return {(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
}

int32_t GL_Object::NeedsUniformScale(int32_t mode)
{
    (void)mode;
    return 0;
}

void GL_Object::ResizeX(Point& origin, double factor)
{
    if (NeedsUniformScale(RESIZE_AXES))
        Scale(origin, factor);
    else
        ScaleX(origin.x, factor);
}

void GL_Object::ResizeY(Point& origin, double factor)
{
    if (NeedsUniformScale(RESIZE_AXES))
        Scale(origin, factor);
    else
        ScaleY(origin.y, factor);
}

void GL_Object::ScaleX(double x0, double f)
{
    double y1 = box.y1;
    double y2 = box.y2;
    double x2 = box.x2;
    SetP1((box.x1 - x0) * f + x0, y1);
    SetP2((x2 - x0) * f + x0, y2);
    MarkModified();
    UpdateBBox();
}

void GL_Object::ScaleY(double y0, double f)
{
    double x1 = box.x1;
    double x2 = box.x2;
    double y2 = box.y2;
    SetP1(x1, (box.y1 - y0) * f + y0);
    SetP2(x2, (y2 - y0) * f + y0);
    MarkModified();
    UpdateBBox();
}

void GL_Object::Scale(Point& origin, double f)
{
    // Read both corners first: a shape's SetP1 may move its whole box.
    BBox b = box;
    Point o = origin;
    SetP1((b.x1 - o.x) * f + o.x, (b.y1 - o.y) * f + o.y);
    SetP2((b.x2 - o.x) * f + o.x, (b.y2 - o.y) * f + o.y);
    MarkModified();
    UpdateBBox();
}

void GL_Object::Rotate(double angle)
{
    MarkModified();
    if (filler)
        filler->Rotate(angle);
}

void GL_Object::SetFlags(uint32_t mask)
{
    flags |= mask;
}

int32_t GL_Object::TestFlags(uint32_t mask)
{
    return (flags & mask) ? 1 : 0;
}

void GL_Object::ClearFlags(uint32_t mask)
{
    flags &= ~mask;
}

void GL_Object::DrawContent(RenderBuffer* rb)
{
    (void)rb;
}

void GL_Object::Render(RenderBuffer* rb)
{
    if (!rb)
        return;
    DrawContent(rb);
    if (GL_Filler* f = GetFiller(1))
        f->Fill(rb);
    LineStyle s = style;
    rb->Stroke(&s);
}

void GL_Object::Save(BaseSaver* saver)
{
    (void)saver;
}

void GL_Object::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    (void)current;
    if (!query || !engine)
        return;
    const Point pointer{query->x, query->y};
    const double radius = engine->GetRadius();
    const double mx = (box.x1 + box.x2) / 2.0;
    const double my = (box.y1 + box.y2) / 2.0;
    // The nine handles stand on three columns and three rows. A handle a
    // radius off in x or y alone is out of reach: a column or row that far
    // rules out its three handles at once, with no square root, and most
    // objects of a drawing have all their columns or all their rows that
    // far. The offsets are worked out as the distance works them out, and
    // the cut lies above the rounding of the distance, so no handle within
    // the radius is skipped.
    const double cut = radius * (1.0 + 1e-12);
    const double columns[3] = {box.x1, box.x2, mx};
    const double rows[3] = {box.y1, box.y2, my};
    bool columnNear[3], rowNear[3];
    bool anyColumn = false, anyRow = false;
    for (int i = 0; i < 3; ++i) {
        columnNear[i] = std::fabs(columns[i] - pointer.x) < cut;
        rowNear[i] = std::fabs(rows[i] - pointer.y) < cut;
        anyColumn |= columnNear[i];
        anyRow |= rowNear[i];
    }
    if (!anyColumn || !anyRow)
        return;
    // Column and row of each handle (0: x1 or y1, 1: x2 or y2, 2: middle),
    // in the order they are offered.
    static const struct {
        uint8_t column;
        uint8_t row;
        int32_t id;
    } handles[9] = {
        {0, 0, HANDLE_TOP_LEFT},    {1, 0, HANDLE_TOP_RIGHT}, {1, 1, HANDLE_BOTTOM_RIGHT},
        {0, 1, HANDLE_BOTTOM_LEFT}, {0, 2, HANDLE_MID_LEFT},  {1, 2, HANDLE_MID_RIGHT},
        {2, 1, HANDLE_BOTTOM_MID},  {2, 0, HANDLE_TOP_MID},   {2, 2, HANDLE_MID},
    };
    for (const auto& h : handles) {
        if (!columnNear[h.column] || !rowNear[h.row])
            continue;
        const Point at{columns[h.column], rows[h.row]};
        double d = PointDistanceWithin(pointer, at, radius);
        if (d < 0.0)
            continue;
        engine->Offer(this, SNAPKIND_HANDLE, h.id, at, d);
    }
}

void GL_Object::FilterCatch(SnapCandidate* candidate)
{
    (void)candidate;
}

void GL_Object::DrawHandles(Object* display, RenderBuffer* view)
{
    (void)display;
    (void)view;
}

ObjectTool* GL_Object::GetEditTool()
{
    return LookupEditTool(EDITOR_PLAIN, this);
}

void GL_Object::SetParent(GL_Object* p)
{
    parent = p;
}

void GL_Object::ChildGeometryChanged(GL_Object* child)
{
    (void)child;
    NotifyGeometryChange();
}

LineStyle GL_Object::GetStyle()
{
    return style;
}

void GL_Object::SetStyle(LineStyle& s)
{
    WriteStyle(style, s, parent != nullptr);
}

GL_Filler* GL_Object::GetFiller(int16_t inherit)
{
    if (filler)
        return filler;
    if (inherit && parent)
        return parent->GetFiller(inherit);
    return nullptr;
}

void GL_Object::SetFiller(GL_Filler* f)
{
    GL_Filler* old = filler;
    filler = f;
    if (old != f && old != &sharedParentFiller)
        delete old;
}

GL_Object* GL_Object::GetParent()
{
    return parent;
}

GL_Object* GL_Object::GetLayer()
{
    if (!parent)
        return nullptr;
    if (parent->GetType() == OBJTYPE_LAYER)
        return parent;
    return parent->GetLayer();
}

// A bounded climb: parent chains are short, and a cycle must not hang.
bool GL_Object::IsWithin(const GL_Object* container) const
{
    const GL_Object* o = this;
    for (int hops = 0; o && hops < 256; ++hops, o = o->parent) {
        if (o == container)
            return true;
    }
    return false;
}

GL_Object* GL_Object::GetProject()
{
    if (!parent)
        return GetType() == OBJTYPE_PROJECT ? this : nullptr;
    if (parent->GetType() == OBJTYPE_PROJECT)
        return parent;
    return parent->GetProject();
}

Point* GL_Object::GetFirstPoint()
{
    return nullptr;
}

Point* GL_Object::GetLastPoint()
{
    return nullptr;
}

int32_t GL_Object::Reverse()
{
    MarkModified();
    return 0;
}

int32_t GL_Object::AlwaysZero()
{
    return 0;
}

void GL_Object::SetCombined(int32_t combined)
{
    (void)combined;
}

int32_t GL_Object::CanCombine()
{
    return 0;
}

int32_t GL_Object::GetAttributeLock(int16_t inherit)
{
    if (!inherit || parent == GetLayer())
        return ATTRLOCK_NONE;
    int32_t lock = parent->GetAttributeLock(1);
    return (lock & 0x4) ? ATTRLOCK_CONTAINER : lock;
}

int32_t GL_Object::IsNotRoot()
{
    return 1;
}

Object* GL_Object::GetPropertiesGroup()
{
    return nullptr;
}

const char* GL_Object::GetName()
{
    static const char emptyName[] = "";
    if (TestFlags(OBJFLAG_PATHMEMBER))
        return emptyName;
    return name.c_str();
}

// Cuts at most kMaxNameLength bytes, backing off so that no UTF-8 character
// is split: continuation bytes look like 10xxxxxx.
static size_t Utf8CutLength(const char* text, size_t maxBytes)
{
    size_t length = 0;
    while (length < maxBytes && text[length])
        ++length;
    if (length < maxBytes || !text[length])
        return length;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

void GL_Object::SetName(const char* text)
{
    if (!text) {
        name.clear();
        return;
    }
    name.assign(text, Utf8CutLength(text, kMaxNameLength));
}

// Catalog ids of the type names; every other type is "Unknown type".
static int32_t TypeNameCatalogId(int32_t type)
{
    switch (type) {
    case OBJTYPE_PROJECT: return 16;
    case OBJTYPE_LAYER: return 17;
    case OBJTYPE_NET: return 18;
    case OBJTYPE_COMPOUND: return 19;
    case OBJTYPE_PATH: return 20;
    case OBJTYPE_RECTANGLE: return 21;
    case OBJTYPE_CIRCLE: return 22;
    case OBJTYPE_ELLIPSE: return 27;
    case OBJTYPE_ARC: return 28;
    case OBJTYPE_POLYGON: return 23;
    case OBJTYPE_REGPOLY: return 24;
    case OBJTYPE_BEZIER: return 25;
    case OBJTYPE_SPLINE: return 26;
    case OBJTYPE_LINE: return 29;
    case OBJTYPE_CONSTRUCTION: return 30;
    default: return 15;
    }
}

int32_t GL_Object::GetTypeCatalogId()
{
    return TypeNameCatalogId(GetType());
}

const char* GL_Object::GetTypeName()
{
    return LookupText(GetTypeCatalogId());
}

Point GL_Object::GetOuterP1() const
{
    double half = style.width / 2.0;
    return {box.x1 - half, box.y1 - half};
}

Point GL_Object::GetOuterP2() const
{
    double half = style.width / 2.0;
    return {box.x2 + half, box.y2 + half};
}

GL_Object* GL_Object::Duplicate()
{
    GL_Object* copy = Clone();
    if (filler)
        copy->filler = filler->Clone();
    return copy;
}

// The destination keeps its own filler object when it can hold the source's
// settings (same filler class); when the classes differ it gets a clone
// instead and its old filler is deleted, since copying settings across
// filler classes could not carry them over whole.
void GL_Object::CopyWithFiller(GL_Object* dst)
{
    if (!dst || dst == this)
        return;
    GL_Filler* kept = dst->filler;
    CopyTo(dst);
    dst->filler = kept;
    if (!filler) {
        dst->SetFiller(nullptr);
    } else if (kept == &sharedParentFiller && filler->GetType() == FILLTYPE_PARENT) {
        // A member filled by its group: a copy holds a clone of the shared
        // filler, which carries nothing of its own to give back.
    } else if (kept && kept != &sharedParentFiller && kept != filler && kept->GetType() == filler->GetType()) {
        filler->CopyTo(kept);
    } else if (kept != filler) {
        dst->SetFiller(filler->Clone());
    }
}

void GL_Object::CopyShapeTo(GL_Object* dst)
{
    if (!dst || dst == this)
        return;
    const LineStyle keptStyle = dst->style;
    GL_Object* keptParent = dst->parent;
    std::string keptName = dst->name;
    const uint32_t keptFlags = dst->flags;
    CopyWithFiller(dst);
    dst->style = keptStyle;
    dst->parent = keptParent;
    dst->name = std::move(keptName);
    dst->flags = keptFlags;
    // The copy's own setters told the copy's parent; the holder is told here.
    dst->NotifyGeometryChange();
}

// Some changes of geometry write no box (an arc without a direction keeps
// its box while its outline moves); every one of them marks the drawing
// modified, so the holder hears of those too.
void GL_Object::MarkModified()
{
    NotifyGeometryChange();
    if (GL_Object* project = GetProject())
        project->SetModified(1);
}
