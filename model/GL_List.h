#pragma once

#include <list>
#include <vector>

#include "model/GL_Object.h"
#include "model/SnapIndex.h"

// An ordered sequence of child objects, drawn first to last. Every container
// of the model derives from it. A list links its children and sets their
// parent, but never deletes them.
class GL_List : public GL_Object {
public:
    using Children = std::list<GL_Object*>;

    GL_List() = default;
    GL_List(const GL_List& other) = default;
    ~GL_List() override;

    void DeleteFiller() override;
    int32_t GetKind() override;
    int32_t GetType() override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    // Asks the children in order. A long list asks only those near the
    // pointer (model/SnapIndex.h): the others would offer nothing, so the
    // engine is handed the very same candidates in the same order.
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    // Makes the snapping index now, if the list is big enough to have one
    // (the next snap would make it otherwise).
    void PrepareSnapIndex();
    void ChildGeometryChanged(GL_Object* child) override;

    virtual void RemoveAll();
    virtual void Add(GL_Object* child);
    virtual void AddFront(GL_Object* child);
    virtual void Remove(GL_Object* obj);
    virtual void InsertBefore(GL_Object* obj, GL_Object* before);
    virtual int32_t Contains(GL_Object* obj, int32_t recursive);
    virtual GL_Object* GetChild(int32_t index);
    virtual int32_t RenderBelow(RenderBuffer* rb, GL_Object* stop);
    virtual int32_t RenderAbove(RenderBuffer* rb, GL_Object* obj);
    virtual int32_t IsEmpty();

    GL_Object* GetNextChild(GL_Object* child);
    GL_Object* GetPreviousChild(GL_Object* child);

    // Read-only access for walks of derived classes and of other subsystems.
    const Children& GetChildren() const { return children; }
    size_t Count() const { return children.size(); }

protected:
    // Every change of children must call this: the snapping walk keeps a
    // contiguous copy of them and an index over them, and whoever holds
    // this list hears that its extent may have changed.
    void ChildrenChanged()
    {
        ForgetChildren();
        NotifyGeometryChange();
    }

    Children children;

    // False only when the snapping index knows that child is none of the
    // children (SnapIndex::MayHold).
    bool IndexMayHold(const GL_Object* child) const { return snapIndex.MayHold(child); }

private:
    // The children as one array, made again after a change. A snap visits
    // every object of the drawing on every mouse move; walking list nodes
    // costs a cache miss per object once a drawing no longer fits the cache,
    // while an array lets the processor fetch the objects ahead.
    const std::vector<GL_Object*>& ChildArray();
    void ForgetChildren()
    {
        childCopy.valid = false;
        snapIndex.Invalidate();
    }
    void RemoveChild(GL_Object* obj);
    void CatchAll(const std::vector<GL_Object*>& all, const SnapQuery* query, SnapEngine* engine,
                  SnapCandidate* current);
    // Children that are asked whatever the index says: the one holding the
    // current catch and the one holding the engine's catch owner.
    size_t CatchHolders(SnapEngine* engine, SnapCandidate* current, uint32_t (&positions)[2]);

    // The children as one array, with the list node of each (for taking it
    // out). A copy of a list starts without them: the nodes are the other
    // list's.
    struct ChildCopy {
        std::vector<GL_Object*> array;
        std::vector<Children::iterator> nodes;
        bool valid = false;
        ChildCopy() = default;
        ChildCopy(const ChildCopy&) {}
        ChildCopy& operator=(const ChildCopy&)
        {
            valid = false;
            return *this;
        }
    };
    ChildCopy childCopy;
    SnapIndex snapIndex;
};
