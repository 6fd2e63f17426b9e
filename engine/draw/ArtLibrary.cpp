// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/draw/ArtLibrary.hpp"

#include "engine/draw/ArtBoxes.hpp"
#include "engine/draw/SvgFile.hpp"
#include "engine/platform/Files.hpp"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace eng {

// Hands out shared drawings and fonts, loaded at the first request and then kept by path or
// family. The constructor takes in the box file's measures; a request for a drawing hashes the
// file's bytes and uses those measures only if hash and view box agree, else the file is parsed
// and measured afresh. The hashes noted on the way let boxFile() write out what has been loaded,
// so it belongs after the loading. The caches have no lock: preload() parses on other threads but
// fills the caches from the calling one.
ArtLibrary::ArtLibrary(std::string artDir, bool useBoxFile) : dir_(std::move(artDir)) {
    if (!useBoxFile) return;
    auto text = readBounded(dir_ + "/" + BoxFileName, kBoxFileLimit);
    if (!text) return;  // every file is measured as it loads
    BoxFileText read = readBoxFile(*text);
    for (auto& [path, e] : read.drawings) known_[path] = {e.hash, std::move(e.measures)};
    knownFonts_ = std::move(read.fonts);
}

std::shared_ptr<const SvgDocument> ArtLibrary::fromBoxFile(const std::string& relPath) {
    std::string path = dir_ + "/" + relPath;
    auto bytes = readBounded(path, kArtFileLimit);
    if (!bytes) return nullptr;
    uint64_t hash = bytesHash(*bytes);
    // Noted even when the box file has nothing that fits: the file is then measured by the caller,
    // and boxFile() leaves out documents without a hash.
    hashes_[relPath] = hash;
    auto k = known_.find(relPath);
    // `k` may be read only once it is known to be found, and the root viewBox is looked up only
    // for bytes whose hash matches.
    if (k == known_.end() || k->second.hash != hash || !boxesFit(k->second.measures, rootViewBox(*bytes)))
        return nullptr;
    return std::make_shared<const SvgDocument>(path, k->second.measures);
}

std::shared_ptr<const SvgDocument> ArtLibrary::svg(const std::string& relPath) {
    if (!staysInside(relPath)) throw AssetError("art file outside the art folder: " + relPath);
    auto it = docs_.find(relPath);
    if (it != docs_.end()) return it->second;
    auto doc = fromBoxFile(relPath);
    if (!doc) {
        // If this throws, nothing has been stored, so the next request for the file tries again.
        doc = std::make_shared<const SvgDocument>(dir_ + "/" + relPath);
        measuredHere_.push_back(relPath);
    }
    docs_[relPath] = doc;
    return doc;
}

void ArtLibrary::preload(const std::map<std::string, std::vector<std::string>>& idsByFile) {
    std::vector<std::pair<std::string, const std::vector<std::string>*>> jobs;
    for (auto& [file, ids] : idsByFile) {
        if (docs_.count(file) || !staysInside(file)) continue;
        // Done before the threads start, as fromBoxFile() writes hashes_ without a lock.
        if (auto doc = fromBoxFile(file)) docs_[file] = doc;
        else jobs.emplace_back(file, &ids);
    }
    // One slot per job, sized before the threads start: a thread writes only the slots of the jobs
    // it drew, so they need no lock.
    std::vector<std::shared_ptr<const SvgDocument>> done(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                auto doc = std::make_shared<const SvgDocument>(dir_ + "/" + jobs[i].first);
                for (auto& id : *jobs[i].second)
                    if (doc->hasElement(id)) doc->inkBox(id);
                done[i] = doc;
            } catch (const AssetError&) {
                // reported with its layout line when the layout asks for it
            }
        }
    };
    // hardware_concurrency() may return 0, hence the lower bound.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 3 jobs on 8 cores start 2 threads, and a
    // single job starts none.
    for (unsigned t = 1; t < n && t < jobs.size(); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // Goes in job order, so measuredHere_ comes out the same however the threads ran. A file that
    // failed has an empty slot and stays out of docs_, which makes svg() try it again.
    for (size_t i = 0; i < jobs.size(); ++i)
        if (done[i]) {
            docs_[jobs[i].first] = done[i];
            measuredHere_.push_back(jobs[i].first);
        }
}

void ArtLibrary::letGoUnshown(const Node& root) {
    std::unordered_set<const SvgDocument*> shown;
    std::vector<const Node*> todo{&root};
    // Visibility is not looked at, so a hidden node under the root also keeps its document's
    // parse.
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        // Addresses are enough to compare, as svg() gives out one document per path. A node with
        // no drawing gives a null cast and is passed over.
        if (auto* art = dynamic_cast<const SvgArt*>(n->drawing.get())) shown.insert(&art->document());
        for (auto& c : n->children()) todo.push_back(c.get());
    }
    for (auto& [path, doc] : docs_)
        if (doc->parsed() && !shown.count(doc.get())) doc->letGo();
}

// Covers only what this library has loaded: an entry of the old box file that was not asked for is
// not carried over.
std::string ArtLibrary::boxFile() const {
    BoxFile out;
    for (auto& [path, doc] : docs_) {
        auto h = hashes_.find(path);
        if (h != hashes_.end()) out[path] = {h->second, doc->measures()};
    }
    FontBoxes fonts;
    for (auto& [family, font] : fonts_) {
        auto h = fontHashes_.find(family);
        if (h != fontHashes_.end()) fonts[family] = {h->second, Font::engine(), font->measures()};
    }
    return writeBoxFile(out, fonts);
}

std::vector<std::string> ArtLibrary::textsMeasuredHere() const {
    std::vector<std::string> out;
    for (auto& [family, font] : fonts_)
        for (auto& t : font->measuredHere()) out.push_back(family + " " + t);
    return out;
}

std::shared_ptr<const SvgArt> ArtLibrary::art(const std::string& relPath, const std::string& id, Point origin,
                                               bool boxOrigin) {
    auto doc = svg(relPath);
    if (!doc->hasElement(id)) throw AssetError("art file " + doc->path() + " has no element \"" + id + "\"");
    if (boxOrigin) {
        Rect ink = doc->inkBox(id);
        // Rounded down: ink starting at (12.7, -3.2) gets the origin (12, -4). An element without
        // ink gets (0, 0), whatever origin was passed in.
        origin = ink.empty ? Point{0, 0} : Point{std::floor(ink.left), std::floor(ink.top)};
    }
    return std::make_shared<const SvgArt>(doc, id, origin);
}

std::shared_ptr<const Font> ArtLibrary::font(const std::string& family) {
    auto it = fonts_.find(family);
    if (it != fonts_.end()) return it->second;
    static std::once_flag fcInit;
    std::call_once(fcInit, [] { FcInit(); });
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // Fontconfig gives the nearest font when the family is missing, so a match alone proves
    // nothing; the name found is compared below, ignoring case.
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    std::string file, found;
    if (match) {
        FcChar8* s = nullptr;
        // The string belongs to the match, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) file = reinterpret_cast<char*>(s);
        if (FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch) found = reinterpret_cast<char*>(s);
        FcPatternDestroy(match);
    }
    if (file.empty() || strcasecmp(found.c_str(), family.c_str()) != 0)
        throw AssetError("font \"" + family + "\" is not installed");
    // The box file's measures hold for the very file it measured, by the same FreeType and cairo.
    TextMeasures known;
    // A font file that cannot be read here gets no hash: no known measures are used for it, and
    // boxFile() leaves the family out.
    if (auto hash = fileHash(file)) {
        fontHashes_[family] = *hash;
        auto k = knownFonts_.find(family);
        if (k != knownFonts_.end() && k->second.hash == *hash && k->second.engine == Font::engine())
            known = std::move(k->second.measures);
    }
    auto f = std::make_shared<const Font>(family, file, std::move(known));
    fonts_[family] = f;
    return f;
}

}  // namespace eng
