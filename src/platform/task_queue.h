// Worker threads that run queued tasks while the caller goes on: the kit
// decodes pictures and sounds on them during the game's set-up, and waits for
// a result only where it is first needed.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

struct TaskQueue {
    TaskQueue() = default;
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;
    // A queue still running at exit (the program left by an exception, say,
    // before the kit ended) ends its workers rather than abandon them.
    ~TaskQueue();
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    std::vector<std::thread> workers;
    bool stopping = false;
    void (*workerEnd)() = nullptr;
};

// Starts the workers; with one, the tasks run strictly in the order queued.
// Where the system will not start as many threads (short of memory), it goes
// on with those it started, and with none the tasks run as they are queued.
// Each worker calls workerEnd, if given, as it ends (to free what libraries
// keep per thread).
void startTaskQueue(TaskQueue& queue, int workerCount, void (*workerEnd)() = nullptr);
// Drops the tasks no worker has started: whoever drops them has no use left
// for them. A dropped task's future is ready at once, with no result (see
// resultOf), so nothing waits on it for ever. The workers stay.
void dropQueuedTasks(TaskQueue& queue);
// Drops the tasks no worker has started, waits for those running, then ends
// the workers. Tasks are queued, dropped and stopped from one thread.
void stopTaskQueue(TaskQueue& queue);

// Queues f; its result arrives through the future. Without workers (the
// queue not started) f runs at once.
template <typename F>
auto queueTask(TaskQueue& queue, F f) -> std::future<decltype(f())> {
    auto task = std::make_shared<std::packaged_task<decltype(f())()>>(std::move(f));
    auto result = task->get_future();
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        if (!queue.workers.empty()) {
            queue.tasks.emplace_back([task] { (*task)(); });
            task.reset();
        }
    }
    if (task) {
        (*task)();
    } else {
        queue.wake.notify_one();
    }
    return result;
}

// A task's result, waiting for it; none when the queue was stopped before
// the task started. An exception the task threw comes out here.
template <typename T>
std::optional<T> resultOf(std::future<T>& result) {
    try {
        return result.get();
    } catch (const std::future_error& e) {
        if (e.code() != std::future_errc::broken_promise) throw;
        return std::nullopt;
    }
}
