// SPDX-License-Identifier: GPL-3.0-or-later
#include "Store.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {
// Keeps small named stores of key=value lines, one file each, with a shared copy in memory.
// Opening a store reads its file once into a record; gets and sets work on that record, and flush,
// close or writePending write it out whole. Reading and setting apply the same key and value
// checks, so a damaged line is dropped without losing the rest. Writing goes through a temporary
// file and a rename, and a record stays dirty until that succeeds.
constexpr size_t kMaxFile = 64 * 1024;  // our stores hold a few bytes; anything bigger is not ours

bool keyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool validKey(const std::string& k) {
    if (k.empty() || k.size() > 64) return false;
    for (char c : k)
        if (!keyChar(c)) return false;
    return true;
}
// ".NAME.store.XXXXXX", as mkostemp fills it in for a save of store NAME.
bool temporaryName(const std::string& f) {
    static const std::string mid = ".store.";
    constexpr size_t kRandom = 6;
    // The shortest length allowed keeps the subtraction below from wrapping. For
    // ".game.store.a1B2c3", 18 characters, at is 18 - 6 - 7 = 5, and the name is the 4 characters
    // from 1.
    if (f.size() < 1 + mid.size() + kRandom || f[0] != '.') return false;
    size_t at = f.size() - kRandom - mid.size();
    if (f.compare(at, mid.size(), mid) != 0 || !validKey(f.substr(1, at - 1))) return false;
    for (size_t i = f.size() - kRandom; i < f.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(f[i]))) return false;
    return true;
}
// Printable ASCII alone, so no value can hold a newline and break the line format. An "=" is
// allowed, as parse splits at the first one.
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

// Read as a double and cut toward zero, so "3.7" gives 3 and "1e3" gives 1000; text with anything
// after the number gives none.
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
    // Clamped before the cast, because converting a double outside the range of int is undefined:
    // "3000000000" gives 2147483647.
    if (d >= double(INT_MAX)) return INT_MAX;
    if (d <= double(INT_MIN)) return INT_MIN;
    return int(d);
}

void LocalStore::set(const std::string& key, const std::string& value) {
    svc_.trace_.line("store " + name_ + " write " + key + "=" + value);
    // A refused pair has already been traced, but the record keeps its old value and is not marked
    // dirty.
    if (!validKey(key) || !validValue(value)) return;
    rec_->values[key] = value;
    rec_->dirty = true;
}

// Writes whether or not the record is dirty, so the file is made even for a store with no values.
bool LocalStore::flush() {
    svc_.trace_.line("store " + name_ + " flush");
    return svc_.write(name_, *rec_);
}

bool LocalStore::close() {
    svc_.trace_.line("store " + name_ + " close");
    return svc_.write(name_, *rec_);
}

StoreService::StoreService(std::string dir, Trace& trace, Complaint complain, std::string header)
    : dir_(std::move(dir)), trace_(trace), complain_(std::move(complain)), header_(std::move(header)) {}

bool StoreService::validName(const std::string& name) { return validKey(name); }

int StoreService::removeStaleTemporaries(const std::string& dir) {
    if (dir.empty()) return 0;
    // The folder is opened once and its entries are then checked and removed relative to that
    // descriptor, so swapping the folder's path midway cannot redirect the removals.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0) return 0;
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        ::close(dfd);
        return 0;
    }
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        std::string f = e->d_name;
        struct stat st {};
        if (!temporaryName(f) || ::fstatat(dfd, f.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlinkat(dfd, f.c_str(), 0) == 0) ++removed;
    }
    ::closedir(d);  // closes dfd too
    return removed;
}

std::shared_ptr<LocalStore> StoreService::open(const std::string& name) {
    trace_.line("store " + name + " open");
    // Handles opened under one name share one record, so each sees the other's sets at once and
    // the file is not read again. An invalid name also gets a record, but it starts empty and
    // write refuses it.
    auto& rec = records_[name];
    if (!rec) {
        rec = std::make_shared<LocalStore::Record>();
        if (validName(name)) rec->values = readFile(name);
    }
    return std::shared_ptr<LocalStore>(new LocalStore(*this, name, rec));
}

// Lines that do not fit are skipped one by one, and a repeated key keeps its last value. "a=b=c"
// gives a the value "b=c". An empty value is dropped, so a key saved as "k=" is absent when read
// back.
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
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = line.substr(0, eq), v = line.substr(eq + 1);
        if (validKey(k) && validValue(v) && !v.empty()) out[k] = v;
    }
    return out;
}

std::map<std::string, std::string> StoreService::readFile(const std::string& name) const {
    if (dir_.empty()) return {};
    // Only a regular file of our size, never through a link nor waiting on a pipe.
    int fd = ::open(fileOf(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMaxFile) {
        text.resize(size_t(st.st_size) + 1);  // one more: a file that grew shows
        size_t got = 0;
        ssize_t n = 0;
        while (got < text.size() && (n = ::read(fd, text.data() + got, text.size() - got)) > 0) got += size_t(n);
        // A read error or a file past the limit empties the text, so the store starts with no
        // values rather than with part of them.
        text.resize(n < 0 || got > kMaxFile ? 0 : got);
    }
    ::close(fd);
    return parse(text);
}

// Reads the file afresh and passes by the records in memory, so sets not yet written do not show.
std::optional<std::string> StoreService::onDisk(const std::string& name, const std::string& key) const {
    if (!validName(name)) return std::nullopt;
    auto values = readFile(name);
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool StoreService::write(const std::string& name, LocalStore::Record& rec) {
    if (!validName(name) || dir_.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    std::string text = header_.empty() ? std::string() : header_ + "\n";
    for (auto& [k, v] : rec.values) text += k + "=" + v + "\n";
    // A temporary file of this writer's own, made new: another copy saving at the same moment,
    // or a link planted under the name, never shares it; a reader sees the old or the new store.
    std::string tmp = dir_ + "/." + name + ".store.XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return failed(name, errno);
    size_t done = 0;
    int err = 0;
    while (done < text.size() && !err) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write that takes nothing without an error counts as EIO; otherwise the loop would
        // never end.
        if (n <= 0) err = n < 0 ? errno : EIO;
        else done += size_t(n);
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    // Comes after the sync and the close, so the final name never points at contents that failed
    // to reach the disk.
    if (!err && std::rename(tmp.c_str(), fileOf(name).c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        return failed(name, err);
    }
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Reached on success alone: after a failure a dirty record stays dirty, and writePending tries
    // it again.
    rec.dirty = false;
    return true;
}

bool StoreService::failed(const std::string& name, int err) {
    // insert reports true just the first time a name goes in, so a store that keeps failing is
    // complained about once.
    if (complain_ && complained_.insert(name).second)
        complain_("cannot write " + fileOf(name) + " (" + std::strerror(err) + ")");
    return false;
}

// Results are not passed on; a store that fails does not stop the ones after it.
void StoreService::writePending() {
    for (auto& [name, rec] : records_)
        if (rec->dirty) write(name, *rec);
}

}  // namespace eng
