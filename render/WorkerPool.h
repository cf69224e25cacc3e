#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

// Threads kept for the life of the program, for work split into numbered
// pieces: starting a thread costs tens of microseconds, and a region of the
// canvas is painted on a dozen threads several times per edit.
//
// The calling thread does piece 0 and then any piece no worker has taken;
// a piece that itself splits its work into pieces does the same, so pieces
// may wait on pieces without all the workers waiting at once.
class WorkerPool {
public:
    // The one pool, started at the first use with a worker per core but one.
    static WorkerPool& Shared();

    // Runs work(0) .. work(count - 1), each once, and returns when all have
    // ended; failures[i] holds what work(i) threw, if anything.
    void Run(int32_t count, const std::function<void(int32_t)>& work, std::vector<std::exception_ptr>& failures);

private:
    struct Job {
        const std::function<void(int32_t)>* work;
        std::vector<std::exception_ptr>* failures;
        int32_t count;
        // The next piece to hand out, and the pieces not yet ended.
        int32_t next;
        int32_t unfinished;
    };

    explicit WorkerPool(unsigned workers);
    void Serve();
    // Under the lock: the next piece of the job (a job whose last piece is
    // taken leaves the queue), or of the first job waiting (false when none).
    int32_t TakePiece(Job& job);
    bool Take(Job*& job, int32_t& index);
    // Runs a piece taken and marks it ended.
    void Do(Job& job, int32_t index);

    std::mutex mutex;
    std::condition_variable jobsWaiting;
    std::condition_variable pieceEnded;
    std::deque<Job*> jobs;
};
