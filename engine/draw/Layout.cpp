// SPDX-License-Identifier: GPL-3.0-or-later
#include "Layout.hpp"

#include "engine/platform/Files.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

namespace eng {

// Loads the layout files of the art folder into symbols and spans, checks them together, and
// builds node trees from them. loadDir reads the texts, preloads the drawings they name, passes
// each text to loadText and ends with check, which comes last because a symbol may be used before
// the file that defines it is read. make and makeSymbol both go through build, which recurses over
// the children in the same symbol map, adds the sound steps and runs the hooks registered by then
// with onMake.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (size_t i = 0, n = line.size(); i < n;) {
        char ch = line[i];
        // A quote only switches the mode and does not end the word, so text="A B" becomes the
        // single word text=A B. Setting any here is what keeps "" as an empty word.
        if (ch == '"') { quoted = !quoted; any = true; ++i; continue; }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            if (any) out.push_back(std::move(cur));
            cur.clear();
            any = false;
            ++i;
            continue;
        }
        // the rest of the word up to its next space, tab or quote, at once
        size_t end = quoted ? line.find('"', i) : line.find_first_of(" \t\"", i);
        if (end == std::string::npos) end = n;
        cur.append(line, i, end - i);
        any = true;
        i = end;
    }
    if (any) out.push_back(std::move(cur));
    return out;
}

// A layout saved on Windows reads the same.
std::string withoutCr(const std::string& line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

void Layout::loadDir() {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(art_.dir(), ec)) throw AssetError("art folder missing: " + art_.dir());
    // A folder that cannot be listed is an error, not screens lost without a word.
    std::function<void(const fs::path&)> walk = [&](const fs::path& dir) {
        std::error_code e, what;  // `what`: an entry that cannot be looked at (a dangling link) is skipped
        for (fs::directory_iterator it(dir, e), end; !e && it != end; it.increment(e)) {
            // Linked folders are not entered, so a link back to a parent cannot make the walk
            // endless; a linked file is still read.
            if (it->is_directory(what) && !it->is_symlink(what)) walk(it->path());
            else if (it->is_regular_file(what) && it->path().extension() == ".layout") files.push_back(it->path());
        }
        if (e) throw AssetError("art folder unreadable: " + dir.string() + " (" + e.message() + ")");
    };
    walk(art_.dir());
    // Listing order is unspecified. Sorting fixes the order of the spans, and so which one span()
    // finds when two share a name.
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
        while (std::getline(lines, line)) {
            if (line.find("art=") == std::string::npos && line.find(".svg") == std::string::npos) continue;
            for (auto& w : splitWords(withoutCr(line))) {
                // Both art=ui.svg#ok and a bare ui.svg#ok list "ok" under "ui.svg"; without a #
                // the listed id is empty.
                std::string ref = w.rfind("art=", 0) == 0 ? w.substr(4) : (w.find(".svg") != std::string::npos ? w : "");
                if (ref.empty()) continue;
                auto hash = ref.find('#');
                wanted[ref.substr(0, hash)].push_back(hash == std::string::npos ? "" : ref.substr(hash + 1));
            }
        }
    }
    art_.preload(wanted);
    for (size_t i = 0; i < files.size(); ++i) loadText(texts[i], files[i].string());
    check();
}

void Layout::checkSounds(const std::function<bool(const std::string&)>& known) const {
    for (auto& [n, s] : symbols_)
        for (auto& snd : s.cls->sounds)
            if (!known(snd.field)) throw AssetError(snd.where + ": unknown sound: " + snd.field);
}

void Layout::check() const {
    // These lookups must pass before the counting below: symbols_.at would throw std::out_of_range
    // for an unknown name, without the file and line.
    auto checkList = [&](const std::vector<InstanceSpec>& list) {
        for (auto& c : list)
            if (!c.symbol.empty() && !symbols_.count(c.symbol))
                throw AssetError(c.where + ": unknown symbol: " + c.symbol);
    };
    for (auto& [n, s] : symbols_) {
        checkList(s.children);
        for (auto& t : s.cls->tracks) {
            // A key line may stand above its child line in the block, so the match is made here
            // and not while reading.
            bool found = std::any_of(s.children.begin(), s.children.end(), [&](auto& c) { return c.name == t.child; });
            if (!found) throw AssetError(s.where + ": key for a child it does not have: " + t.child);
        }
    }
    for (auto& sp : spans_) checkList(sp.children);
    // An instance is built whole when its screen opens: one that would nest too deep or make
    // more nodes than any screen needs stops the game now, not when a child reaches it.
    std::map<std::string, size_t> made;
    // Counts an instance as itself plus what its children make: a symbol with three inline
    // children makes 4 nodes, and one holding two of those makes 9. A symbol that contains itself
    // never reaches its entry in made, so the recursion goes on until the depth test throws.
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
    // Starting from each symbol also measures those that no screen places but makeSymbol can
    // create by name.
    for (auto& [n, s] : symbols_) {
        InstanceSpec one;
        one.symbol = n;
        one.where = s.where;
        count(one, 0);
    }
    for (auto& sp : spans_)
        for (auto& c : sp.children) count(c, 0);
}

// The pointer leads into the spans_ vector, so loading another layout can leave it dangling.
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

// The instance gets the default placement and plays from frame 1. An unknown symbol name gives a
// bare node, not an error.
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
        // A drawing given on the instance wins over the symbol's own.
        if (!n->drawing) n->drawing = sym->drawing;
        n->button = n->button || sym->button;
        n->setClass(sym->cls);
        // The step captures this, so the Layout must outlive its nodes. playSound_ is read when
        // the step runs, so onSound may be called after the build.
        for (auto& snd : sym->cls->sounds)
            n->addStep(snd.frame, "sound " + snd.field, [this, field = snd.field](Node&) {
                if (playSound_) playSound_(field);
            });
        for (auto& c : sym->children) n->add(build(c, tick, depth + 1));
    }
    if (sym) {
        // Runs after the children are attached, so a hook can find them; their own hooks have
        // already run.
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
