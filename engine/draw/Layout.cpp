// SPDX-License-Identifier: GPL-3.0-or-later
#include "Layout.hpp"

#include "engine/platform/Files.hpp"
#include "engine/draw/LayoutNumbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

namespace eng {

using namespace layout;

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char ch : line) {
        if (ch == '"') { quoted = !quoted; any = true; continue; }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur += ch;
        any = true;
    }
    if (any) out.push_back(cur);
    return out;
}

namespace {

struct Attrs {
    std::map<std::string, std::string> kv;
    std::vector<std::string> flags;
    bool has(const std::string& k) const { return kv.count(k) > 0; }
    bool flag(const std::string& f) const { return std::find(flags.begin(), flags.end(), f) != flags.end(); }
};

Attrs attrs(const std::vector<std::string>& w, size_t from) {
    Attrs a;
    for (size_t i = from; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string::npos) a.flags.push_back(w[i]);
        else a.kv[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    return a;
}

uint32_t colour(const std::string& s, const std::string& where) {
    std::string h = s[0] == '#' ? s.substr(1) : s;
    uint32_t v = 0;
    auto r = std::from_chars(h.data(), h.data() + h.size(), v, 16);
    if (h.size() != 6 || r.ec != std::errc() || r.ptr != h.data() + h.size())
        throw AssetError(where + ": not a colour: " + s);
    return v;
}

Point pair(const std::string& s, const std::string& where) {
    auto c = s.find(',');
    if (c == std::string::npos) throw AssetError(where + ": expected X,Y: " + s);
    return {number(s.substr(0, c), where, kPlace), number(s.substr(c + 1), where, kPlace)};
}

Rect box(const std::string& s, const std::string& where) {
    double v[4];
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        size_t to = i < 3 ? s.find(',', from) : s.size();
        if (to == std::string::npos) throw AssetError(where + ": expected L,T,R,B: " + s);
        v[i] = number(s.substr(from, to - from), where, kPlace);
        from = to + 1;
    }
    if (!(v[0] < v[2] && v[1] < v[3])) throw AssetError(where + ": empty box: " + s);
    return Rect::of(v[0], v[1], v[2], v[3]);
}

// A layout saved on Windows reads the same.
std::string withoutCr(const std::string& line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

Ease easeOf(const std::string& s, const std::string& where) {
    if (s == "linear") return Ease::Linear;
    if (s == "in") return Ease::In;
    if (s == "out") return Ease::Out;
    if (s == "inout") return Ease::InOut;
    if (s == "hold") return Ease::Hold;
    throw AssetError(where + ": unknown ease: " + s);
}

}  // namespace

void Layout::loadDir() {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(art_.dir(), ec)) throw AssetError("art folder missing: " + art_.dir());
    // A folder that cannot be listed is an error, not screens lost without a word.
    std::function<void(const fs::path&)> walk = [&](const fs::path& dir) {
        std::error_code e, what;  // `what`: an entry that cannot be looked at (a dangling link) is skipped
        for (fs::directory_iterator it(dir, e), end; !e && it != end; it.increment(e)) {
            if (it->is_directory(what) && !it->is_symlink(what)) walk(it->path());
            else if (it->is_regular_file(what) && it->path().extension() == ".layout") files.push_back(it->path());
        }
        if (e) throw AssetError("art folder unreadable: " + dir.string() + " (" + e.message() + ")");
    };
    walk(art_.dir());
    std::sort(files.begin(), files.end());
    std::vector<std::string> texts;
    for (auto& f : files) {
        std::string why;
        auto text = readBounded(f.string(), kArtFileLimit, &why);
        if (!text) throw AssetError("layout file unreadable: " + f.string() + " (" + why + ")");
        texts.push_back(std::move(*text));
    }
    // Most of the loading is librsvg reading and measuring the drawings: do that first, in parallel.
    std::map<std::string, std::vector<std::string>> wanted;
    for (auto& text : texts) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            for (auto& w : splitWords(withoutCr(line))) {
                std::string ref = w.rfind("art=", 0) == 0 ? w.substr(4) : (w.find(".svg") != std::string::npos ? w : "");
                if (ref.empty()) continue;
                auto hash = ref.find('#');
                wanted[ref.substr(0, hash)].push_back(hash == std::string::npos ? "" : ref.substr(hash + 1));
            }
    }
    art_.preload(wanted);
    for (size_t i = 0; i < files.size(); ++i) loadText(texts[i], files[i].string());
    check();
}

void Layout::loadText(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    Symbol* sym = nullptr;
    Span* span = nullptr;
    std::string symName;
    auto drawingOf = [&](const Attrs& a, const std::string& where, const std::string& artRef,
                         const std::string& textValue, bool& boxOrigin) -> std::shared_ptr<const Drawing> {
        boxOrigin = false;
        if (!artRef.empty()) {
            auto hash = artRef.find('#');
            std::string file = artRef.substr(0, hash);
            std::string id = hash == std::string::npos ? "" : artRef.substr(hash + 1);
            Point origin{0, 0};
            if (a.has("origin")) {
                if (a.kv.at("origin") == "box") boxOrigin = true;
                else origin = pair(a.kv.at("origin"), where);
            }
            try {
                return art_.art(file, id, origin, boxOrigin);
            } catch (const AssetError& e) {
                throw AssetError(where + ": " + e.what());
            }
        }
        TextStyle st;
        st.rgb = ink_;
        if (!a.has("font")) throw AssetError(where + ": text needs font=");
        try {
            st.font = art_.font(a.kv.at("font"));
        } catch (const AssetError& e) {
            throw AssetError(where + ": " + e.what());
        }
        if (a.has("size")) st.size = number(a.kv.at("size"), where, kTextSize);
        if (a.has("color")) st.rgb = colour(a.kv.at("color"), where);
        if (a.has("stroke")) st.stroke = number(a.kv.at("stroke"), where, kWidth);
        if (a.has("anchor")) st.anchor = a.kv.at("anchor");
        if (a.has("fill")) {
            if (a.kv.at("fill") == "none") st.body = false;
            else st.fill = colour(a.kv.at("fill"), where);
        }
        if (a.has("outline")) st.outline = number(a.kv.at("outline"), where, kWidth);
        if (a.has("gap")) st.gap = number(a.kv.at("gap"), where, kWidth);
        if (a.has("clip")) st.clip = box(a.kv.at("clip"), where);
        st.corner = a.flag("corner");
        if (!st.body && st.outline <= 0) throw AssetError(where + ": fill=none paints nothing without outline=");
        return std::make_shared<TextArt>(textValue, st);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        line = withoutCr(line);
        std::string where = file + ":" + std::to_string(lineNo);
        auto w = splitWords(line);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& cmd = w[0];
        if (cmd == "symbol") {
            if (sym || span) throw AssetError(where + ": symbol inside another block");
            if (w.size() < 2) throw AssetError(where + ": symbol needs a name");
            symName = w[1];
            if (symbols_.count(symName)) throw AssetError(where + ": symbol defined twice: " + symName);
            Attrs a = attrs(w, 2);
            sym = &symbols_[symName];
            sym->where = where;
            sym->cls = std::make_shared<ClipClass>();
            sym->cls->name = symName;
            if (a.has("frames")) sym->cls->frames = whole(a.kv.at("frames"), where, kFrame);
            if (a.has("stop")) {
                std::stringstream ss(a.kv.at("stop"));
                std::string part;
                while (std::getline(ss, part, ',')) sym->cls->stops.push_back(whole(part, where, kFrame));
            }
            sym->button = a.flag("button");
        } else if (cmd == "screen") {
            if (sym || span) throw AssetError(where + ": screen inside another block");
            if (w.size() < 2) throw AssetError(where + ": screen needs a name");
            Attrs a = attrs(w, 2);
            spans_.push_back({});
            span = &spans_.back();
            span->name = w[1];
            span->first = whole(a.kv.count("first") ? a.kv.at("first") : "1", where, kFrame);
            span->last = whole(a.kv.count("last") ? a.kv.at("last") : std::to_string(span->first), where, kFrame);
        } else if (cmd == "end") {
            if (!sym && !span) throw AssetError(where + ": end without a block");
            if (sym)
                for (auto& t : sym->cls->tracks)
                    std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& p, auto& q) { return p.frame < q.frame; });
            sym = nullptr;
            span = nullptr;
        } else if (cmd == "art" || cmd == "text") {
            if (!sym) throw AssetError(where + ": " + cmd + " outside a symbol");
            if (w.size() < 2) throw AssetError(where + ": " + cmd + " needs a value");
            bool box = false;
            Attrs a = attrs(w, 2);
            sym->drawing = drawingOf(a, where, cmd == "art" ? w[1] : "", cmd == "text" ? w[1] : "", box);
        } else if (cmd == "child") {
            if (!sym && !span) throw AssetError(where + ": child outside a block");
            if (w.size() < 3) throw AssetError(where + ": child needs a name and a symbol (or -)");
            InstanceSpec c;
            c.where = where;
            c.name = w[1];
            if (w[2] != "-") c.symbol = w[2];
            Attrs a = attrs(w, 3);
            bool box = false;
            if (a.has("art") || a.has("text"))
                c.drawing = drawingOf(a, where, a.has("art") ? a.kv.at("art") : "", a.has("text") ? a.kv.at("text") : "", box);
            else if (c.symbol.empty())
                throw AssetError(where + ": inline child needs art= or text=");
            if (box && !a.has("x") && !a.has("y")) {
                // stands where the document draws it
                Rect ink = static_cast<const SvgArt&>(*c.drawing).document().inkBox(
                    static_cast<const SvgArt&>(*c.drawing).id());
                if (!ink.empty) { c.x = std::floor(ink.left); c.y = std::floor(ink.top); }
            }
            if (a.has("x")) c.x = number(a.kv.at("x"), where, kPlace);
            if (a.has("y")) c.y = number(a.kv.at("y"), where, kPlace);
            if (a.has("sx")) c.scaleX = number(a.kv.at("sx"), where, kScale);
            if (a.has("sy")) c.scaleY = number(a.kv.at("sy"), where, kScale);
            if (a.has("scale")) c.scaleX = c.scaleY = number(a.kv.at("scale"), where, kScale);
            if (a.has("rot")) c.rotation = number(a.kv.at("rot"), where, kTurn);
            if (a.has("alpha")) c.alpha = number(a.kv.at("alpha"), where, kAlpha);
            if (a.has("frame")) c.frame = whole(a.kv.at("frame"), where, kFrame);
            if (auto* t = dynamic_cast<const TextArt*>(c.drawing.get()); t && t->style().corner) {
                // the letter stays where the layout shows it; only its registration point moves
                c.x += t->corner().x * c.scaleX;
                c.y += t->corner().y * c.scaleY;
            }
            c.visible = !a.flag("hidden");
            c.stopped = a.flag("stopped");
            c.button = a.flag("button");
            (sym ? sym->children : span->children).push_back(std::move(c));
        } else if (cmd == "key") {
            if (!sym) throw AssetError(where + ": key outside a symbol");
            if (w.size() < 3) throw AssetError(where + ": key needs a child and a frame");
            Key k;
            k.frame = whole(w[2], where, kFrame);
            Attrs a = attrs(w, 3);
            auto opt = [&](const char* n, std::optional<double>& dst, Range r) {
                if (a.has(n)) dst = number(a.kv.at(n), where, r);
            };
            opt("x", k.x, kPlace); opt("y", k.y, kPlace); opt("sx", k.scaleX, kScale); opt("sy", k.scaleY, kScale);
            opt("rot", k.rotation, kTurn); opt("alpha", k.alpha, kAlpha);
            if (a.has("scale")) k.scaleX = k.scaleY = number(a.kv.at("scale"), where, kScale);
            if (a.flag("show")) k.visible = true;
            if (a.flag("hide")) k.visible = false;
            if (a.has("ease")) k.ease = easeOf(a.kv.at("ease"), where);
            auto& tracks = sym->cls->tracks;
            auto it = std::find_if(tracks.begin(), tracks.end(), [&](auto& t) { return t.child == w[1]; });
            if (it == tracks.end()) {
                tracks.push_back({w[1], {}});
                it = tracks.end() - 1;
            }
            it->keys.push_back(k);
        } else if (cmd == "sound") {
            readSound(sym, w, where);
        } else {
            throw AssetError(where + ": unknown word: " + cmd);
        }
    }
    if (sym || span) throw AssetError(file + ": block not closed with end");
}

// `sound FRAME FIELD` inside a symbol.
void Layout::readSound(Symbol* sym, const std::vector<std::string>& w, const std::string& where) {
    if (!sym) throw AssetError(where + ": sound outside a symbol");
    if (w.size() != 3) throw AssetError(where + ": sound needs a frame and a sound name");
    double f = number(w[1], where);
    if (!(f >= 1 && f <= sym->cls->frames) || f != std::floor(f))
        throw AssetError(where + ": sound frame not a frame of the clip: " + w[1]);
    sym->cls->sounds.push_back({int(f), w[2], where});
}

void Layout::checkSounds(const std::function<bool(const std::string&)>& known) const {
    for (auto& [n, s] : symbols_)
        for (auto& snd : s.cls->sounds)
            if (!known(snd.field)) throw AssetError(snd.where + ": unknown sound: " + snd.field);
}

void Layout::check() const {
    auto checkList = [&](const std::vector<InstanceSpec>& list) {
        for (auto& c : list)
            if (!c.symbol.empty() && !symbols_.count(c.symbol))
                throw AssetError(c.where + ": unknown symbol: " + c.symbol);
    };
    for (auto& [n, s] : symbols_) {
        checkList(s.children);
        for (auto& t : s.cls->tracks) {
            bool found = std::any_of(s.children.begin(), s.children.end(), [&](auto& c) { return c.name == t.child; });
            if (!found) throw AssetError(s.where + ": key for a child it does not have: " + t.child);
        }
    }
    for (auto& sp : spans_) checkList(sp.children);
    // An instance is built whole when its screen opens: one that would nest too deep or make
    // more nodes than any screen needs stops the game now, not when a child reaches it.
    std::map<std::string, size_t> made;
    std::function<size_t(const InstanceSpec&, int)> count = [&](const InstanceSpec& c, int depth) -> size_t {
        if (c.symbol.empty()) return 1;
        if (depth > kMaxDepth) throw AssetError(c.where + ": symbols nest too deep");
        if (auto known = made.find(c.symbol); known != made.end()) return known->second;
        size_t n = 1;
        for (auto& child : symbols_.at(c.symbol).children) {
            n += count(child, depth + 1);
            if (n > kMaxNodes)
                throw AssetError(c.where + ": an instance of " + c.symbol + " makes more than " + std::to_string(kMaxNodes) + " nodes");
        }
        return made[c.symbol] = n;
    };
    for (auto& [n, s] : symbols_) {
        InstanceSpec one;
        one.symbol = n;
        one.where = s.where;
        count(one, 0);
    }
    for (auto& sp : spans_)
        for (auto& c : sp.children) count(c, 0);
}

const Span* Layout::span(const std::string& name) const {
    for (auto& s : spans_)
        if (s.name == name) return &s;
    return nullptr;
}

const Symbol* Layout::symbol(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : &it->second;
}

void Layout::onMake(const std::string& symbol, Hook hook) { hooks_[symbol].push_back(std::move(hook)); }

std::shared_ptr<Node> Layout::make(const InstanceSpec& spec, uint64_t tick) {
    auto n = build(spec, tick, 0);
    return n;
}

std::shared_ptr<Node> Layout::makeSymbol(const std::string& symbol, const std::string& name, uint64_t tick) {
    InstanceSpec s;
    s.name = name;
    s.symbol = symbol;
    return build(s, tick, 0);
}

std::shared_ptr<Node> Layout::build(const InstanceSpec& spec, uint64_t tick, int depth) {
    if (depth > kMaxDepth) throw AssetError(spec.where + ": symbols nest too deep");
    auto n = std::make_shared<Node>(spec.name);
    n->x = spec.x; n->y = spec.y; n->scaleX = spec.scaleX; n->scaleY = spec.scaleY;
    n->rotation = spec.rotation; n->alpha = spec.alpha; n->visible = spec.visible;
    n->button = spec.button;
    n->born = tick;
    n->drawing = spec.drawing;
    const Symbol* sym = spec.symbol.empty() ? nullptr : symbol(spec.symbol);
    if (sym) {
        if (!n->drawing) n->drawing = sym->drawing;
        n->button = n->button || sym->button;
        n->setClass(sym->cls);
        for (auto& snd : sym->cls->sounds)
            n->addStep(snd.frame, "sound " + snd.field, [this, field = snd.field](Node&) {
                if (playSound_) playSound_(field);
            });
        for (auto& c : sym->children) n->add(build(c, tick, depth + 1));
    }
    if (sym) {
        auto h = hooks_.find(spec.symbol);
        if (h != hooks_.end())
            for (auto& hook : h->second) hook(*n);
    }
    // Placed clips play by themselves unless their first frame stops them.
    if (spec.stopped) n->gotoAndStop(spec.frame);
    else n->gotoAndPlay(spec.frame);
    return n;
}

}  // namespace eng
