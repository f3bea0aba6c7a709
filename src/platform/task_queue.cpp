#include "platform/task_queue.h"

#include <exception>

namespace {

void work(TaskQueue& queue) {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(queue.mutex);
            queue.wake.wait(lock, [&] { return queue.stopping || !queue.tasks.empty(); });
            if (queue.tasks.empty()) break;  // stopping, and nothing left
            task = std::move(queue.tasks.front());
            queue.tasks.pop_front();
        }
        task();
    }
    if (queue.workerEnd) queue.workerEnd();
}

}  // namespace

void startTaskQueue(TaskQueue& queue, int workerCount, void (*workerEnd)()) {
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (!queue.workers.empty()) return;
    queue.stopping = false;
    queue.workerEnd = workerEnd;
    try {
        for (int i = 0; i < workerCount; ++i) queue.workers.emplace_back(work, std::ref(queue));
    } catch (const std::exception&) {
        // No thread or no memory for one: the workers started so far will do.
    }
}

TaskQueue::~TaskQueue() { stopTaskQueue(*this); }

void dropQueuedTasks(TaskQueue& queue) {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        dropped.swap(queue.tasks);
    }
    // Destroying a task that never ran readies its future, empty; its data
    // (a whole file's bytes) is let go outside the lock.
}

// Nothing is queued between the drop and the stop: the one thread that
// queues is here.
void stopTaskQueue(TaskQueue& queue) {
    dropQueuedTasks(queue);
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.stopping = true;
        workers.swap(queue.workers);
    }
    queue.wake.notify_all();
    for (std::thread& t : workers) t.join();
}
