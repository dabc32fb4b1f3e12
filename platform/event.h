// Multicast callback: any number of handlers, called in subscription order.
//
// Dispatch is re-entrant: a handler may subscribe (the new handler is first
// called by the next Invoke), unsubscribe itself or others (an unsubscribed
// handler is not called again, even later in the same dispatch), or invoke
// the event again. Copying an event gives an empty event: handlers belong to
// the object that subscribed them, not to copies of the publisher.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Returns an id for Unsubscribe (never 0).
    int Subscribe(Handler handler) {
        int id = ++lastId_;
        entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void Unsubscribe(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn.reset();
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.fn.reset();
        Compact();
    }
    bool HasHandlers() const {
        return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.fn != nullptr; });
    }
    int HandlerCount() const {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.fn != nullptr; }));
    }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
            std::shared_ptr<Handler> fn = entries_[i].fn;  // keeps the handler alive while it runs
            if (fn) (*fn)(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> fn;  // null once unsubscribed
    };
    void Compact() {
        if (depth_ == 0)
            std::erase_if(entries_, [](const Entry& e) { return e.fn == nullptr; });
    }

    std::vector<Entry> entries_;
    // Ids come from one counter per signature, so an id handed out before an
    // event was made anew (a process reset rebuilds process-wide events)
    // never names a handler subscribed afterwards. Main thread only.
    static inline int lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
