/*
 * Checks three small containers: a queue read from the front, a stack whose items are listed
 * bottom first, and a queue that drops its oldest items beyond a limit. For a missing item the
 * first two give the type's default value, such as 0, "" or nullptr, while
 * FixedSizedQueue::Dequeue gives std::nullopt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/editable_queue.h"
#include "ui/editable_stack.h"
#include "ui/fixed_sized_queue.h"

namespace {

using BaseModule::EditableQueue;
using BaseModule::EditableStack;
using BaseModule::FixedSizedQueue;

// Empties the container and returns the items in the order they leave. The loop asks IsEmpty
// rather than looking at the item, because a missing int reads as 0, just like a stored 0.
template <class C>
std::vector<int> Drain(C& c) {
    std::vector<int> out;
    while (!c.IsEmpty()) out.push_back(c.Dequeue());
    return out;
}

TEST(EditableQueue, KeepsArrivalOrderAndReadsWithoutRemoving) {
    EditableQueue<int> q;
    q.Enqueue(1);
    q.Enqueue(std::vector<int>{2, 3, 4});
    EXPECT_EQ(q.Count(), 4);
    EXPECT_EQ(q.Pop(), 1);
    EXPECT_EQ(q.Count(), 4);  // Pop only looks
    // Positions count from 0 at the front, so in 1, 2, 3, 4 position 2 holds 3.
    EXPECT_EQ(q.Get(2), 3);
    EXPECT_EQ(q.Get(4), 0);  // out of range: absent
    EXPECT_EQ(q.Get(-1), 0);
    EXPECT_EQ(Drain(q), (std::vector<int>{1, 2, 3, 4}));
}

TEST(EditableQueue, EmptyQueueGivesAbsentItems) {
    EditableQueue<std::string> q;
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Dequeue(), "");
    EXPECT_EQ(q.Pop(), "");
    EditableQueue<int*> pointers;
    EXPECT_EQ(pointers.Dequeue(), nullptr);
}

TEST(EditableQueue, RemovesByPositionOrFirstEqualItem) {
    EditableQueue<int> q;
    q.Enqueue(std::vector<int>{5, 6, 5, 7});
    q.RemoveAt(1);
    q.RemoveAt(10);  // out of range: nothing
    // RemoveAt(1) has left 5, 5, 7. Remove takes a single 5, so 5, 7 remain and Contains(5) still
    // holds.
    EXPECT_TRUE(q.Remove(5));
    EXPECT_FALSE(q.Remove(9));
    EXPECT_TRUE(q.Contains(5));
    EXPECT_FALSE(q.Contains(6));
    EXPECT_EQ(Drain(q), (std::vector<int>{5, 7}));
    q.Enqueue(1);
    q.Clear();
    EXPECT_TRUE(q.IsEmpty());
}

TEST(EditableStack, PopAndPeekOnEmptyGiveAbsent) {
    EditableStack<std::string> s;
    EXPECT_EQ(s.Pop(), "");
    EXPECT_EQ(s.Peek(), "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(EditableStack, TopIsLastAndItemsReadBottomFirst) {
    EditableStack<int> s;
    for (int i : {1, 2, 3}) s.Push(i);
    EXPECT_EQ(s.Items(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.Peek(), 3);
    EXPECT_EQ(s.Get(0), 1);
    EXPECT_EQ(s.Get(3), 0);
    EXPECT_EQ(s.Pop(), 3);
    EXPECT_EQ(s.Count(), 2);
}

TEST(EditableStack, RemovesFromTheBottomUp) {
    EditableStack<int> s;
    for (int i : {4, 5, 4, 6}) s.Push(i);
    EXPECT_TRUE(s.Remove(4));  // the bottom 4
    EXPECT_EQ(s.Items(), (std::vector<int>{5, 4, 6}));
    // Position 0 is the bottom, here 5; the -1 that follows is out of range and changes nothing.
    s.RemoveAt(0);
    s.RemoveAt(-1);
    EXPECT_EQ(s.Items(), (std::vector<int>{4, 6}));
    EXPECT_TRUE(s.Contains(6));
    EXPECT_FALSE(s.Contains(5));
}

TEST(FixedSizedQueue, KeepsTheNewestUpToItsLimit) {
    // With limit 3 the fourth item pushes out the 1. A limit of zero or below keeps nothing.
    struct Row {
        int limit;
        std::vector<int> input, kept;
    } rows[] = {
        {3, {1, 2, 3, 4}, {2, 3, 4}},
        {3, {1, 2}, {1, 2}},
        {1, {1, 2, 3}, {3}},
        {0, {1, 2}, {}},
        {-2, {1}, {}},
    };
    for (const auto& row : rows) {
        FixedSizedQueue<int> q(row.limit);
        for (int v : row.input) q.Enqueue(v);
        EXPECT_EQ(std::vector<int>(q.begin(), q.end()), row.kept) << "limit " << row.limit;
    }
}

TEST(FixedSizedQueue, DequeueGivesTheOldestAndNothingWhenEmpty) {
    FixedSizedQueue<int> q(2);
    EXPECT_EQ(q.Dequeue(), std::nullopt);
    q.Enqueue(8);
    q.Enqueue(9);
    EXPECT_TRUE(q.Contains(8));
    EXPECT_EQ(q.Dequeue(), 8);
    EXPECT_FALSE(q.Contains(8));
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
    // A queue made without a limit gets 0, which by the rows above means it keeps nothing.
    EXPECT_EQ(FixedSizedQueue<int>().Limit, 0);
}

}  // namespace
