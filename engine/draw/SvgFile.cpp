// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgFile.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>

#include "engine/platform/Files.hpp"

namespace eng {

namespace {
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':'; }

// Calls `ref` with the name of every entity reference (&name;) in `s`.
void eachReference(std::string_view s, const std::function<void(std::string_view)>& ref) {
    // Finds "amp" in "a &amp; b". A numeric reference such as &#38; is passed over, because '#' is
    // no name character and the name comes out empty.
    for (size_t at = s.find('&'); at != std::string_view::npos; at = s.find('&', at + 1)) {
        size_t end = at + 1;
        while (end < s.size() && nameChar(s[end])) ++end;
        if (end < s.size() && s[end] == ';' && end > at + 1) ref(s.substr(at + 1, end - at - 1));
    }
}

// The values are views into the bytes given to declarations, so that string must outlive this
// struct.
struct Entities {
    std::map<std::string, std::string_view, std::less<>> values;
    bool external = false;
};

// The general and parameter entities declared in the file: <!ENTITY [%] name "value">.
Entities declarations(const std::string& bytes) {
    Entities out;
    for (size_t at = bytes.find("<!ENTITY"); at != std::string::npos; at = bytes.find("<!ENTITY", at + 1)) {
        size_t i = at + 8;
        auto skip = [&] { while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i; };
        skip();
        // Parameter entities share one map with the general ones.
        if (i < bytes.size() && bytes[i] == '%') { ++i; skip(); }
        size_t name = i;
        while (i < bytes.size() && nameChar(bytes[i])) ++i;
        std::string n = bytes.substr(name, i - name);
        skip();
        // Anything but a quote after the name marks the file as external, the end of the bytes
        // included.
        if (i >= bytes.size() || (bytes[i] != '"' && bytes[i] != '\'')) {
            out.external = true;  // SYSTEM or PUBLIC: text from somewhere else
            continue;
        }
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside; an unclosed value runs to the end of the bytes.
        size_t close = bytes.find(bytes[i], i + 1);
        if (close == std::string::npos) close = bytes.size();
        out.values[n] = std::string_view(bytes).substr(i + 1, close - i - 1);
    }
    return out;
}
}  // namespace

std::optional<std::string> svgRefusal(const std::string& bytes) {
    size_t elements = 0;
    // Counts a '<' followed by a letter, so closing tags and declarations are left out:
    // "<g><path/></g>" gives 2.
    for (size_t at = bytes.find('<'); at != std::string::npos; at = bytes.find('<', at + 1))
        if (at + 1 < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[at + 1]))) ++elements;
    if (elements > kSvgElementLimit) return "more than " + std::to_string(kSvgElementLimit) + " elements";
    if (bytes.find("<!ENTITY") == std::string::npos) return std::nullopt;
    Entities ents = declarations(bytes);
    if (ents.external) return "an entity reads another file";
    // How long each entity grows once expanded, counted up to the limit; a loop counts as past it.
    std::map<std::string_view, size_t> grown;
    // The length of a value plus that of everything it refers to. If a is 10 bytes and b is
    // "&a;&a;", b gives 6 + 10 + 10 = 26. Results are kept in `grown`, or nested entities would be
    // walked again for each use and the work would multiply at every level.
    std::function<size_t(std::string_view, int)> size = [&](std::string_view name, int depth) -> size_t {
        auto known = grown.find(name);
        if (known != grown.end()) return known->second;
        auto v = ents.values.find(name);
        if (v == ents.values.end()) return 0;  // a predefined one (&amp;) or none
        // Ends the recursion for an entity that reaches itself, which has no entry in `grown`
        // until its first call returns. A chain nested deeper than this is refused as well.
        if (depth > 40) return kSvgExpandLimit + 1;
        size_t n = v->second.size();
        // Capping after every addition keeps the sum from overflowing however many references
        // there are.
        eachReference(v->second, [&](std::string_view r) { n = std::min(kSvgExpandLimit + 1, n + size(r, depth + 1)); });
        return grown[name] = n;
    };
    size_t total = bytes.size();
    // The whole file is scanned, declarations included, so the total leans high: references inside
    // values count here too.
    eachReference(bytes, [&](std::string_view r) { total = std::min(kSvgExpandLimit + 1, total + size(r, 0)); });
    if (total > kSvgExpandLimit) return "its entities expand past " + std::to_string(kSvgExpandLimit >> 20) + " MiB";
    return std::nullopt;
}

RsvgHandle* parseSvgFile(const std::string& path, std::string& why) {
    auto bytes = readBounded(path, kArtFileLimit, &why);
    if (!bytes) return nullptr;
    if (auto refused = svgRefusal(*bytes)) {
        why = *refused;
        return nullptr;
    }
    // The stream does not copy the bytes and has no function to free them, so `bytes` must live
    // until the parse is done.
    GInputStream* in = g_memory_input_stream_new_from_data(bytes->data(), gssize(bytes->size()), nullptr);
    GFile* base = g_file_new_for_path(path.c_str());
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_stream_sync(in, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
    g_object_unref(base);
    g_object_unref(in);
    if (!h) {
        why = err ? err->message : "unreadable";
        // Keeps the reason on one line, since callers put it inside their own message.
        for (auto& ch : why)
            if (ch == '\n' || ch == '\r') ch = ' ';
        while (!why.empty() && why.back() == ' ') why.pop_back();
    }
    if (err) g_error_free(err);
    return h;
}

std::optional<std::array<double, 4>> rootViewBox(const std::string& bytes) {
    size_t tag = bytes.find("<svg");
    if (tag == std::string::npos) return std::nullopt;
    size_t end = bytes.find('>', tag);
    size_t at = bytes.find("viewBox=", tag);
    // The attribute must lie inside the root tag, so a viewBox on a later element is not taken.
    // "viewBox=" is 8 characters: the quote is at +8 and the value starts at +9.
    if (end == std::string::npos || at == std::string::npos || at > end || at + 9 > end) return std::nullopt;
    char quote = bytes[at + 8];
    size_t close = bytes.find(quote, at + 9);
    if ((quote != '"' && quote != '\'') || close == std::string::npos || close > end) return std::nullopt;
    std::array<double, 4> v{};
    const char* p = bytes.data() + at + 9;
    const char* stop = bytes.data() + close;
    for (double& x : v) {
        while (p < stop && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
        // from_chars ignores the locale, so the decimal sign is always a point. "0 0 100,50" reads
        // as {0, 0, 100, 50}; fewer than four numbers give nothing, and text after the fourth is
        // ignored.
        auto r = std::from_chars(p, stop, x);
        if (r.ec != std::errc()) return std::nullopt;
        p = r.ptr;
    }
    return v;
}

}  // namespace eng
