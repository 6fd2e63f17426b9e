// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenCheck.hpp"

#include <sstream>
#include <unordered_set>

#include "Main.hpp"
#include "Screens.hpp"
#include "engine/draw/Layout.hpp"

namespace vocales {

namespace {

using Specs = std::vector<const eng::InstanceSpec*>;

Specs childrenOf(const eng::Layout& layout, const eng::InstanceSpec& spec) {
    Specs out;
    if (spec.symbol.empty()) return out;
    if (const eng::Symbol* sym = layout.symbol(spec.symbol))
        for (auto& c : sym->children) out.push_back(&c);
    return out;
}

// The layout's check keeps instances from nesting deeper than Layout::kMaxDepth.
const eng::InstanceSpec* findDeep(const eng::Layout& layout, const Specs& specs, const std::string& name,
                                  int depth = 0) {
    if (depth > eng::Layout::kMaxDepth) return nullptr;
    for (const eng::InstanceSpec* s : specs) {
        if (s->name == name) return s;
        if (auto* d = findDeep(layout, childrenOf(layout, *s), name, depth + 1)) return d;
    }
    return nullptr;
}

const eng::InstanceSpec* childNamed(const Specs& specs, const std::string& name) {
    for (const eng::InstanceSpec* s : specs)
        if (s->name == name) return s;
    return nullptr;
}

Specs topLevel(const eng::Layout& layout, int frame) {
    Specs out;
    for (const eng::Span& span : layout.spans())
        if (span.first <= frame && frame <= span.last)
            for (auto& c : span.children) out.push_back(&c);
    return out;
}

// Every instance name under `specs`, at any depth.
void collectNames(const eng::Layout& layout, const Specs& specs, std::unordered_set<std::string>& out, int depth = 0) {
    if (depth > eng::Layout::kMaxDepth) return;
    for (const eng::InstanceSpec* s : specs) {
        out.insert(s->name);
        collectNames(layout, childrenOf(layout, *s), out, depth + 1);
    }
}

// The file that describes a frame: that of the narrowest span on it.
std::string fileOf(const eng::Layout& layout, int frame) {
    const eng::Span* best = nullptr;
    for (const eng::Span& span : layout.spans())
        if (span.first <= frame && frame <= span.last && !span.children.empty() &&
            (!best || span.last - span.first < best->last - best->first))
            best = &span;
    if (!best) return "the layout";
    const std::string& where = best->children.front().where;
    return where.substr(0, where.rfind(':'));
}

}  // namespace

// The same rule as Main::find: a single name anywhere, or a path whose first part stands at
// the top level (or, failing that, anywhere) and whose other parts are children in turn.
bool layoutHas(const eng::Layout& layout, int frame, const std::string& name) {
    Specs top = topLevel(layout, frame);
    if (name.find('.') == std::string::npos) return findDeep(layout, top, name) != nullptr;
    std::stringstream ss(name);
    std::string part;
    std::getline(ss, part, '.');
    const eng::InstanceSpec* at = childNamed(top, part);
    if (!at) at = findDeep(layout, top, part);
    while (at && std::getline(ss, part, '.')) at = childNamed(childrenOf(layout, *at), part);
    return at != nullptr;
}

// Every letter clip class the layout has holds the children of all four styles.
void checkLetterClips(const eng::Layout& layout) {
    for (const LetterClip& c : letterClips()) {
        const eng::Symbol* sym = layout.symbol(c.className);
        if (!sym) continue;
        Specs children;
        for (auto& child : sym->children) children.push_back(&child);
        for (auto& names : c.variants)
            for (const char* n : names)
                if (n && !childNamed(children, n))
                    throw eng::AssetError(sym->where.substr(0, sym->where.rfind(':')) + ": the letter clip " +
                                          c.className + " has no \"" + n + "\"");
    }
}

// The grown-ups' gate is a clip made over any screen: its class and the parts it uses.
void checkGate(const eng::Layout& layout) {
    const eng::Symbol* sym = layout.symbol(AdultGate::kSymbol);
    if (!sym) throw eng::AssetError(std::string("the layout has no clip class ") + AdultGate::kSymbol);
    Specs children;
    for (auto& child : sym->children) children.push_back(&child);
    Names names;
    AdultGate::declare(names);
    for (const std::string& n : names)
        if (!childNamed(children, n))
            throw eng::AssetError(sym->where.substr(0, sym->where.rfind(':')) + ": the grown-ups' gate has no \"" + n +
                                  "\"");
}

void checkScreenNames(Main& m, const eng::Layout& layout) {
    checkLetterClips(layout);
    checkGate(layout);
    for (const ScreenRow& row : screenTable()) {
        if (!row.names) continue;
        Names names;
        row.names(m, names);
        int frame = frameOf(row.screen);
        // A single name is anywhere on the screen: one walk answers them all.
        std::unordered_set<std::string> anywhere;
        collectNames(layout, topLevel(layout, frame), anywhere);
        for (const std::string& name : names)
            if (name.find('.') == std::string::npos ? !anywhere.count(name) : !layoutHas(layout, frame, name))
                throw eng::AssetError(fileOf(layout, frame) + ": the " + row.traceName + " screen has no \"" + name +
                                      "\"");
    }
}

}  // namespace vocales
