// A first-in first-out queue kept in a list, so items can also be read by
// position or removed from the middle.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace BaseModule {

template <class T>
class EditableQueue {
  public:
    int Count() const { return static_cast<int>(_items.size()); }
    bool IsEmpty() const { return _items.empty(); }

    void Enqueue(const T& item) { _items.push_back(item); }
    void Enqueue(std::span<const T> items) { _items.insert(_items.end(), items.begin(), items.end()); }

    // The oldest item, removed; an empty queue gives T{} (absent).
    T Dequeue() {
        if (_items.empty()) return T{};
        T item = std::move(_items.front());
        _items.erase(_items.begin());
        return item;
    }

    // The oldest item, left in place (T{} when empty).
    T Pop() const { return Get(0); }

    // The item at `indx` from the oldest; T{} when out of range.
    T Get(int indx) const {
        if (indx < 0 || indx >= Count()) return T{};
        return _items[static_cast<std::size_t>(indx)];
    }

    // Removes by position (nothing when out of range). Named apart from
    // Remove(item) so that a queue of ints can have both.
    void RemoveAt(int itemAtPosition) {
        if (itemAtPosition < 0 || itemAtPosition >= Count()) return;
        _items.erase(_items.begin() + itemAtPosition);
    }

    // Removes the first item equal to `item`; whether there was one.
    bool Remove(const T& item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return false;
        _items.erase(it);
        return true;
    }

    bool Contains(const T& item) const {
        return std::find(_items.begin(), _items.end(), item) != _items.end();
    }
    void Clear() { _items.clear(); }

  private:
    std::vector<T> _items;  // oldest first
};

}  // namespace BaseModule
