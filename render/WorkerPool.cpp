/*
 * Spreads numbered pieces over detached threads and the calling thread. Run queues a pointer to a
 * Job on its own stack, workers take pieces from the front job and Do counts them down, so Run
 * must not return before unfinished is 0. The work itself runs outside the mutex.
 */
#include "render/WorkerPool.h"

#include <algorithm>
#include <system_error>
#include <thread>

WorkerPool& WorkerPool::Shared()
{
    // Never destroyed: the workers wait for work until the program ends.
    static WorkerPool* pool = new WorkerPool(std::max(1u, std::thread::hardware_concurrency()) - 1);
    return *pool;
}

WorkerPool::WorkerPool(unsigned workers)
{
    for (unsigned i = 0; i < workers; ++i) {
        try {
            std::thread(&WorkerPool::Serve, this).detach();
        } catch (const std::system_error&) {
            // No more threads to be had: the callers do the rest.
            break;
        }
    }
}

int32_t WorkerPool::TakePiece(Job& job)
{
    const int32_t index = job.next++;
    // With its last piece handed out the job leaves the queue, so a queued job has a piece left,
    // which Take relies on.
    if (job.next == job.count) jobs.erase(std::find(jobs.begin(), jobs.end(), &job));
    return index;
}

bool WorkerPool::Take(Job*& job, int32_t& index)
{
    if (jobs.empty()) return false;
    job = jobs.front();
    index = TakePiece(*job);
    return true;
}

void WorkerPool::Do(Job& job, int32_t index)
{
    try {
        (*job.work)(index);
    } catch (...) {
        (*job.failures)[size_t(index)] = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    // Once the lock is released at 0, Run may return and the job be gone, so nothing may touch it
    // afterwards.
    if (--job.unfinished == 0) pieceEnded.notify_all();
}

void WorkerPool::Serve()
{
    for (;;) {
        Job* job = nullptr;
        int32_t index = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            jobsWaiting.wait(lock, [&] { return Take(job, index); });
        }
        Do(*job, index);
    }
}

// failures must already hold count entries, as Do stores by index.
void WorkerPool::Run(int32_t count, const std::function<void(int32_t)>& work,
                     std::vector<std::exception_ptr>& failures)
{
    if (count <= 0) return;
    // next starts at 1, as piece 0 is the caller's.
    Job job{&work, &failures, count, 1, count};
    if (count > 1) {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(&job);
        jobsWaiting.notify_all();
    }
    Do(job, 0);
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        if (job.next < job.count) {
            // A piece of this job no worker has taken yet.
            const int32_t index = TakePiece(job);
            lock.unlock();
            Do(job, index);
            continue;
        }
        pieceEnded.wait(lock, [&] { return job.unfinished == 0; });
        return;
    }
}
