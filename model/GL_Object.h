#pragma once

#include <string>

#include "core/BBox.h"
#include "core/LineStyle.h"
#include "model/ObjectTypes.h"
#include "core/Point.h"

class BaseSaver;
class GL_Filler;
class ObjectTool;
class RenderBuffer;
class SnapEngine;
struct SnapCandidate;
struct SnapQuery;
struct Object; // an object of the GUI layer; the model only passes it on

// The root of every drawing object: the project, its layers, the grid, every
// shape, compound objects, paths, construction lines, text and the selection.
// It holds what every object has and declares the one polymorphic interface
// through which the other subsystems work on objects.
class GL_Object {
public:
    static constexpr size_t kMaxNameLength = 299;

    GL_Object();
    GL_Object(const GL_Object& other);
    GL_Object& operator=(const GL_Object&) = delete;

    // Copies and their data.
    virtual GL_Object* Clone();
    virtual void CopyTo(GL_Object* dst);
    virtual ~GL_Object();
    virtual void DeleteFiller();
    virtual int32_t GetKind();
    virtual int32_t GetType();

    // Geometry.
    virtual void SetX1(double v);
    virtual void SetY1(double v);
    virtual void SetX2(double v);
    virtual void SetY2(double v);
    virtual void SetP1(double x, double y);
    virtual void SetP2(double x, double y);
    virtual void MoveCentreTo(double x, double y);
    virtual void UpdateBBox();
    virtual Point GetCentre();
    virtual int32_t NeedsUniformScale(int32_t mode);
    virtual void ResizeX(Point& origin, double factor);
    virtual void ResizeY(Point& origin, double factor);
    virtual void ScaleX(double x0, double f);
    virtual void ScaleY(double y0, double f);
    virtual void Scale(Point& origin, double f);
    virtual void Rotate(double angle);

    // Flags.
    virtual void SetFlags(uint32_t mask);
    virtual int32_t TestFlags(uint32_t mask);
    virtual void ClearFlags(uint32_t mask);

    // Rendering: DrawContent adds the outline to the renderer's path (or
    // renders children); Render fills and strokes it. Render is final.
    virtual void DrawContent(RenderBuffer* rb);
    void Render(RenderBuffer* rb);

    virtual void Save(BaseSaver* saver);

    // Snapping.
    virtual void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current);
    virtual void FilterCatch(SnapCandidate* candidate);

    // Hooks of the tools and panels.
    virtual void DrawHandles(Object* display, RenderBuffer* view);
    virtual ObjectTool* GetEditTool();

    // Style, fill and containers.
    virtual void SetParent(GL_Object* parent);
    virtual LineStyle GetStyle();
    virtual void SetStyle(LineStyle& style);
    virtual GL_Filler* GetFiller(int16_t inherit);
    virtual void SetFiller(GL_Filler* f);
    virtual GL_Object* GetParent();
    virtual GL_Object* GetLayer();
    virtual GL_Object* GetProject();

    // Open figures.
    virtual Point* GetFirstPoint();
    virtual Point* GetLastPoint();
    virtual int32_t Reverse();

    virtual int32_t AlwaysZero();
    virtual void SetCombined(int32_t combined);
    virtual int32_t CanCombine();
    virtual int32_t GetAttributeLock(int16_t inherit);
    virtual int32_t IsNotRoot();
    virtual Object* GetPropertiesGroup();

    // Non-virtual helpers.
    // The name; a path member answers a shared empty text.
    const char* GetName();
    // Keeps at most kMaxNameLength bytes, cut at a UTF-8 character boundary.
    void SetName(const char* text);
    // The catalog text of the type, "" while no text lookup is registered
    // (model/ModelHooks.h).
    const char* GetTypeName();
    int32_t GetTypeCatalogId();
    Point GetP1() const { return {box.x1, box.y1}; }
    Point GetP2() const { return {box.x2, box.y2}; }
    Point GetOuterP1() const;
    Point GetOuterP2() const;
    const BBox& GetBox() const { return box; }
    // The object's own line style, as Render strokes it (no copy).
    const LineStyle& GetLineStyle() const { return style; }
    // A clone with a clone of the filler of its own.
    GL_Object* Duplicate();
    // Makes dst a copy of this object but keeps dst's filler object, with
    // this object's fill settings copied into it; when the filler classes
    // differ (or dst had none) dst gets a clone of this object's filler. A dst
    // that takes its group's fill keeps doing so.
    void CopyWithFiller(GL_Object* dst);
    // Gives dst this object's geometry and fill settings, as CopyWithFiller,
    // but dst keeps what makes it itself: its place (parent), name, style and
    // flags. Restores a member of a group or path from a copy of it.
    void CopyShapeTo(GL_Object* dst);

    // Whether this object is container itself or lies inside it, through
    // its parents. An object taken out of its list keeps its parent, so
    // this still holds for the members of an object just removed.
    bool IsWithin(const GL_Object* container) const;

    // Sets the modified flag of the project this object belongs to, if any:
    // GetProject()->SetModified(1). Only GL_Project keeps the flag.
    void MarkModified();
    virtual void SetModified(int32_t modified) { (void)modified; }
    virtual int32_t IsModified() { return 0; }

    // Told by a child (or a deeper descendant, through the child) that the
    // child's geometry is about to change; the default passes it on to the
    // parent. Lists keep a spatial index of their children for snapping and
    // must not trust it for that child any more.
    virtual void ChildGeometryChanged(GL_Object* child);

protected:
    // The one way to write the box: whoever holds this object hears of the
    // change first. Take the reference once per change, not per field.
    BBox& EditBox()
    {
        NotifyGeometryChange();
        return box;
    }
    void SetBox(const BBox& b) { EditBox() = b; }
    // For changes of geometry that write no box (a shape whose box stays
    // while its outline moves).
    void NotifyGeometryChange()
    {
        if (parent)
            parent->ChildGeometryChanged(this);
    }

private:
    // The box comes first: a snap asks every object of the drawing whether
    // the pointer is near its box, so the box shares its cache line with the
    // object's table pointer, and the large style is kept out of that line.
    // Private, so that no write can bypass EditBox.
    BBox box;

protected:
    LineStyle style;
    GL_Object* parent = nullptr;
    GL_Filler* filler = nullptr;
    std::string name; // at most kMaxNameLength bytes
    uint32_t flags = 0;
};
