// SPDX-License-Identifier: GPL-3.0-or-later
// The app's lifecycle events, as the front end reports them: coming to the foreground,
// leaving it, and device keys going down.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class DeviceKey { Back, Home, Other };

class Lifecycle {
public:
    using Handler = std::function<void()>;
    using KeyHandler = std::function<void(DeviceKey)>;
    void onActivate(Handler h) { activate_.push_back(std::move(h)); }
    void onDeactivate(Handler h) { deactivate_.push_back(std::move(h)); }
    void onKey(KeyHandler h) { key_.push_back(std::move(h)); }
    void activate() { for (auto h : activate_) h(); }
    void deactivate() { for (auto h : deactivate_) h(); }
    void key(DeviceKey k) { for (auto h : key_) h(k); }

private:
    std::vector<Handler> activate_, deactivate_;
    std::vector<KeyHandler> key_;
};

}  // namespace eng
