#pragma once

// Small stand-ins for the containers of a drawing, so that the object root,
// the lists and the snapping engine can be tested without the real project.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/BaseSaver.h"
#include "model/GL_List.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "model/SnapFilter.h"

namespace coretest {

// A project as far as the root needs one: its type and its modified flag.
class FakeProject : public GL_List {
public:
    int32_t GetType() override { return OBJTYPE_PROJECT; }
    void SetModified(int32_t m) override { modified = m; }
    int32_t IsModified() override { return modified; }
    int32_t modified = 0;
};

class FakeLayer : public GL_List {
public:
    int32_t GetType() override { return OBJTYPE_LAYER; }
    int32_t GetAttributeLock(int16_t) override { return ATTRLOCK_CONTAINER; }
};

// A container answering a fixed attribute lock, as paths do.
class LockingList : public GL_List {
public:
    explicit LockingList(int32_t l) : lock(l) {}
    int32_t GetAttributeLock(int16_t) override { return lock; }
    int32_t lock;
};

inline GL_Object* BoxObject(double x1, double y1, double x2, double y2)
{
    auto* o = new GL_Object();
    o->SetP1(x1, y1);
    o->SetP2(x2, y2);
    return o;
}

inline SnapCandidate Candidate(int32_t kind, double distance, uint32_t flags = 0, int32_t id = 1,
                               GL_Object* owner = nullptr)
{
    SnapCandidate c;
    c.kind = kind;
    c.distance = distance;
    c.flags = flags;
    c.id = id;
    c.owner = owner;
    return c;
}

// An object that offers exactly the candidates a test scripts, whatever the
// pointer position.
class ScriptedShape : public GL_Object {
public:
    void Catch(const SnapQuery*, SnapEngine* engine, SnapCandidate* current) override
    {
        lastCurrent = current;
        for (SnapCandidate c : offers) {
            c.owner = this;
            engine->AddCandidate(&c);
        }
    }
    void Offer(int32_t kind, double x, double y, double distance, int32_t id = 1, uint32_t flags = 0)
    {
        SnapCandidate c = Candidate(kind, distance, flags, id);
        c.x = x;
        c.y = y;
        offers.assign(1, c);
    }
    std::vector<SnapCandidate> offers;
    SnapCandidate* lastCurrent = reinterpret_cast<SnapCandidate*>(1);
};

// A tool that records what the engine hands it and may veto a kind.
class RecordingTool : public SnapFilter {
public:
    void FilterCandidate(SnapCandidate* c) override
    {
        seen.push_back(*c);
        (logTarget ? *logTarget : log).push_back("tool");
        if (c->kind == vetoKind)
            c->kind = 0;
    }
    int32_t ReorderCandidates(SnapCandidate* list, int32_t count) override
    {
        ++reorderCalls;
        sortedFirstKind = count > 0 ? list[0].kind : 0;
        return count;
    }
    std::vector<SnapCandidate> seen;
    std::vector<std::string>* logTarget = nullptr;
    std::vector<std::string> log;
    int32_t vetoKind = -1;
    int reorderCalls = 0;
    int32_t sortedFirstKind = 0;
};

// A container that filters its members' candidates while it owns the catch.
class FilteringOwner : public GL_List {
public:
    explicit FilteringOwner(std::vector<std::string>& l) : log(l) {}
    void FilterCatch(SnapCandidate* c) override
    {
        log.push_back("owner");
        if (c->kind == vetoKind)
            c->kind = 0;
    }
    std::vector<std::string>& log;
    int32_t vetoKind = -1;
};

// Records the order of the writer calls.
class RecordingSaver : public BaseSaver {
public:
    int32_t SetStyle(const LineStyle& s) override
    {
        calls.push_back("style " + std::to_string(static_cast<int>(s.width)));
        return BaseSaver::SetStyle(s);
    }
    int32_t SaveLine(GL_Line*) override
    {
        calls.push_back("line");
        return 1;
    }
    std::vector<std::string> calls;
};

// A plain object that saves itself as a line, to see the list's walk.
class SavingObject : public GL_Object {
public:
    void Save(BaseSaver* saver) override { saver->SaveLine(nullptr); }
};

} // namespace coretest
