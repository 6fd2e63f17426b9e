// SPDX-License-Identifier: GPL-3.0-or-later
// Local key-value stores: one small text file per store in the data folder, replaced whole
// through a temporary file so a crash never leaves half a file. Handles on the same name share
// their values. Unreadable or malformed content reads as absent keys.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/scene/Trace.hpp"

namespace eng {

class StoreService;

class LocalStore {
public:
    std::optional<std::string> get(const std::string& key) const;
    // A whole number, if the value is one (a fraction is cut off; huge values saturate).
    std::optional<int> getInt(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value) { set(key, std::to_string(value)); }
    bool flush();
    bool close();
    const std::string& name() const { return name_; }

private:
    friend class StoreService;
    struct Record {
        std::map<std::string, std::string> values;
        bool dirty = false;
    };
    LocalStore(StoreService& svc, std::string name, std::shared_ptr<Record> rec)
        : svc_(svc), name_(std::move(name)), rec_(std::move(rec)) {}
    StoreService& svc_;
    std::string name_;
    std::shared_ptr<Record> rec_;
};

class StoreService {
public:
    // Told once a store, why it could not be written ("cannot write PATH (reason)").
    using Complaint = std::function<void(const std::string&)>;
    // An empty `dir`: there is nowhere to keep stores; they read as empty and write nothing.
    // `header`: a comment line that starts every file written (none when empty).
    StoreService(std::string dir, Trace& trace, Complaint complain = {}, std::string header = {});
    std::shared_ptr<LocalStore> open(const std::string& name);
    // Writes every store that holds values not yet written (on the way out).
    void writePending();
    // What the file of a store holds for a key right now.
    std::optional<std::string> onDisk(const std::string& name, const std::string& key) const;
    const std::string& dir() const { return dir_; }
    static bool validName(const std::string& name);
    // Removes the temporary files that saves cut short by a power cut left in `dir`: plain files
    // named as a save names its own (".NAME.store." and six letters or digits), nothing else,
    // never through a link. Only for a copy that knows no other is saving there (it holds the
    // folder's one-copy lock). Returns how many went.
    static int removeStaleTemporaries(const std::string& dir);
    static std::map<std::string, std::string> parse(const std::string& text);

private:
    friend class LocalStore;
    bool write(const std::string& name, LocalStore::Record& rec);
    bool failed(const std::string& name, int err);  // says so once for the store; false
    std::map<std::string, std::string> readFile(const std::string& name) const;
    std::string fileOf(const std::string& name) const { return dir_ + "/" + name + ".store"; }
    std::string dir_;
    Trace& trace_;
    std::map<std::string, std::shared_ptr<LocalStore::Record>> records_;
    Complaint complain_;
    std::string header_;
    std::set<std::string> complained_;
};

}  // namespace eng
