// Libraries, signals and named lists: the few services of the system core
// the program relies on.
//
// Signals: one task (the program) with a 32-bit signal word. Wait blocks
// until one of the awaited signals is set. SIGINT (Ctrl-C in the terminal)
// sets SIGBREAKF_CTRL_C once InstallBreakHandler has run. While Wait blocks
// it lets the GUI backend run its own loop through the wait-loop hook;
// without a hook it sleeps on a wake-up pipe. Nothing busy-waits.
#pragma once

#include "platform/Intuition.h"

// ---------------------------------------------------------------- libraries
struct Library {
    const char* lib_Name;
    UWORD lib_Version;
    UWORD lib_Revision;
    LONG lib_OpenCnt;
};

// Version every stand-in library reports.
constexpr UWORD PLATFORM_LIBRARY_VERSION = 50;

// The named library when it is one the platform provides and its version is
// at least minVersion (0: any); null otherwise. Every open counts and needs
// its CloseLibrary.
Library* OpenLibrary(const char* name, ULONG minVersion);
// Null is allowed.
void CloseLibrary(Library* library);

// Test hook for the start-up failure path: while set, opening `name` fails.
void SetLibraryMissing(const char* name, bool missing);
// Every library available again.
void ResetMissingLibraries();

// ---------------------------------------------------------------- signals
enum : ULONG {
    SIGBREAKB_CTRL_C = 12,
    SIGBREAKF_CTRL_C = 1u << 12,
    SIGBREAKF_CTRL_D = 1u << 13,
    SIGBREAKF_CTRL_E = 1u << 14,
    SIGBREAKF_CTRL_F = 1u << 15,
};

struct Task {
    const char* tc_Name;
};

// The program's one task (name is ignored: there is no other).
Task* FindTask(const char* name);

// Sets signals of the task and wakes a Wait that waits for any of them.
// Safe to call from a signal handler.
void Signal(Task* task, ULONG signals);
// Sets the bits of mask to those of newSignals; answers the signals before
// the change. SetSignal(0, 0) reads them without change.
ULONG SetSignal(ULONG newSignals, ULONG mask);
// Blocks until one of mask's signals is set; answers those that are set and
// clears them. Other signals stay pending. Answers 0 at once for an empty mask.
ULONG Wait(ULONG mask);

// A free signal bit for the caller (16 ... 31; the lower ones are the
// system's), or -1 when none is left. wantedBit -1 takes any.
BYTE AllocSignal(BYTE wantedBit);
void FreeSignal(BYTE bit);

// SIGINT sets SIGBREAKF_CTRL_C instead of ending the program. Idempotent.
void InstallBreakHandler();
// The default SIGINT behaviour again.
void RemoveBreakHandler();

// The GUI backend's loop while Wait blocks: runs one blocking round of its
// event loop and returns; it must wake up when the wake-up descriptor turns
// readable (add it as a watch of the loop), so that a signal set from
// anywhere ends the round. Wait calls it again until an awaited signal is
// there. Null: Wait sleeps on the descriptor alone.
using WaitLoopHook = void (*)(ULONG awaitedSignals);
// Returns the previous hook.
WaitLoopHook SetWaitLoopHook(WaitLoopHook hook);
// Readable whenever a signal was set since the last Wait returned; Wait
// drains it.
int SignalWakeupDescriptor();

// ---------------------------------------------------------------- named lists
// A doubly linked list, ends marked by null: a list of all zero bytes is a
// valid empty list (zeroed instance data needs no setting up). Nodes are not
// owned; the name is not copied and must outlive the node.
struct Node {
    Node* ln_Succ;
    Node* ln_Pred;
    UBYTE ln_Type;
    BYTE ln_Pri;
    char* ln_Name;
};

struct List {
    Node* lh_Head;
    Node* lh_Tail;
    UBYTE lh_Type;
};

inline List MakeEmptyList() { return List{nullptr, nullptr, 0}; }
inline bool IsListEmpty(const List* list) { return list->lh_Head == nullptr; }
void AddTail(List* list, Node* node);
// node must be in list.
void Remove(List* list, Node* node);
// The first node taken off the list; null when it is empty.
Node* RemHead(List* list);
// The first node whose name equals name exactly (case counts); null when
// there is none or name is null.
Node* FindName(List* list, const char* name);
// The same search, starting after the node `after` (null: from the head).
Node* FindNameAfter(List* list, Node* after, const char* name);
