// A first-in first-out queue that keeps at most `Limit` items: enqueueing
// past the limit drops the oldest ones.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>

namespace BaseModule {

template <class T>
class FixedSizedQueue {
  public:
    int Limit = 0;  // items kept; a queue made without a limit keeps nothing

    FixedSizedQueue() = default;
    explicit FixedSizedQueue(int limit) : Limit(limit) {}

    int Count() const { return static_cast<int>(_queue.size()); }

    void Enqueue(const T& obj) {
        _queue.push_back(obj);
        while (Count() > Limit && !_queue.empty()) _queue.pop_front();
    }

    // The oldest item, removed; nullopt when the queue is empty.
    std::optional<T> Dequeue() {
        if (_queue.empty()) return std::nullopt;
        T item = std::move(_queue.front());
        _queue.pop_front();
        return item;
    }

    bool Contains(const T& obj) const { return std::find(_queue.begin(), _queue.end(), obj) != _queue.end(); }
    void Clear() { _queue.clear(); }

    auto begin() const { return _queue.begin(); }  // oldest first
    auto end() const { return _queue.end(); }

  private:
    std::deque<T> _queue;
};

}  // namespace BaseModule
