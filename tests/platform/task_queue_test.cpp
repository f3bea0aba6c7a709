// The kit's worker threads: one worker keeps the order of its tasks (the
// silent sound output opens before any sound decodes on it), and stopping
// waits only for the tasks running: the rest are dropped, their futures
// ready and empty.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/task_queue.h"

namespace {

TEST(TaskQueue, OneWorkerRunsTasksInOrder) {
    TaskQueue queue;
    startTaskQueue(queue, 1);
    std::vector<int> order;
    std::vector<std::future<int>> results;
    for (int i = 0; i < 200; ++i) results.push_back(queueTask(queue, [i, &order] {
        order.push_back(i);
        return i * i;
    }));
    for (int i = 0; i < 200; ++i) EXPECT_EQ(results[i].get(), i * i);
    stopTaskQueue(queue);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
    // Without workers a task runs at once, on the caller.
    EXPECT_EQ(queueTask(queue, [] { return 7; }).get(), 7);
}

TEST(TaskQueue, SeveralWorkersRunEveryTask) {
    TaskQueue queue;
    startTaskQueue(queue, 4);
    std::vector<std::future<int>> results;
    for (int i = 0; i < 100; ++i) results.push_back(queueTask(queue, [i] { return i + 1; }));
    long sum = 0;
    for (auto& r : results) sum += r.get();
    EXPECT_EQ(sum, 5050);
    stopTaskQueue(queue);
}

// Every worker is busy with a task that lasts until the queue is told to
// stop; 50 more wait behind them. Stopping finishes the busy ones and drops
// the rest: their futures are ready, without a result, and none of them ran.
// Dropping them first readies their futures at once and leaves the workers
// running. A queue started again runs what it is given.
TEST(TaskQueue, StopWaitsForTheRunningTasksAndDropsTheRest) {
    struct Case {
        const char* name;
        int workers;
        bool droppedFirst;  // the waiting tasks dropped before the stop, the workers left running
    } cases[] = {{"one worker", 1, false}, {"four workers", 4, false}, {"four workers, dropped first", 4, true}};
    for (const Case& c : cases) {
        TaskQueue queue;
        startTaskQueue(queue, c.workers);
        ASSERT_EQ(static_cast<int>(queue.workers.size()), c.workers) << c.name;
        std::mutex startedMutex;
        std::condition_variable startedWake;
        int started = 0;
        auto untilStopped = [&queue, &startedMutex, &startedWake, &started](int value) {
            {
                std::lock_guard<std::mutex> lock(startedMutex);
                ++started;
            }
            startedWake.notify_all();
            // Looked at, not waited for on the queue's own wake-up, which is
            // the workers' to take.
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(queue.mutex);
                    if (queue.stopping) return value;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        std::vector<std::future<int>> busy;
        for (int i = 0; i < c.workers; ++i) busy.push_back(queueTask(queue, [untilStopped, i] { return untilStopped(i); }));
        std::atomic<int> ranLater{0};
        std::vector<std::future<int>> waiting;
        for (int i = 0; i < 50; ++i) waiting.push_back(queueTask(queue, [&ranLater] { return ++ranLater; }));
        {
            std::unique_lock<std::mutex> lock(startedMutex);
            startedWake.wait(lock, [&] { return started == c.workers; });
        }

        if (c.droppedFirst) {
            dropQueuedTasks(queue);
            EXPECT_EQ(static_cast<int>(queue.workers.size()), c.workers) << c.name;
            for (auto& w : waiting) {
                EXPECT_EQ(w.wait_for(std::chrono::seconds(0)), std::future_status::ready) << c.name;
            }
        }
        stopTaskQueue(queue);
        for (int i = 0; i < c.workers; ++i) EXPECT_EQ(resultOf(busy[i]), i) << c.name;
        for (auto& w : waiting) {
            ASSERT_EQ(w.wait_for(std::chrono::seconds(0)), std::future_status::ready) << c.name;
            EXPECT_FALSE(resultOf(w).has_value()) << c.name;
        }
        EXPECT_EQ(ranLater, 0) << c.name;

        startTaskQueue(queue, c.workers);
        std::future<int> again = queueTask(queue, [] { return 5; });
        EXPECT_EQ(resultOf(again), 5) << c.name;
        stopTaskQueue(queue);
    }
}

}  // namespace
