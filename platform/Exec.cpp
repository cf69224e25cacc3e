/*
 * Three independent services share this code: a fixed table of libraries, one process-wide signal
 * word, and linked lists whose links live in the nodes. A signal, whether from Signal or from
 * SIGINT, first sets its bits in an atomic word and then writes a byte to a non-blocking pipe.
 * Wait empties the pipe, takes the bits it wants and, if there are none, blocks in the hook or in
 * poll until the pipe turns readable. The pipe is made on first need and stays open from then on.
 */
#include "platform/Exec.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <string>
#include <ctime>
#include <unistd.h>

namespace {

// ------------------------------------------------------------ libraries
// What the program opens before and during start-up.
struct LibraryEntry {
    const char* name;
    Library library;
};

LibraryEntry libraries[] = {
    {"intuition.library", {}},  {"graphics.library", {}}, {"cybergraphics.library", {}},
    {"utility.library", {}},    {"locale.library", {}},   {"keymap.library", {}},
    {"datatypes.library", {}},  {"asl.library", {}},      {"timer.device", {}},
    {"muimaster.library", {}},  {"dos.library", {}},      {"exec.library", {}},
    {"fontconfig.library", {}}, {"freetype.library", {}},
};

// The set is built on first use, so it is ready whatever the order in which other static objects
// are initialised.
std::set<std::string>& MissingLibraries()
{
    static std::set<std::string> missing;
    return missing;
}

// Name and version are filled in on each lookup, which is why the table entries start out empty.
// The open count is left alone and so lasts between lookups.
Library* FindLibrary(const char* name)
{
    for (LibraryEntry& entry : libraries) {
        if (std::strcmp(entry.name, name) == 0) {
            entry.library.lib_Name = entry.name;
            entry.library.lib_Version = PLATFORM_LIBRARY_VERSION;
            return &entry.library;
        }
    }
    return nullptr;
}

// ------------------------------------------------------------ signals
// Lock-free, so that the SIGINT handler may touch them.
std::atomic<ULONG> pendingSignals{0};
std::atomic<ULONG> allocatedSignals{0xffff}; // the lower 16 bits are the system's
// Minus one means that no pipe exists yet.
std::atomic<int> wakeupRead{-1};
std::atomic<int> wakeupWrite{-1};
WaitLoopHook waitLoopHook = nullptr;

// Holds the handling that was in force before ours; meaningful only while breakHandlerInstalled is
// true.
struct sigaction previousSigint;
bool breakHandlerInstalled = false;

Task programTask{"Penumbrix"};

// A failed pipe call leaves both descriptors at -1, so the next call tries again.
void EnsureWakeupPipe()
{
    if (wakeupRead.load() >= 0)
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    for (int fd : fds) {
        // Non-blocking on both ends: the drain loop must stop at an empty pipe, and a signal
        // handler must not hang on a full one.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    wakeupRead.store(fds[0]);
    wakeupWrite.store(fds[1]);
}

// Async-signal-safe: only atomics and write().
void RaiseSignals(ULONG signals)
{
    // The bits go in before the byte, so a waiter woken by the byte finds them.
    pendingSignals.fetch_or(signals);
    const int fd = wakeupWrite.load();
    if (fd >= 0) {
        // The handler may interrupt code that is about to read errno, so write must not change it.
        const int savedErrno = errno;
        const char byte = 1;
        // A full pipe already wakes the waiter; nothing is lost.
        [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
        errno = savedErrno;
    }
}

void DrainWakeupPipe()
{
    const int fd = wakeupRead.load();
    if (fd < 0)
        return;
    char buffer[64];
    // An empty pipe makes read fail and ends the loop. If an interruption ends it early, the byte
    // left over costs one extra round in Wait.
    while (read(fd, buffer, sizeof(buffer)) > 0) {
    }
}

void SleepOnWakeupPipe()
{
    pollfd watch{wakeupRead.load(), POLLIN, 0};
    if (watch.fd < 0) {
        // No pipe could be made: look again now and then instead of spinning.
        timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        return;
    }
    // EINTR simply ends this round; Wait looks at the signals again.
    poll(&watch, 1, -1);
}

void OnSigint(int)
{
    RaiseSignals(SIGBREAKF_CTRL_C);
}

ULONG TakeSignals(ULONG mask)
{
    // Reading and clearing are one atomic step, so a signal raised meanwhile is not lost. With
    // 0x3000 pending and mask 0x1000, this answers 0x1000 and leaves 0x2000.
    const ULONG got = pendingSignals.fetch_and(~mask) & mask;
    return got;
}

} // namespace

// ------------------------------------------------------------ libraries
Library* OpenLibrary(const char* name, ULONG minVersion)
{
    if (!name || MissingLibraries().count(name))
        return nullptr;
    Library* library = FindLibrary(name);
    if (!library || library->lib_Version < minVersion)
        return nullptr;
    // Opens of the same name share one table entry and one count.
    ++library->lib_OpenCnt;
    return library;
}

void CloseLibrary(Library* library)
{
    if (library && library->lib_OpenCnt > 0)
        --library->lib_OpenCnt;
}

void SetLibraryMissing(const char* name, bool missing)
{
    if (missing)
        MissingLibraries().insert(name);
    else
        MissingLibraries().erase(name);
}

void ResetMissingLibraries()
{
    MissingLibraries().clear();
}

// ------------------------------------------------------------ signals
Task* FindTask(const char*)
{
    return &programTask;
}

void Signal(Task*, ULONG signals)
{
    RaiseSignals(signals);
}

ULONG SetSignal(ULONG newSignals, ULONG mask)
{
    ULONG before = pendingSignals.load();
    // A failed exchange reloads before, so the answer is the exact word that was replaced.
    while (!pendingSignals.compare_exchange_weak(before, (before & ~mask) | (newSignals & mask))) {
    }
    return before;
}

ULONG Wait(ULONG mask)
{
    if (mask == 0)
        return 0;
    EnsureWakeupPipe();
    for (;;) {
        // Drain first, then look: a signal set after the look writes a new
        // byte, so the sleep below cannot miss it.
        DrainWakeupPipe();
        if (const ULONG got = TakeSignals(mask))
            return got;
        // The hook's return does not say that a signal came; the next round looks for itself.
        if (waitLoopHook)
            waitLoopHook(mask);
        else
            SleepOnWakeupPipe();
    }
}

// A specific bit is granted only if it is free. The lower 16 start out taken and FreeSignal
// ignores them, so asking for 12 answers -1. A negative wantedBit takes the highest free bit, 31
// first.
BYTE AllocSignal(BYTE wantedBit)
{
    ULONG taken = allocatedSignals.load();
    for (;;) {
        int bit = -1;
        if (wantedBit >= 0) {
            if (wantedBit < 32 && !(taken & (1u << wantedBit)))
                bit = wantedBit;
        } else {
            for (int b = 31; b >= 16 && bit < 0; --b)
                if (!(taken & (1u << b)))
                    bit = b;
        }
        if (bit < 0)
            return -1;
        // On failure taken holds the current word and the choice is made afresh.
        if (allocatedSignals.compare_exchange_weak(taken, taken | (1u << bit))) {
            // Drops a signal still pending from the bit's previous owner.
            pendingSignals.fetch_and(~(1u << bit));
            return BYTE(bit);
        }
    }
}

// The range check lets the -1 of a failed AllocSignal pass without effect.
void FreeSignal(BYTE bit)
{
    if (bit >= 16 && bit < 32)
        allocatedSignals.fetch_and(~(1u << bit));
}

void InstallBreakHandler()
{
    EnsureWakeupPipe();
    if (breakHandlerInstalled)
        return;
    struct sigaction action {};
    action.sa_handler = &OnSigint;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume where the system can restart them; poll still returns with
    // EINTR.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &action, &previousSigint) == 0)
        breakHandlerInstalled = true;
}

void RemoveBreakHandler()
{
    if (!breakHandlerInstalled)
        return;
    sigaction(SIGINT, &previousSigint, nullptr);
    breakHandlerInstalled = false;
}

WaitLoopHook SetWaitLoopHook(WaitLoopHook hook)
{
    WaitLoopHook previous = waitLoopHook;
    waitLoopHook = hook;
    return previous;
}

int SignalWakeupDescriptor()
{
    EnsureWakeupPipe();
    return wakeupRead.load();
}

// ------------------------------------------------------------ named lists
void AddTail(List* list, Node* node)
{
    node->ln_Succ = nullptr;
    node->ln_Pred = list->lh_Tail;
    if (list->lh_Tail)
        list->lh_Tail->ln_Succ = node;
    else
        list->lh_Head = node;
    list->lh_Tail = node;
}

void Remove(List* list, Node* node)
{
    // A null neighbour is taken to mean that node is that end of the list, hence the rule that it
    // must be in this one. Taking A off A, B makes B the head with no predecessor.
    if (node->ln_Pred)
        node->ln_Pred->ln_Succ = node->ln_Succ;
    else
        list->lh_Head = node->ln_Succ;
    if (node->ln_Succ)
        node->ln_Succ->ln_Pred = node->ln_Pred;
    else
        list->lh_Tail = node->ln_Pred;
    node->ln_Succ = nullptr;
    node->ln_Pred = nullptr;
}

Node* RemHead(List* list)
{
    Node* node = list->lh_Head;
    if (node)
        Remove(list, node);
    return node;
}

Node* FindName(List* list, const char* name)
{
    return FindNameAfter(list, nullptr, name);
}

// The search leaves out `after` itself, so passing the last match finds the next node of the same
// name. Nodes without a name are skipped.
Node* FindNameAfter(List* list, Node* after, const char* name)
{
    if (!name)
        return nullptr;
    for (Node* node = after ? after->ln_Succ : list->lh_Head; node; node = node->ln_Succ) {
        if (node->ln_Name && std::strcmp(node->ln_Name, name) == 0)
            return node;
    }
    return nullptr;
}
