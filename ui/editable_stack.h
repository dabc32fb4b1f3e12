// A stack kept in a list that callers can read (bottom first), with removal
// from any position.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace BaseModule {

template <class T>
class EditableStack {
  public:
    int Count() const { return static_cast<int>(_items.size()); }
    bool IsEmpty() const { return _items.empty(); }
    const std::vector<T>& Items() const { return _items; }  // bottom first, top last

    void Push(const T& item) { _items.push_back(item); }

    // The top item, removed; an empty stack gives T{} (absent).
    T Pop() {
        if (_items.empty()) return T{};
        T item = std::move(_items.back());
        _items.pop_back();
        return item;
    }

    // The top item, left in place (T{} when empty).
    T Peek() const { return _items.empty() ? T{} : _items.back(); }

    // The item at `index` counted from the bottom; T{} when out of range.
    T Get(int index) const {
        if (index < 0 || index >= Count()) return T{};
        return _items[static_cast<std::size_t>(index)];
    }

    // Removes by position from the bottom (nothing when out of range). Named
    // apart from Remove(item) so that a stack of ints can have both.
    void RemoveAt(int itemAtPosition) {
        if (itemAtPosition < 0 || itemAtPosition >= Count()) return;
        _items.erase(_items.begin() + itemAtPosition);
    }

    // Removes the first item equal to `item`, searching from the bottom.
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
    std::vector<T> _items;  // bottom first
};

}  // namespace BaseModule
