// A list of handlers kept under names, in the order they were added. Adding a name that is
// there already adds nothing, so binding twice never makes an event run a handler twice.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Handlers {
public:
    using Fn = std::function<void(Args...)>;

    bool add(const std::string& name, Fn fn) {
        if (has(name)) return false;
        list_.emplace_back(name, std::move(fn));
        return true;
    }
    void remove(const std::string& name) {
        list_.erase(std::remove_if(list_.begin(), list_.end(), [&](auto& e) { return e.first == name; }),
                    list_.end());
    }
    bool has(const std::string& name) const {
        return std::any_of(list_.begin(), list_.end(), [&](auto& e) { return e.first == name; });
    }
    bool empty() const { return list_.empty(); }
    // Runs each handler present when the call began and still present when its turn comes: a
    // handler may remove others (or add some, which wait for the next call).
    void fire(Args... args) const {
        auto list = list_;
        for (auto& [name, fn] : list)
            if (has(name)) fn(args...);
    }

private:
    std::vector<std::pair<std::string, Fn>> list_;
};

}  // namespace eng
