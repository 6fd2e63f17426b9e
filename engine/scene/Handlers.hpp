// SPDX-License-Identifier: GPL-3.0-or-later
// A list of handlers kept under names, in the order they were added. Adding a name that is
// there already adds nothing, so binding twice never makes an event run a handler twice.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Fault.hpp"

namespace eng {

template <class... Args>
class Handlers {
public:
    using Fn = std::function<void(Args...)>;

    // Each binding gets its own ticket, so one that was removed and bound again is a new one.
    using Ticket = unsigned long long;
    using Tickets = std::vector<Ticket>;

    bool add(const std::string& name, Fn fn) {
        if (has(name)) return false;
        list_.push_back({name, std::move(fn), ++last_});
        return true;
    }
    void remove(const std::string& name) {
        list_.erase(std::remove_if(list_.begin(), list_.end(), [&](auto& e) { return e.name == name; }),
                    list_.end());
    }
    bool has(const std::string& name) const {
        return std::any_of(list_.begin(), list_.end(), [&](auto& e) { return e.name == name; });
    }
    bool empty() const { return list_.empty(); }
    // The bindings now, in order.
    Tickets tickets() const {
        Tickets t;
        for (auto& e : list_) t.push_back(e.ticket);
        return t;
    }
    // Those of `t` that are still bound.
    Tickets stillBound(const Tickets& t) const {
        Tickets out;
        for (Ticket k : t)
            if (bound(k)) out.push_back(k);
        return out;
    }
    // Runs each handler present when the call began and still present when its turn comes: a
    // handler may remove others (or add some, which wait for the next call).
    void fire(Args... args) const { fireOnly(tickets(), args...); }
    // The same, limited to the bindings of `t`.
    void fireOnly(const Tickets& t, Args... args) const {
        auto list = list_;
        for (auto& e : list)
            if (std::find(t.begin(), t.end(), e.ticket) != t.end() && bound(e.ticket)) runHandler(e.name, e.fn, args...);
    }

private:
    struct Entry {
        std::string name;
        Fn fn;
        Ticket ticket;
    };
    bool bound(Ticket k) const {
        return std::any_of(list_.begin(), list_.end(), [&](auto& e) { return e.ticket == k; });
    }
    std::vector<Entry> list_;
    Ticket last_ = 0;
};

}  // namespace eng
