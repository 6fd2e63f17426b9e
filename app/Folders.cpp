// SPDX-License-Identifier: GPL-3.0-or-later
#include "Folders.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// Where the assets are installed, seen from the folder of the executable.
#ifndef VOCALES_ASSETS_FROM_BIN
#define VOCALES_ASSETS_FROM_BIN "../share/vocales"
#endif
// The build folder and the source tree's assets, for a program that never left its build.
#ifndef VOCALES_BUILD_DIR
#define VOCALES_BUILD_DIR ""
#endif
#ifndef VOCALES_SOURCE_ASSETS
#define VOCALES_SOURCE_ASSETS ""
#endif

namespace vocales {

namespace fs = std::filesystem;

namespace {

fs::path programFolder(const std::string& programPath) {
    char* base = SDL_GetBasePath();  // the executable's own folder, however it was started
    fs::path p = base ? fs::path(base) : fs::path();
    SDL_free(base);
    // Without /proc (a bare chroot) SDL cannot tell; a path it was started by still can.
    std::error_code ec;
    if (p.empty() && programPath.find('/') != std::string::npos)
        p = fs::weakly_canonical(fs::absolute(programPath, ec), ec).parent_path();
    return p;
}

std::string reason(const std::error_code& ec) { return " (" + ec.message() + ")"; }

}  // namespace

std::string findAssets(const std::string& given, const std::string& programPath) {
    if (!given.empty()) return given;
    std::error_code ec;
    fs::path bin = programFolder(programPath);
    fs::path installed = (bin / VOCALES_ASSETS_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
    if (!bin.empty() && *VOCALES_BUILD_DIR && fs::equivalent(bin, VOCALES_BUILD_DIR, ec))
        return VOCALES_SOURCE_ASSETS;
    return installed.string();
}

std::optional<std::string> assetsProblem(const std::string& dir) {
    std::error_code ec;
    auto st = fs::status(dir, ec);
    if (!fs::exists(st)) return "assets folder missing: " + dir;
    if (!fs::is_directory(st)) return "assets folder is not a folder: " + dir;
    auto unreadable = [&](const fs::path& p) -> std::optional<std::string> {
        std::error_code e;
        fs::directory_iterator it(p, e);
        if (!e && ::access(p.c_str(), R_OK | X_OK) != 0) e = std::error_code(errno, std::generic_category());
        if (e) return "assets folder unreadable: " + p.string() + reason(e);
        return std::nullopt;
    };
    if (auto u = unreadable(dir)) return u;
    if (fs::is_empty(dir, ec)) return "assets folder empty: " + dir;
    for (const char* sub : {"art", "Sonidos"}) {
        fs::path p = fs::path(dir) / sub;
        if (!fs::is_directory(p, ec)) return "assets folder has no " + std::string(sub) + "/ folder: " + dir;
        if (auto u = unreadable(p)) return u;
    }
    if (fs::is_empty(fs::path(dir) / "art", ec)) return "art folder empty: " + (fs::path(dir) / "art").string();
    return std::nullopt;
}

DataFolder userDataFolder() {
#if !defined(__linux__) || defined(__ANDROID__)
    // Elsewhere the system has its own place for an app's files.
    char* p = SDL_GetPrefPath("Vocales", "vocales");
    std::string dir = p ? p : "";
    SDL_free(p);
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return {dir, dir.empty() ? std::string("no folder for the app's files: ") + SDL_GetError() : ""};
#else
    // The XDG rule: a relative or empty XDG_DATA_HOME is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return {std::string(xdg) + "/Vocales/vocales", ""};
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {"", "neither XDG_DATA_HOME nor HOME is set"};
    std::error_code ec;
    if (home[0] != '/' || !fs::is_directory(home, ec)) return {"", "HOME is not a folder: " + std::string(home)};
    return {std::string(home) + "/.local/share/Vocales/vocales", ""};
#endif
}

std::optional<std::string> dataDirProblem(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make the folder " + dir + reason(ec);
    if (!fs::is_directory(dir, ec)) return "not a folder: " + dir;
    std::string probe = dir + "/.vocales-probe.XXXXXX";  // made new: never a planted link or pipe
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return "cannot write in " + dir + " (" + std::strerror(errno) + ")";
    const char text[] = "# vocales store\n";
    int err = 0;
    if (::write(fd, text, sizeof text - 1) != ssize_t(sizeof text - 1) || ::fsync(fd) != 0) err = errno ? errno : EIO;
    if (::close(fd) != 0 && !err) err = errno;
    ::unlink(probe.c_str());
    if (err) return "cannot write in " + dir + " (" + std::strerror(err) + ")";
    return std::nullopt;
}

}  // namespace vocales
