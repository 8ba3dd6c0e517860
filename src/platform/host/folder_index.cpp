#include "folder_index.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Enough for the folders one run works in; the least used goes first.
constexpr std::size_t kept_folders = 32;

struct FolderTimes {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
};

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool same_times(const FolderTimes& a, const FolderTimes& b) {
    return a.device == b.device && a.inode == b.inode && same_time(a.modified, b.modified) &&
           same_time(a.changed, b.changed);
}

struct Listing {
    FolderTimes times;
    // Folded name to the entries' own names, in byte order.
    std::unordered_map<std::string, std::vector<std::string>> names;
    std::uint64_t used = 0;
};

// Shared by every thread: the workers of a batch write into the same folders.
std::mutex index_mutex;
std::list<Listing> listings;
std::uint64_t use_count = 0;

// The folders' times this thread last saw while it held their locks, within a FolderWatch:
// between its own changes no writer that takes the locks can change them.
struct SeenTimes {
    std::string folder;
    FolderTimes times;
};
thread_local bool watching = false;
thread_local std::vector<std::string> locked_folders;
thread_local std::vector<SeenTimes> seen;

SeenTimes* seen_times(const std::string& folder) {
    for (SeenTimes& each : seen) {
        if (each.folder == folder) return &each;
    }
    return nullptr;
}

void note_seen(const std::string& folder, const std::optional<FolderTimes>& times) {
    SeenTimes* known = seen_times(folder);
    const bool locked = std::find(locked_folders.begin(), locked_folders.end(), folder) != locked_folders.end();
    if (!watching || !locked || !times) {
        if (known) seen.erase(seen.begin() + (known - seen.data()));
        return;
    }
    if (known) known->times = *times;
    else seen.push_back({folder, *times});
}

std::string folded(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Linux gives a change made after someone looked at the times a time of its own, so a
// change after this look always shows (older kernels may miss one in the same clock tick).
std::optional<FolderTimes> folder_times(const std::string& folder) {
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return FolderTimes{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
}

// As folder_times, but the times seen last stand while the folder is watched.
std::optional<FolderTimes> watched_times(const std::string& folder) {
    if (watching) {
        if (const SeenTimes* known = seen_times(folder)) return known->times;
    }
    std::optional<FolderTimes> times = folder_times(folder);
    note_seen(folder, times);
    return times;
}

void add_name(Listing& listing, const std::string& name) {
    std::vector<std::string>& spellings = listing.names[folded(name)];
    auto at = std::lower_bound(spellings.begin(), spellings.end(), name);
    if (at == spellings.end() || *at != name) spellings.insert(at, name);
}

void remove_name(Listing& listing, const std::string& name) {
    auto entry = listing.names.find(folded(name));
    if (entry == listing.names.end()) return;
    std::vector<std::string>& spellings = entry->second;
    spellings.erase(std::remove(spellings.begin(), spellings.end(), name), spellings.end());
    if (spellings.empty()) listing.names.erase(entry);
}

bool list_folder(const std::string& folder, Listing& listing) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return false;
    while (const dirent* entry = ::readdir(directory)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") add_name(listing, std::string(name));
    }
    ::closedir(directory);
    return true;
}

std::list<Listing>::iterator find_listing(const FolderTimes& times) {
    return std::find_if(listings.begin(), listings.end(), [&](const Listing& listing) {
        return listing.times.device == times.device && listing.times.inode == times.inode;
    });
}

void keep(Listing listing) {
    if (listings.size() >= kept_folders) {
        listings.erase(std::min_element(listings.begin(), listings.end(),
                                        [](const Listing& a, const Listing& b) { return a.used < b.used; }));
    }
    listings.push_back(std::move(listing));
}

// The folder's listing as it stood at `times`, listing it again if it changed since. A change
// noted since the times were taken shows as a listing of other times, and is listed again.
const Listing* current_listing(const std::string& folder, const std::optional<FolderTimes>& times) {
    if (!times) return nullptr;
    auto found = find_listing(*times);
    if (found != listings.end() && same_times(found->times, *times)) {
        found->used = ++use_count;
        return &*found;
    }
    if (found != listings.end()) listings.erase(found);
    // Taken before the listing, so a change while it is made shows next time.
    Listing fresh;
    fresh.times = *times;
    fresh.used = ++use_count;
    if (!list_folder(folder, fresh)) return nullptr;
    keep(std::move(fresh));
    return &listings.back();
}

}  // namespace

std::string find_case_blind(const std::string& folder, std::string_view name) {
    // Looked at before the index is locked, so the other threads' lookups need not wait for it.
    const std::optional<FolderTimes> times = watched_times(folder);
    std::lock_guard<std::mutex> guard(index_mutex);
    const Listing* listing = current_listing(folder, times);
    if (!listing) return {};
    auto entry = listing->names.find(folded(name));
    return entry == listing->names.end() ? std::string() : entry->second.front();
}

// The listing is brought up to date only when it was right just before the change: a change
// by someone else before it must still be seen.
bool change_folder(const FolderChange& change, const std::function<bool()>& act) {
    std::lock_guard<std::mutex> guard(index_mutex);
    std::optional<FolderTimes> before = change.settled ? watched_times(change.folder) : folder_times(change.folder);
    if (!act()) return false;
    if (!change.settled) note_seen(change.folder, std::nullopt);
    if (!before) return true;
    auto found = find_listing(*before);
    if (found == listings.end() && !(change.settled && watching)) return true;
    std::optional<FolderTimes> after = folder_times(change.folder);
    if (change.settled) note_seen(change.folder, after);
    if (found == listings.end()) return true;
    if (!change.settled || !after || !same_times(found->times, *before)) {
        listings.erase(found);
        return true;
    }
    if (!change.removed.empty()) remove_name(*found, change.removed);
    if (!change.added.empty()) add_name(*found, change.added);
    found->times = *after;
    return true;
}

void forget_folder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(index_mutex);
    note_seen(folder, std::nullopt);
    std::optional<FolderTimes> times = folder_times(folder);
    if (!times) return;
    auto found = find_listing(*times);
    if (found != listings.end()) listings.erase(found);
}

FolderWatch::FolderWatch(const std::vector<std::string>& folders) {
    watching = true;
    locked_folders = folders;
    seen.clear();
}

FolderWatch::~FolderWatch() {
    watching = false;
    locked_folders.clear();
    seen.clear();
}
