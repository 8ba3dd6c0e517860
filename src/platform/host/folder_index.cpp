#include "folder_index.h"

#include "folded_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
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
    FoldedNames names;
    std::uint64_t used = 0;
};

// Shared by every thread: the workers of a batch write into the same folders.
std::mutex index_mutex;
// Never destroyed: freeing every name of every folder a batch looked at would only slow its
// end, and lookups by threads still running then find the index there.
std::list<Listing>& listings = *new std::list<Listing>;
std::uint64_t use_count = 0;
std::vector<FolderTimes> folders_being_listed;  // with the index let go
std::condition_variable folder_listed;

// The folders this process holds, and the spellings each thread that holds one uses.
struct HeldFolder {
    dev_t device = 0;
    ino_t inode = 0;
    int holders = 0;
    std::vector<std::string> spellings;  // one for each thread holding it
};
std::vector<HeldFolder> held_folders;
thread_local std::vector<std::string> folders_this_thread_holds;

// How many holds there are of folders spelled with each hash: most lookups are in folders no
// thread holds (a batch's inputs), and learn it here without waiting for the index's mutex.
// A hold that begins meanwhile is missed, which only sends the lookup to the host.
std::array<std::atomic<int>, 64> holds_by_spelling{};

std::atomic<int>& holds_spelled(const std::string& folder) {
    return holds_by_spelling[std::hash<std::string>{}(folder) % holds_by_spelling.size()];
}

HeldFolder* held_folder(const std::string& folder) {
    for (HeldFolder& held : held_folders) {
        if (std::find(held.spellings.begin(), held.spellings.end(), folder) != held.spellings.end()) return &held;
    }
    return nullptr;
}

HeldFolder* held_folder(dev_t device, ino_t inode) {
    for (HeldFolder& held : held_folders) {
        if (held.device == device && held.inode == inode) return &held;
    }
    return nullptr;
}

bool this_thread_holds(const std::string& folder) {
    return std::find(folders_this_thread_holds.begin(), folders_this_thread_holds.end(), folder) !=
           folders_this_thread_holds.end();
}

// Linux gives a change made after someone looked at the times a time of its own, so a
// change after this look always shows (older kernels may miss one in the same clock tick).
std::optional<FolderTimes> folder_times(const std::string& folder) {
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return FolderTimes{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
}

bool list_folder(const std::string& folder, Listing& listing) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return false;
    // A folder's size gives about how many names it holds (at least 24 bytes each on ext4), so
    // a large one's table is made once at its size rather than grown again and again.
    struct stat status;
    constexpr off_t most_reserved = off_t{1} << 20;
    if (::fstat(::dirfd(directory), &status) == 0) {
        listing.names.reserve(static_cast<std::size_t>(std::min(status.st_size / 24, most_reserved)));
    }
    while (const dirent* entry = ::readdir(directory)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") listing.names.add(name);
    }
    ::closedir(directory);
    return true;
}

std::list<Listing>::iterator find_listing(dev_t device, ino_t inode) {
    return std::find_if(listings.begin(), listings.end(), [&](const Listing& listing) {
        return listing.times.device == device && listing.times.inode == inode;
    });
}

std::list<Listing>::iterator find_listing(const FolderTimes& times) { return find_listing(times.device, times.inode); }

void keep(Listing listing) {
    if (listings.size() >= kept_folders) {
        listings.erase(std::min_element(listings.begin(), listings.end(),
                                        [](const Listing& a, const Listing& b) { return a.used < b.used; }));
    }
    listings.push_back(std::move(listing));
}

// The folder listed now and kept, standing for the folder at `times`; nullptr when it cannot be read.
Listing* list_anew(const std::string& folder, const FolderTimes& times) {
    Listing fresh;
    fresh.times = times;
    fresh.used = ++use_count;
    if (!list_folder(folder, fresh)) return nullptr;
    keep(std::move(fresh));
    return &listings.back();
}

// A held folder's listing, made when it has none; its times are taken when it is let go.
Listing* held_listing(const std::string& folder, const HeldFolder& held) {
    auto found = find_listing(held.device, held.inode);
    if (found != listings.end()) {
        found->used = ++use_count;
        return &*found;
    }
    return list_anew(folder, FolderTimes{held.device, held.inode, {}, {}});
}

void note_change(Listing& listing, const FolderChange& change) {
    if (!change.removed.empty()) listing.names.remove(change.removed);
    if (!change.added.empty()) listing.names.add(change.added);
}

// The folder's listing at `times` (taken before the folder is listed, so a change while it
// is listed shows next time). A folder is listed with the index let go, so lookups in other
// folders do not wait for a large one; a listing another thread made meanwhile for the same
// times is taken instead, and none is kept for a folder held by then (the holders' listing
// stands for it).
const Listing* listing_at(const std::string& folder, const FolderTimes& times, std::unique_lock<std::mutex>& guard) {
    auto being_listed = [&] {
        return std::any_of(folders_being_listed.begin(), folders_being_listed.end(),
                           [&](const FolderTimes& each) { return same_times(each, times); });
    };
    // Another thread listing the folder as it is now: its listing is waited for, not made twice.
    while (being_listed()) folder_listed.wait(guard);
    auto found = find_listing(times);
    if (found != listings.end() && same_times(found->times, times)) {
        found->used = ++use_count;
        return &*found;
    }
    folders_being_listed.push_back(times);
    guard.unlock();
    Listing fresh;
    fresh.times = times;
    const bool listed = list_folder(folder, fresh);
    guard.lock();
    folders_being_listed.erase(std::find_if(folders_being_listed.begin(), folders_being_listed.end(),
                                            [&](const FolderTimes& each) { return same_times(each, times); }));
    folder_listed.notify_all();
    if (const HeldFolder* held = held_folder(times.device, times.inode)) return held_listing(folder, *held);
    found = find_listing(times);
    if (found != listings.end() && same_times(found->times, times)) {
        found->used = ++use_count;
        return &*found;
    }
    if (!listed) return nullptr;
    if (found != listings.end()) listings.erase(found);
    fresh.used = ++use_count;
    keep(std::move(fresh));
    return &listings.back();
}

// The folder's listing as it stands now, the index locked by `guard`; nullptr when it cannot be read.
const Listing* current_listing(const std::string& folder, std::unique_lock<std::mutex>& guard) {
    if (const HeldFolder* held = held_folder(folder)) return held_listing(folder, *held);
    // Looked at before the index is locked, so the other threads' lookups need not wait for it.
    guard.unlock();
    const std::optional<FolderTimes> times = folder_times(folder);
    guard.lock();
    return times ? listing_at(folder, *times, guard) : nullptr;
}

}  // namespace

std::string find_case_blind(const std::string& folder, std::string_view name) {
    std::unique_lock<std::mutex> guard(index_mutex);
    const Listing* listing = current_listing(folder, guard);
    const std::string* found = listing ? listing->names.first(name) : nullptr;
    return found ? *found : std::string();
}

bool lists_any_case_blind(const std::string& folder, const std::vector<std::string>& names) {
    std::unique_lock<std::mutex> guard(index_mutex);
    const Listing* listing = current_listing(folder, guard);
    return listing && std::any_of(names.begin(), names.end(),
                                  [&](const std::string& name) { return listing->names.first(name) != nullptr; });
}

void list_folder_ahead(const std::string& folder) { find_case_blind(folder, ""); }

std::optional<bool> held_folder_lists(const std::string& folder, std::string_view name) {
    if (holds_spelled(folder).load(std::memory_order_relaxed) == 0) return std::nullopt;
    std::lock_guard<std::mutex> guard(index_mutex);
    const HeldFolder* held = held_folder(folder);
    const Listing* listing = held ? held_listing(folder, *held) : nullptr;
    if (!listing) return std::nullopt;
    return listing->names.first(name) != nullptr;
}

// The listing is brought up to date only when it was right just before the change: a change
// by someone else before it must still be seen.
bool change_folder(const FolderChange& change, const std::function<bool()>& act) {
    if (change.settled && this_thread_holds(change.folder)) {
        if (!act()) return false;
        std::lock_guard<std::mutex> guard(index_mutex);
        if (const HeldFolder* held = held_folder(change.folder)) {
            auto found = find_listing(held->device, held->inode);
            if (found != listings.end()) note_change(*found, change);
        }
        return true;
    }
    std::lock_guard<std::mutex> guard(index_mutex);
    std::optional<FolderTimes> before = folder_times(change.folder);
    if (!act()) return false;
    if (!before) return true;
    auto found = find_listing(*before);
    if (found == listings.end()) return true;
    std::optional<FolderTimes> after = folder_times(change.folder);
    if (!change.settled || !after || !same_times(found->times, *before)) {
        listings.erase(found);
        return true;
    }
    note_change(*found, change);
    found->times = *after;
    return true;
}

void forget_folder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(index_mutex);
    std::optional<FolderTimes> times = folder_times(folder);
    if (!times) return;
    auto found = find_listing(*times);
    if (found != listings.end()) listings.erase(found);
}

// The first to hold a folder finds what others changed before the lock was taken.
void hold_folder_listing(const std::string& folder, dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> guard(index_mutex);
    folders_this_thread_holds.push_back(folder);
    HeldFolder* held = held_folder(device, inode);
    if (!held) {
        auto found = find_listing(device, inode);
        std::optional<FolderTimes> times = folder_times(folder);
        if (found != listings.end() && (!times || !same_times(found->times, *times))) listings.erase(found);
        held = &held_folders.emplace_back(HeldFolder{device, inode, 0, {}});
    }
    ++held->holders;
    held->spellings.push_back(folder);
    ++holds_spelled(folder);
}

// The last to let go leaves the listing with the times its changes gave the folder.
void let_go_folder_listing(const std::string& folder, dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> guard(index_mutex);
    auto mine = std::find(folders_this_thread_holds.begin(), folders_this_thread_holds.end(), folder);
    if (mine != folders_this_thread_holds.end()) folders_this_thread_holds.erase(mine);
    HeldFolder* held = held_folder(device, inode);
    if (!held) return;
    auto spelling = std::find(held->spellings.begin(), held->spellings.end(), folder);
    if (spelling != held->spellings.end()) {
        held->spellings.erase(spelling);
        --holds_spelled(folder);
    }
    if (--held->holders > 0) return;
    held_folders.erase(held_folders.begin() + (held - held_folders.data()));
    auto found = find_listing(device, inode);
    if (found == listings.end()) return;
    std::optional<FolderTimes> times = folder_times(folder);
    if (times && times->device == device && times->inode == inode) found->times = *times;
    else listings.erase(found);
}
