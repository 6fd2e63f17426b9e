// SPDX-License-Identifier: GPL-3.0-or-later
#include "Store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace eng {

namespace {
// Keeps small key/value stores as text files, one for each store name. Handles opened under the
// same name share one in-memory record, so a value set through one is seen through the others at
// once. The disk is read when a name is first opened and written on flush, close or writePending.
// Keys and values are held to characters that fit the one-line key=value format, checked both on
// set and on parse.
constexpr size_t kMaxFile = 64 * 1024;  // our stores hold a few bytes; anything bigger is not ours

bool keyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// Store names go through this check too, and they become part of a file path: a slash, a dot or an
// empty name is refused.
bool validKey(const std::string& k) {
    if (k.empty() || k.size() > 64) return false;
    for (char c : k)
        if (!keyChar(c)) return false;
    return true;
}
bool validValue(const std::string& v) {
    if (v.size() > 256) return false;
    for (char c : v)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
    return true;
}
}  // namespace

std::optional<std::string> LocalStore::get(const std::string& key) const {
    auto it = rec_->values.find(key);
    if (it == rec_->values.end()) return std::nullopt;
    return it->second;
}

// Reads the text as a double and cuts the fraction toward zero: "3.9" gives 3, "-3.9" gives -3,
// "1e3" gives 1000. Text left over after the number, as in "12px", gives nothing.
std::optional<int> LocalStore::getInt(const std::string& key) const {
    auto v = get(key);
    if (!v || v->empty()) return std::nullopt;
    double d = 0;
    auto r = std::from_chars(v->data(), v->data() + v->size(), d);
    if (r.ec == std::errc::result_out_of_range) {
        return (*v)[0] == '-' ? INT_MIN : INT_MAX;
    }
    if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !std::isfinite(d)) return std::nullopt;
    d = std::trunc(d);
    // The limits are tested before the cast because converting a double outside int's range is
    // undefined.
    if (d >= double(INT_MAX)) return INT_MAX;
    if (d <= double(INT_MIN)) return INT_MIN;
    return int(d);
}

// Changes memory only. The call is traced even when the key or value is then refused, and a
// refusal is silent.
void LocalStore::set(const std::string& key, const std::string& value) {
    svc_.trace_.line("store " + name_ + " write " + key + "=" + value);
    if (!validKey(key) || !validValue(value)) return;
    rec_->values[key] = value;
    rec_->dirty = true;
}

bool LocalStore::flush() {
    svc_.trace_.line("store " + name_ + " flush");
    return svc_.write(name_, *rec_);
}

// Writes whether or not anything is dirty. The record stays in records_, so opening the name again
// goes on from memory.
bool LocalStore::close() {
    svc_.trace_.line("store " + name_ + " close");
    return svc_.write(name_, *rec_);
}

StoreService::StoreService(std::string dir, Trace& trace) : dir_(std::move(dir)), trace_(trace) {}

bool StoreService::validName(const std::string& name) { return validKey(name); }

std::shared_ptr<LocalStore> StoreService::open(const std::string& name) {
    trace_.line("store " + name + " open");
    // An invalid name also gets a record: it works in memory, but write refuses to save it.
    auto& rec = records_[name];
    if (!rec) {
        rec = std::make_shared<LocalStore::Record>();
        if (validName(name)) rec->values = readFile(name);
    }
    return std::shared_ptr<LocalStore>(new LocalStore(*this, name, rec));
}

std::map<std::string, std::string> StoreService::parse(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // a last line with no newline may be cut short: do not trust it
        if (nl == std::string::npos) break;
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The first '=' splits the line, so "a=b=c" is key a with value "b=c". When a key is
        // repeated, the last valid line wins.
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = line.substr(0, eq), v = line.substr(eq + 1);
        if (validKey(k) && validValue(v) && !v.empty()) out[k] = v;
    }
    return out;
}

std::map<std::string, std::string> StoreService::readFile(const std::string& name) const {
    if (dir_.empty()) return {};
    std::error_code ec;
    std::string path = fileOf(name);
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFile || !std::filesystem::is_regular_file(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text(size, '\0');
    if (!in.read(text.data(), std::streamsize(size))) return {};
    return parse(text);
}

// Reads the file afresh and passes over records_, so values set but not yet written do not show.
std::optional<std::string> StoreService::onDisk(const std::string& name, const std::string& key) const {
    if (!validName(name)) return std::nullopt;
    auto values = readFile(name);
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// Writes a temporary file, syncs it and renames it over the real one, so a failure midway leaves
// the old store whole. On failure the dirty flag is untouched, and writePending can try again.
bool StoreService::write(const std::string& name, LocalStore::Record& rec) {
    if (!validName(name) || dir_.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    std::string text = "# vocales store\n";
    for (auto& [k, v] : rec.values) text += k + "=" + v + "\n";
    std::string tmp = dir_ + "/." + name + ".store.tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) { ok = false; break; }
        done += size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // The close stands first in the expression so that the descriptor is released even when the
    // writing failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), fileOf(name).c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    // Syncing the directory makes the rename itself last through a power cut. Its result is
    // ignored, since the new file is already in place.
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    rec.dirty = false;
    return true;
}

void StoreService::writePending() {
    for (auto& [name, rec] : records_)
        if (rec->dirty) write(name, *rec);
}

}  // namespace eng
