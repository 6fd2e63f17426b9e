// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a layout file line by line: one reader for each kind of line of the grammar in
// Layout.hpp.
#include "engine/draw/Layout.hpp"

#include "engine/draw/LayoutNumbers.hpp"
#include "engine/platform/Parse.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace eng {

using namespace layout;

namespace {

// Turns the text of a layout file into symbols and spans, written straight into the Layout. read
// splits each line into words and hands them to the method that its first word names; the option
// words are sorted into an Attrs, whose values are converted and range checked as they are used. A
// symbol or screen line opens a block by setting sym_ or span_, the lines after it add to that
// block, and end closes it. Names of symbols and children are not resolved here, since their
// definitions may come later; Layout::check does that.
struct Attrs {
    std::map<std::string, std::string> kv;
    std::vector<std::string> flags;
    bool has(const std::string& k) const { return kv.count(k) > 0; }
    bool flag(const std::string& f) const { return std::find(flags.begin(), flags.end(), f) != flags.end(); }
};

Attrs attrs(const std::vector<std::string>& w, size_t from) {
    Attrs a;
    for (size_t i = from; i < w.size(); ++i) {
        // The split is at the first =, so a value may itself contain one: text=a=b gives the key
        // text and the value a=b. When a key is repeated on a line, the last value wins.
        auto eq = w[i].find('=');
        if (eq == std::string::npos) a.flags.push_back(w[i]);
        else a.kv[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    return a;
}

uint32_t colour(const std::string& s, const std::string& where) {
    std::string h = s[0] == '#' ? s.substr(1) : s;
    // The digits are read as one hexadecimal number, so ff8000 and #ff8000 both give 0xff8000. The
    // length test refuses short forms such as fff, which would otherwise parse as a different
    // colour.
    auto v = parseWhole<uint32_t>(h, 16);
    if (h.size() != 6 || !v) throw AssetError(where + ": not a colour: " + s);
    return *v;
}

Point pair(const std::string& s, const std::string& where) {
    auto c = s.find(',');
    if (c == std::string::npos) throw AssetError(where + ": expected X,Y: " + s);
    // Everything after the first comma goes to the second number, so 1,2,3 fails there as "2,3"
    // instead of losing its last part.
    return {number(s.substr(0, c), where, kPlace), number(s.substr(c + 1), where, kPlace)};
}

Rect box(const std::string& s, const std::string& where) {
    double v[4];
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three numbers each end at a comma and the fourth takes the rest of the text,
        // so too few numbers fail here and a fifth makes the last one unreadable.
        size_t to = i < 3 ? s.find(',', from) : s.size();
        if (to == std::string::npos) throw AssetError(where + ": expected L,T,R,B: " + s);
        v[i] = number(s.substr(from, to - from), where, kPlace);
        from = to + 1;
    }
    // Left must be less than right and top less than bottom; equal edges are refused as well.
    if (!(v[0] < v[2] && v[1] < v[3])) throw AssetError(where + ": empty box: " + s);
    return Rect::of(v[0], v[1], v[2], v[3]);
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

// Reads one file and is then thrown away. As a friend of Layout it fills symbols_ and spans_
// directly. At most one of sym_ and span_ is set at a time, because both symbol and screen refuse
// to start while either is.
class LayoutReader {
public:
    LayoutReader(Layout& layout, std::string file) : l_(layout), file_(std::move(file)) {}
    void read(const std::string& text);

private:
    using Words = std::vector<std::string>;
    using LineReader = void (LayoutReader::*)(const Words&);
    void symbol(const Words& w);
    void screen(const Words& w);
    void end(const Words& w);
    void drawing(const Words& w);  // art or text
    void child(const Words& w);
    void key(const Words& w);
    void sound(const Words& w);
    // An SVG element when `artRef` names one, else a line of text.
    std::shared_ptr<const Drawing> drawingOf(const Attrs& a, const std::string& artRef, const std::string& words,
                                             bool& boxOrigin) const {
        // Cleared first because textDrawing has no such parameter, and place casts the drawing to
        // SvgArt when the flag is true.
        boxOrigin = false;
        return artRef.empty() ? textDrawing(a, words) : svgDrawing(a, artRef, boxOrigin);
    }
    std::shared_ptr<const Drawing> svgDrawing(const Attrs& a, const std::string& artRef, bool& boxOrigin) const;
    std::shared_ptr<const Drawing> textDrawing(const Attrs& a, const std::string& words) const;
    void place(InstanceSpec& c, const Attrs& a, bool boxOrigin) const;
    AssetError error(const std::string& what) const { return AssetError(where_ + ": " + what); }

    Layout& l_;
    std::string file_;
    std::string where_;  // file:line of the line being read
    Symbol* sym_ = nullptr;
    Span* span_ = nullptr;
};

// When a line throws, what the earlier lines stored stays in the Layout, so a failed load leaves
// it partly filled.
void LayoutReader::read(const std::string& text) {
    static const std::map<std::string, LineReader> readers = {
        {"symbol", &LayoutReader::symbol}, {"screen", &LayoutReader::screen}, {"end", &LayoutReader::end},
        {"art", &LayoutReader::drawing},   {"text", &LayoutReader::drawing},  {"child", &LayoutReader::child},
        {"key", &LayoutReader::key},       {"sound", &LayoutReader::sound},
    };
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments count too, so the number in a message matches the file.
        ++lineNo;
        where_ = file_ + ":" + std::to_string(lineNo);
        auto w = splitWords(withoutCr(line));
        // A # marks a comment only where it starts the first word; further on it belongs to a
        // value, as in art=FILE#ID.
        if (w.empty() || w[0][0] == '#') continue;
        auto r = readers.find(w[0]);
        if (r == readers.end()) throw error("unknown word: " + w[0]);
        (this->*r->second)(w);
    }
    // The message names the file alone, since the missing end belongs to no particular line.
    if (sym_ || span_) throw AssetError(file_ + ": block not closed with end");
}

// `symbol NAME [frames=N] [stop=F,F...] [button]`
void LayoutReader::symbol(const Words& w) {
    if (sym_ || span_) throw error("symbol inside another block");
    if (w.size() < 2) throw error("symbol needs a name");
    const std::string& name = w[1];
    // The map is shared by every file read into this Layout, so a name must be unique across
    // files, not just within one.
    if (l_.symbols_.count(name)) throw error("symbol defined twice: " + name);
    Attrs a = attrs(w, 2);
    // References to map entries stay valid as others are added, so sym_ can be held until the
    // block ends.
    sym_ = &l_.symbols_[name];
    sym_->where = where_;
    sym_->cls = std::make_shared<ClipClass>();
    sym_->cls->name = name;
    if (a.has("frames")) sym_->cls->frames = whole(a.kv.at("frames"), where_, kFrame);
    if (a.has("stop")) {
        std::stringstream ss(a.kv.at("stop"));
        std::string part;
        while (std::getline(ss, part, ',')) sym_->cls->stops.push_back(whole(part, where_, kFrame));
    }
    sym_->button = a.flag("button");
}

// `screen NAME first=FRAME last=FRAME`
void LayoutReader::screen(const Words& w) {
    if (sym_ || span_) throw error("screen inside another block");
    if (w.size() < 2) throw error("screen needs a name");
    Attrs a = attrs(w, 2);
    l_.spans_.push_back({});
    // This points into a vector and would dangle after another push_back. That cannot happen while
    // the block is open, because a second screen line is refused until end clears span_.
    span_ = &l_.spans_.back();
    span_->name = w[1];
    span_->first = whole(a.kv.count("first") ? a.kv.at("first") : "1", where_, kFrame);
    // Without last= the span covers a single frame: first=40 alone gives 40 to 40.
    span_->last = whole(a.kv.count("last") ? a.kv.at("last") : std::to_string(span_->first), where_, kFrame);
}

// `end`
void LayoutReader::end(const Words&) {
    if (!sym_ && !span_) throw error("end without a block");
    if (sym_)
        for (auto& t : sym_->cls->tracks) {
            // Keys may be written in any order. The stable sort puts them in frame order and keeps
            // keys of the same frame in the order they were written.
            std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& p, auto& q) { return p.frame < q.frame; });
            t.keys.shrink_to_fit();
        }
    sym_ = nullptr;
    span_ = nullptr;
}

// `art FILE[#ID] [origin=X,Y|box]` or `text "WORDS" font=... ...`: the symbol's own drawing.
void LayoutReader::drawing(const Words& w) {
    const std::string& cmd = w[0];
    if (!sym_) throw error(cmd + " outside a symbol");
    if (w.size() < 2) throw error(cmd + " needs a value");
    bool box = false;
    Attrs a = attrs(w, 2);
    // A later art or text line in the same symbol replaces this drawing. The box flag is dropped,
    // since a symbol has no placement of its own; that belongs to its instances.
    sym_->drawing = drawingOf(a, cmd == "art" ? w[1] : "", cmd == "text" ? w[1] : "", box);
}

// `child NAME SYMBOL|- [placement] [hidden] [stopped] [button] [art=... | text=...] [corner]`
void LayoutReader::child(const Words& w) {
    if (!sym_ && !span_) throw error("child outside a block");
    if (w.size() < 3) throw error("child needs a name and a symbol (or -)");
    InstanceSpec c;
    c.where = where_;
    c.name = w[1];
    // A dash leaves the symbol empty, which marks an inline child, and such a child must bring its
    // own drawing. A child with a symbol may also give art= or text=, and build then uses that
    // drawing in place of the symbol's.
    if (w[2] != "-") c.symbol = w[2];
    Attrs a = attrs(w, 3);
    bool box = false;
    if (a.has("art") || a.has("text"))
        c.drawing = drawingOf(a, a.has("art") ? a.kv.at("art") : "", a.has("text") ? a.kv.at("text") : "", box);
    else if (c.symbol.empty())
        throw error("inline child needs art= or text=");
    place(c, a, box);
    c.visible = !a.flag("hidden");
    c.stopped = a.flag("stopped");
    c.button = a.flag("button");
    (sym_ ? sym_->children : span_->children).push_back(std::move(c));
}

void LayoutReader::place(InstanceSpec& c, const Attrs& a, bool boxOrigin) const {
    if (boxOrigin && !a.has("x") && !a.has("y")) {
        // stands where the document draws it
        auto& art = static_cast<const SvgArt&>(*c.drawing);
        Rect ink = art.document().inkBox(art.id());
        // Rounded down to whole units, so ink that begins at 12.7 is placed at 12. Giving either x
        // or y turns this off, and the other then stays 0.
        if (!ink.empty) { c.x = std::floor(ink.left); c.y = std::floor(ink.top); }
    }
    if (a.has("x")) c.x = number(a.kv.at("x"), where_, kPlace);
    if (a.has("y")) c.y = number(a.kv.at("y"), where_, kPlace);
    if (a.has("sx")) c.scaleX = number(a.kv.at("sx"), where_, kScale);
    if (a.has("sy")) c.scaleY = number(a.kv.at("sy"), where_, kScale);
    // Read after sx and sy, so scale= overrides both.
    if (a.has("scale")) c.scaleX = c.scaleY = number(a.kv.at("scale"), where_, kScale);
    if (a.has("rot")) c.rotation = number(a.kv.at("rot"), where_, kTurn);
    if (a.has("alpha")) c.alpha = number(a.kv.at("alpha"), where_, kAlpha);
    if (a.has("frame")) c.frame = whole(a.kv.at("frame"), where_, kFrame);
    // Must come after the position and scale are final, because the corner offset is multiplied by
    // the scale: x=100, a corner at 5 and sx=2 give 110. The cast gives null for a child without a
    // drawing, which skips this.
    if (auto* t = dynamic_cast<const TextArt*>(c.drawing.get()); t && t->style().corner) {
        // the letter stays where the layout shows it; only its registration point moves
        c.x += t->corner().x * c.scaleX;
        c.y += t->corner().y * c.scaleY;
    }
}

// `key CHILD FRAME [x= y= sx= sy= rot= alpha=] [show|hide] [ease=...]`
void LayoutReader::key(const Words& w) {
    if (!sym_) throw error("key outside a symbol");
    if (w.size() < 3) throw error("key needs a child and a frame");
    Key k;
    k.frame = whole(w[2], where_, kFrame);
    Attrs a = attrs(w, 3);
    // Sets a value only if the line names it, so a key can carry x alone and leave the others
    // unset.
    auto opt = [&](const char* n, Key::Value v, Range r) {
        if (a.has(n)) k.set(v, number(a.kv.at(n), where_, r));
    };
    opt("x", Key::X, kPlace); opt("y", Key::Y, kPlace); opt("sx", Key::ScaleX, kScale); opt("sy", Key::ScaleY, kScale);
    opt("rot", Key::Rotation, kTurn); opt("alpha", Key::Alpha, kAlpha);
    if (a.has("scale")) {
        double v = number(a.kv.at("scale"), where_, kScale);
        k.set(Key::ScaleX, v);
        k.set(Key::ScaleY, v);
    }
    if (a.flag("show")) k.visible = true;
    // Tested after show, so hide wins when a line has both.
    if (a.flag("hide")) k.visible = false;
    if (a.has("ease")) k.ease = easeOf(a.kv.at("ease"), where_);
    auto& tracks = sym_->cls->tracks;
    // Each child has one track, found by name and created at its first key. The child may still be
    // undeclared at this point; Layout::check looks for it later.
    auto it = std::find_if(tracks.begin(), tracks.end(), [&](auto& t) { return t.child == w[1]; });
    if (it == tracks.end()) {
        tracks.push_back({w[1], {}});
        it = tracks.end() - 1;
    }
    it->keys.push_back(k);
}

// `sound FRAME FIELD`
void LayoutReader::sound(const Words& w) {
    if (!sym_) throw error("sound outside a symbol");
    if (w.size() != 3) throw error("sound needs a frame and a sound name");
    // Not read with whole, which would cut 2.5 to 2: a sound frame with a fraction is refused, as
    // is one beyond the clip's frame count. That count is already known, because frames= stands on
    // the symbol line.
    double f = number(w[1], where_);
    if (!(f >= 1 && f <= sym_->cls->frames) || f != std::floor(f))
        throw error("sound frame not a frame of the clip: " + w[1]);
    // The position is stored with the sound so that checkSounds can name this line long after the
    // file was read.
    sym_->cls->sounds.push_back({int(f), w[2], where_});
}

std::shared_ptr<const Drawing> LayoutReader::svgDrawing(const Attrs& a, const std::string& artRef,
                                                        bool& boxOrigin) const {
    // The reference ui.svg#ok gives the file ui.svg and the id ok; with no # the id is empty.
    auto hash = artRef.find('#');
    std::string file = artRef.substr(0, hash);
    std::string id = hash == std::string::npos ? "" : artRef.substr(hash + 1);
    Point origin{0, 0};
    boxOrigin = false;
    if (a.has("origin")) {
        if (a.kv.at("origin") == "box") boxOrigin = true;
        else origin = pair(a.kv.at("origin"), where_);
    }
    try {
        return l_.art_.art(file, id, origin, boxOrigin);
    } catch (const AssetError& e) {
        // Thrown again so that the message starts with the layout line that asked for the drawing.
        throw error(e.what());
    }
}

std::shared_ptr<const Drawing> LayoutReader::textDrawing(const Attrs& a, const std::string& words) const {
    TextStyle st;
    st.rgb = l_.ink_;
    if (!a.has("font")) throw error("text needs font=");
    try {
        st.font = l_.art_.font(a.kv.at("font"));
    } catch (const AssetError& e) {
        throw error(e.what());
    }
    if (a.has("size")) st.size = number(a.kv.at("size"), where_, kTextSize);
    if (a.has("color")) st.rgb = colour(a.kv.at("color"), where_);
    if (a.has("stroke")) st.stroke = number(a.kv.at("stroke"), where_, kWidth);
    if (a.has("anchor")) st.anchor = a.kv.at("anchor");
    if (a.has("fill")) {
        if (a.kv.at("fill") == "none") st.body = false;
        else st.fill = colour(a.kv.at("fill"), where_);
    }
    if (a.has("outline")) st.outline = number(a.kv.at("outline"), where_, kWidth);
    if (a.has("gap")) st.gap = number(a.kv.at("gap"), where_, kWidth);
    if (a.has("clip")) st.clip = box(a.kv.at("clip"), where_);
    st.corner = a.flag("corner");
    // With the body turned off the outline is all that is left to paint, so a width of 0 would
    // give invisible text.
    if (!st.body && st.outline <= 0) throw error("fill=none paints nothing without outline=");
    return std::make_shared<TextArt>(words, st);
}

// Each call gets a fresh reader, so a block cannot run on from one file into the next.
void Layout::loadText(const std::string& text, const std::string& fileName) { LayoutReader(*this, fileName).read(text); }

}  // namespace eng
