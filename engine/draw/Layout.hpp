// SPDX-License-Identifier: GPL-3.0-or-later
// The artwork's layout as data: clip classes ("symbols"), their children and animation keys,
// and the instances that stand on each span of the main timeline. Read from *.layout files:
//
//   symbol NAME [frames=N] [stop=F,F...] [button]     a clip class
//     art FILE[#ID] [origin=X,Y|box]                  its own drawing (local 0,0 = that document point)
//     text "WORDS" font=FAMILY size=N [color=RRGGBB] [stroke=W] [anchor=center|baseline|left]
//          [fill=RRGGBB|none] [outline=W] [clip=L,T,R,B]   (see TextStyle)
//     child NAME SYMBOL|- [x= y= sx= sy= rot= alpha= frame=N] [hidden] [stopped] [button]
//           [art=FILE#ID origin=..] [text="..." font= size= color= stroke= anchor= fill= outline= gap= clip=]
//           [corner]  (a text whose registration point is its top-left; it stays where placed)
//     key CHILD FRAME [x= y= sx= sy= rot= alpha=] [show|hide] [ease=linear|in|out|inout|hold]
//     sound FRAME FIELD                               starts the catalogue sound FIELD as it shows FRAME
//   end
//   screen NAME first=FRAME last=FRAME                instances on a span of the main timeline
//     child ...
//   end
//
// A child of an inline `art=... origin=box` with no x or y stands where the document puts it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/ArtLibrary.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

struct InstanceSpec {
    std::string name;
    std::string symbol;  // empty for an inline drawing
    std::shared_ptr<const Drawing> drawing;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true, button = false, stopped = false;
    int frame = 1;
    std::string where;  // file:line, for messages
};

struct Symbol {
    std::shared_ptr<ClipClass> cls;
    std::shared_ptr<const Drawing> drawing;
    std::vector<InstanceSpec> children;
    bool button = false;
    std::string where;
};

struct Span {
    std::string name;
    int first = 1, last = 1;
    std::vector<InstanceSpec> children;
};

class Layout {
public:
    using Hook = std::function<void(Node&)>;
    static constexpr int kMaxDepth = 32;
    // Nodes one instance may make; the largest instance of the game makes about 300.
    static constexpr size_t kMaxNodes = 20000;

    // `ink`: the colour of text whose line names none.
    explicit Layout(ArtLibrary& art, uint32_t ink = 0x000000) : art_(art), ink_(ink) {}
    // Reads every *.layout file under the art folder, in name order.
    void loadDir();
    void loadText(const std::string& text, const std::string& fileName);
    // Checks that every symbol named by an instance exists, and that no instance nests too deep
    // or makes more than kMaxNodes nodes.
    void check() const;

    const Span* span(const std::string& name) const;
    const std::vector<Span>& spans() const { return spans_; }
    const Symbol* symbol(const std::string& name) const;
    ArtLibrary& art() { return art_; }

    // Makes an instance, its children, and runs the hooks of its symbol (frame steps).
    std::shared_ptr<Node> make(const InstanceSpec& spec, uint64_t tick);
    std::shared_ptr<Node> makeSymbol(const std::string& symbol, const std::string& name, uint64_t tick);
    // Code attached to every instance of a symbol as it is made (before it shows frame 1).
    void onMake(const std::string& symbol, Hook hook);
    // Who starts the sounds that clips name on their frames (by catalogue field).
    void onSound(std::function<void(const std::string& field)> play) { playSound_ = std::move(play); }
    // Throws for a frame sound whose field `known` does not accept.
    void checkSounds(const std::function<bool(const std::string&)>& known) const;

private:
    friend class LayoutReader;
    std::shared_ptr<Node> build(const InstanceSpec& spec, uint64_t tick, int depth);
    ArtLibrary& art_;
    uint32_t ink_;
    std::map<std::string, Symbol> symbols_;
    std::vector<Span> spans_;
    std::map<std::string, std::vector<Hook>> hooks_;
    std::function<void(const std::string&)> playSound_;
};

// Splits a layout line into words; "quoted words" stay whole and lose their quotes.
std::vector<std::string> splitWords(const std::string& line);
// The line without the carriage return that ends it in a file saved on Windows.
std::string withoutCr(const std::string& line);

}  // namespace eng
