// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recordings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/platform/Capture.hpp"
#include "engine/platform/Voice.hpp"

namespace eng {

namespace {
// Keeps takes as WAV files in one folder, finds them again and deletes them. A take goes to a
// temporary file there, is synced and closed, and is then renamed to its final name. Keeping and
// forgetting both end by syncing the folder through this helper, because a rename or removal may
// not survive a power cut until then. That last step is best effort: its failure does not change
// the result.
void syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

// Letters, digits and underscores leave no way to write a slash or a dot, so a valid name cannot
// lead out of the folder.
bool Recordings::validName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string Recordings::pathOf(const std::string& name) const { return dir_ + "/" + name + ".wav"; }

bool Recordings::has(const std::string& name) const {
    if (dir_.empty() || !validName(name)) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pathOf(name), ec)) return false;
    return wavWhole(pathOf(name), kCaptureLimit);
}

bool Recordings::keep(const std::string& name, const std::vector<int16_t>& pcm, int rate) {
    if (dir_.empty() || !writable_ || !validName(name) || pcm.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    std::string bytes = wavBytes(pcm, rate);
    // In the same folder as the target, since rename cannot cross file systems. mkostemp
    // overwrites the X's in this string, so tmp then holds the real name.
    std::string tmp = dir_ + "/." + name + ".wav.XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    // mkostemp creates the file readable by its owner alone; this opens reading to others.
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // The close stands first in the expression so that it runs even when a step before it failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), pathOf(name).c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    syncFolder(dir_);
    return true;
}

bool Recordings::forget(const std::string& name) {
    if (dir_.empty() || !writable_ || !validName(name)) return false;
    std::error_code ec;
    std::filesystem::remove(pathOf(name), ec);
    // Removing a file that is not there sets no error, so that case goes on to return true.
    if (ec) return false;
    syncFolder(dir_);
    return true;
}

}  // namespace eng
