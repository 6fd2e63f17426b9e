// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stream.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Finish.hpp"
#include "Routes.hpp"

namespace soak {

namespace {
// Produces a script one line at a time while reading back the trace it causes. next() serves
// queued commands first and asks random() or tour() for more when none wait; these return a line
// directly or fill the queue. seen() keeps the current screen, visit counts and last dump answer,
// on which steering and queued steps depend. So the trace of a line has to be passed to seen()
// before next() is called again. Once the event budget is spent, the random phase gives way to the
// tour.
std::string fmt(double v) {
    char b[48];
    // At most six significant digits go out: 123456.789 is written as 123457.
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}
std::string at(Point p) { return fmt(p.x) + " " + fmt(p.y); }
}  // namespace

void Stream::seen(const std::string& line) {
    auto sp = line.find(' ');
    if (sp == std::string::npos) return;
    std::string ev = line.substr(sp + 1);
    if (ev.rfind("goto ", 0) == 0) {
        auto end = ev.find(' ', 5);
        // With no further space, end is npos and the count stays huge, so substr simply runs to
        // the end of the line.
        screen_ = ev.substr(5, end - 5);
        reached.insert(screen_);
        ++visits_[screen_];
        // Arriving on a screen gives the tour a fresh set of tries.
        tries_ = 0;
    } else if (ev == "quit") {
        quit_ = true;
    } else if (ev.rfind("dump ", 0) == 0) {
        // The added space lets a search for a field with a space after it match the last field
        // too.
        dump_ = ev + " ";
        dumpShown_ = ev.find(" visible=1 ") != std::string::npos;
        dumpPoint_.reset();
        auto p = ev.find(" point=");
        if (p != std::string::npos && ev.compare(p + 7, 4, "none") != 0) {
            double x = 0, y = 0;
            if (std::sscanf(ev.c_str() + p + 7, "%lf,%lf", &x, &y) == 2) dumpPoint_ = Point{x, y};
        }
    }
}

// Visit counts, phase, remaining tour and random state carry over; only what belonged to the ended
// life is reset.
void Stream::relaunch() {
    quit_ = false;
    screen_ = "Intro";
    queue_.clear();
    pending_.reset();
    down_ = false;
    burst_ = 0;
}

std::optional<std::string> Stream::next() {
    while (!quit_ && phase_ != Phase::Done && problem_.empty()) {
        if (auto l = pop()) return l;
        // pop() may use up a step without yielding a line, so the rest of the queue is drained
        // before anything new is planned.
        if (!queue_.empty() || pending_) continue;
        auto l = phase_ == Phase::Random ? random() : tour();
        if (l) return l;
    }
    return std::nullopt;
}

// Queued commands; a step on a named object goes out as a `dump` of it, then acts on the answer.
std::optional<std::string> Stream::pop() {
    if (pending_) {
        Item it = std::move(*pending_);
        pending_.reset();
        if (it.verb == "if") {
            // Not visible means the next `skip` items are dropped, fewer if the queue runs out.
            if (!dumpShown_)
                for (int i = 0; i < it.skip && !queue_.empty(); ++i) queue_.pop_front();
            return std::nullopt;
        }
        if (it.verb == "look") {
            looks_[it.name] = dump_;
            return std::nullopt;
        }
        if (it.verb == "won") {
            bool has = dump_.find(it.want[0] == '!' ? it.want.substr(1) : it.want) != std::string::npos;
            // A leading '!' inverts the test: "!x" marks the label reached only when x is absent
            // from the dump.
            if (has != (it.want[0] == '!')) reached.insert(it.label);
            return std::nullopt;
        }
        bool needsShown = it.verb == "tap" || it.verb == "press";
        // Tap and press need a visible object; other verbs need only a point.
        if (!dumpPoint_ || (needsShown && !dumpShown_)) return std::nullopt;
        ++events;
        return it.verb + " " + at(*dumpPoint_);
    }
    while (!queue_.empty()) {
        Item it = queue_.front();
        queue_.pop_front();
        // Plain lines leave before the screen check below, so ticks and releases go out wherever
        // the game is.
        if (it.verb.empty()) return it.line;
        // a screen the game went on to by itself
        if (it.verb == "won" && it.name.empty()) {
            if (reached.count(it.want)) reached.insert(it.label);
            continue;
        }
        // An object of a screen the game has left since the step was planned is not there.
        if (it.onScreen != screen_) continue;
        if (it.verb == "think") {
            // Look first; the decision comes once every look is answered.
            Item decide = it;
            decide.verb = "decide";
            queue_.push_front(decide);
            // Pushed to the front in reverse, so looks a, b come out as a, b, then the decision.
            for (auto n = it.step.look.rbegin(); n != it.step.look.rend(); ++n)
                queue_.push_front({"", "look", *n, it.onScreen, 0, "", it.label, {}});
            looks_.clear();
            continue;
        }
        if (it.verb == "decide") {
            auto next = it.step.think(looks_);
            for (auto st = next.rbegin(); st != next.rend(); ++st) queue_.push_front(of(*st, it.onScreen, it.label));
            continue;
        }
        // Copied first, because the move on the next line may empty the item's name.
        std::string name = it.name;
        pending_ = std::move(it);
        return "dump " + name;
    }
    return std::nullopt;
}

void Stream::steer(const std::string& target) {
    const Finish* finish = nullptr;
    for (auto& f : finishes())
        if (f.label == target) finish = &f;
    for (const Way* w : road(screen_, finish ? finish->screen : target)) {
        for (const char* t : w->taps) queue_.push_back(tap(t, w->from));
        queue_.push_back(plain("tick " + std::to_string(between(1, 6))));
    }
    // A target matching no finish label is taken as a screen name, and the road is all there is.
    if (!finish) return;
    // Steps of a screen not reached are dropped as they come up.
    ++visits_[finish->label];
    for (auto& st : finish->steps) queue_.push_back(of(st, finish->screen, finish->label));
}

// Braced initialisers evaluate left to right, so x is drawn before y and a seed replays the same
// points.
Point Stream::point() {
    double r = u();
    Point p;
    if (r < 0.88) p = {u() * 800, u() * 480};
    else if (r < 0.98) p = {-150 + u() * 1100, -150 + u() * 780};
    else {
        // Far away, or with fractions a finger never gives.
        static const double wild[] = {-1e6, -1000.5, -0.000001, 0, 799.9999999, 800, 480, 1e-9, 123456.789, 1e6};
        p = {wild[between(0, 9)], wild[between(0, 9)]};
    }
    // The exit buttons of the style screen and the menu would end most lives within a few taps.
    bool exitHere = (screen_ == "StyleSelect" || screen_ == "MainMenu") &&
                    (p.x - 60) * (p.x - 60) + (p.y - 60) * (p.y - 60) < 55 * 55;
    // The replacement area starts at x 400, well clear of the circle of radius 55 around (60, 60).
    if (exitHere && u() < 0.97) p = {400 + u() * 380, 100 + u() * 360};
    return p;
}

std::string Stream::pointerEvent() {
    ++events;
    double r = u();
    if (r < 0.35) return "move " + at(point());
    if (r < 0.55) {
        down_ = true;
        return "press " + at(point());
    }
    if (r < 0.75) {
        down_ = false;
        return "release " + at(point());
    }
    return "tap " + at(point());
}

std::optional<std::string> Stream::random() {
    if (events >= budget_) {
        phase_ = Phase::Tour;
        queue_.clear();
        pending_.reset();
        // Lifts a press the random phase may have left held, off the stage, before the tour
        // starts.
        queue_.push_back(plain("release -50 -50"));
        queue_.push_back(plain("tick 120"));
        ++events;
        ticks += 120;
        for (auto& s : screens()) {
            if (s == "MainMenu") continue;
            // The menu goes before each screen and once at the end: menu, A, menu, B, menu.
            tourLeft_.push_back("MainMenu");
            tourLeft_.push_back(s);
        }
        tourLeft_.push_back("MainMenu");
        return std::nullopt;
    }
    // Checked ahead of steering and ticks, so a burst is pure pointer events.
    if (burst_ > 0) {
        --burst_;
        return pointerEvent();
    }
    if (--untilSteer_ <= 0) {
        untilSteer_ = between(40, 300);
        // Towards the screen this stream has seen least.
        std::vector<std::string> least;
        long fewest = -1;
        std::vector<std::string> targets = screens();
        for (auto& f : finishes()) targets.push_back(f.label);
        for (auto& s : targets) {
            long v = visits_[s];
            if (fewest < 0 || v < fewest) { fewest = v; least.clear(); }
            // Ties are kept: visits 3, 1, 1 leave the last two, and one is drawn at random.
            if (v == fewest) least.push_back(s);
        }
        if (!focus_.empty()) least = {focus_};
        steer(least[size_t(between(0, long(least.size()) - 1))]);
        // An empty queue means there was nothing to steer, so an ordinary action follows.
        if (!queue_.empty()) return std::nullopt;
    }
    // One draw picks the action by cumulative bounds: 12% short ticks, 0.5% long ones, 1.5% a
    // burst, about 5% a drag, roughly 81% a single pointer event.
    double r = u();
    if (r < 0.12) {
        long n = between(0, 30);
        ticks += n;
        return "tick " + std::to_string(n);
    }
    if (r < 0.125) {
        long n = between(100, 1500);
        ticks += n;
        return "tick " + std::to_string(n);
    }
    if (r < 0.14) {
        burst_ = between(20, 400);
        return pointerEvent();
    }
    if (r < 0.1404) {
        ++events;
        static const char* life[] = {"key back", "key home", "key other", "deactivate", "activate", "activate"};
        return std::string(life[between(0, 5)]);
    }
    if (r < 0.19) {
        // A drag: down, a run of moves, up, all in one tick or spread over a few.
        Point a = point();
        queue_.push_back(plain("press " + at(a)));
        long steps = between(1, 40);
        Point b = point();
        for (long i = 1; i <= steps; ++i) {
            // The last move lands on b: from x 100 to 200 in 4 steps gives 125, 150, 175, 200.
            queue_.push_back(plain("move " + at({a.x + (b.x - a.x) * double(i) / double(steps),
                                                 a.y + (b.y - a.y) * double(i) / double(steps)})));
            if (u() < 0.2) queue_.push_back(plain("tick"));
        }
        queue_.push_back(plain("release " + at(b)));
        // Counted here, press and release included, because pop() passes plain lines on uncounted;
        // the total can therefore overshoot the budget.
        events += steps + 2;
        return std::nullopt;
    }
    return pointerEvent();
}

// The fixed tour: to the menu, then to every screen and back, checking each arrival.
std::optional<std::string> Stream::tour() {
    while (!tourLeft_.empty() && tourLeft_.front() == screen_) tourLeft_.pop_front();
    if (tourLeft_.empty()) {
        phase_ = Phase::Done;
        return std::nullopt;
    }
    const std::string& target = tourLeft_.front();
    const Way* w = firstWay(screen_, target);
    // Four tries without a screen change are allowed; the fifth sets problem_, which relaunch()
    // keeps, so next() yields nothing more.
    if (!w || ++tries_ > 4) {
        problem_ = "stuck: from " + screen_ + " the tour cannot reach " + target;
        return std::nullopt;
    }
    // Only one way is queued at a time; the next is looked up from whichever screen the trace then
    // reports.
    for (const char* t : w->taps) queue_.push_back(tap(t, w->from));
    queue_.push_back(plain("tick 2"));
    // A second try after a pause, in case a moment of animation was in the way.
    if (tries_ > 1) queue_.push_front(plain("tick 48"));
    return std::nullopt;
}

}  // namespace soak
