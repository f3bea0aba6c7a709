// The kit's worker threads: one worker keeps the order of its tasks (the
// silent sound output opens before any sound decodes on it), and stopping
// lets every queued task finish.
#include <gtest/gtest.h>

#include <vector>

#include "platform/task_queue.h"

namespace {

TEST(TaskQueue, OneWorkerRunsTasksInOrderAndStopFinishesThem) {
    TaskQueue queue;
    startTaskQueue(queue, 1);
    std::vector<int> order;
    std::vector<std::future<int>> results;
    for (int i = 0; i < 200; ++i) results.push_back(queueTask(queue, [i, &order] {
        order.push_back(i);
        return i * i;
    }));
    stopTaskQueue(queue);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(results[i].get(), i * i);
    }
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

}  // namespace
