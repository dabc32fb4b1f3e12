// A shuffled view of a list, drawn lazily: each item is chosen when it is
// asked for, so taking the first few items of a long list costs only a few
// draws. Every item of the source comes out exactly once.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace BaseModule {

template <class T>
class ShuffleSequence {
  public:
    // Keeps its own copy of `source`; `rng` must outlive the sequence.
    ShuffleSequence(std::vector<T> source, engine::Random& rng) : buffer_(std::move(source)), rng_(&rng) {}

    // The next item, or nullopt once every item was given: for i from 0, draw
    // j uniformly from i to count - 1, give buffer[j], move buffer[i] into j.
    std::optional<T> Next() {
        if (next_ >= buffer_.size()) return std::nullopt;
        const int i = static_cast<int>(next_);
        const auto j = static_cast<std::size_t>(rng_->Range(i, static_cast<int>(buffer_.size())));
        T item = std::move(buffer_[j]);
        if (j != next_) buffer_[j] = std::move(buffer_[next_]);
        ++next_;
        return item;
    }

    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        iterator() = default;
        explicit iterator(ShuffleSequence* seq) : seq_(seq) { ++*this; }
        const T& operator*() const { return *current_; }
        const T* operator->() const { return &*current_; }
        iterator& operator++() {
            current_ = seq_->Next();
            if (!current_) seq_ = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return seq_ == other.seq_; }

      private:
        ShuffleSequence* seq_ = nullptr;
        std::optional<T> current_;
    };

    // One pass: begin() starts drawing where the sequence stands.
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

  private:
    std::vector<T> buffer_;
    engine::Random* rng_;
    std::size_t next_ = 0;
};

}  // namespace BaseModule
