// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

namespace {
// Opens and reads files under a size limit, turning away whatever is not a regular file, and tests
// relative paths for "..". readBounded gets its descriptor from openBounded, which checks the type
// and the size, and then counts the bytes itself as they arrive. Both give the reason for a
// refusal through an optional string. The size named there is rounded up to whole MiB by this
// helper: 1048577 bytes reads "2 MiB".
std::string mebibytes(size_t n) { return std::to_string((n + (1 << 20) - 1) >> 20) + " MiB"; }
}  // namespace

int openBounded(const std::string& path, size_t limit, std::string* why) {
    auto fail = [&](std::string w) {
        if (why) *why = std::move(w);
        return -1;
    };
    // Non-blocking, so a FIFO with no writer does not stop us here.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT || errno == ENOTDIR ? "missing" : "unreadable");
    struct stat st {};
    // Asked of the open descriptor, not of the path, so what is checked is what gets read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
    }
    if (size_t(st.st_size) > limit) {
        ::close(fd);
        return fail("larger than " + mebibytes(limit));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> readBounded(const std::string& path, size_t limit, std::string* why) {
    int fd = openBounded(path, limit, why);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            if (why) *why = "unreadable";
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
        if (out.size() > limit) {  // it grew while read
            ::close(fd);
            if (why) *why = "larger than " + mebibytes(limit);
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

bool staysInside(const std::string& relPath) {
    if (relPath.empty() || relPath[0] == '/') return false;
    for (size_t from = 0; from <= relPath.size();) {
        size_t to = relPath.find('/', from);
        if (to == std::string::npos) to = relPath.size();
        // Just a whole part equal to ".." is refused: "a/../b" fails at from 2, to 4, while
        // "a..b/c" passes.
        if (relPath.compare(from, to - from, "..") == 0 && to - from == 2) return false;
        from = to + 1;
    }
    return true;
}

}  // namespace eng
