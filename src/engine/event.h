#pragma once
// A small typed multicast event: Subscribe, Unsubscribe, Raise.
//
// A handler may unsubscribe itself or any other handler, or subscribe new ones, while the event
// is being raised: removed handlers are not called afterwards, handlers added during a raise are
// first called by the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = nextToken_++;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
        return token;
    }

    void Unsubscribe(EventToken token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                entries_.erase(it);
                return;
            }
        }
    }

    void Raise(Args... args) {
        // A snapshot keeps the iteration valid while handlers change the list.
        std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->alive) entry->handler(args...);
        }
    }

    void Clear() {
        for (auto& entry : entries_) entry->alive = false;
        entries_.clear();
    }

    [[nodiscard]] std::size_t SubscriberCount() const { return entries_.size(); }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    EventToken nextToken_ = 1;
};

}  // namespace engine
