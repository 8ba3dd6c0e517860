#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "folder_index.h"
#include "interrupted_sets.h"

namespace {

// The device and inode tell whether two paths reach one folder. The descriptor isn't closed by
// this struct, so it must be handed to join or closed by hand.
struct OpenFolder {
    dev_t device = 0;
    ino_t inode = 0;
    int descriptor = -1;
};

// Device first, then inode: (1, 9) comes before (2, 3).
bool before(const OpenFolder& a, const OpenFolder& b) {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
}

bool same_folder(const OpenFolder& a, const OpenFolder& b) { return a.device == b.device && a.inode == b.inode; }

bool open_folder(const std::string& folder, OpenFolder& open) {
    open.descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (open.descriptor < 0) return false;
    struct stat status;
    if (::fstat(open.descriptor, &status) != 0) {
        ::close(open.descriptor);
        return false;
    }
    open.device = status.st_dev;
    open.inode = status.st_ino;
    return true;
}

bool take(int descriptor) {
    int result;
    while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {}
    return result == 0;
}

}  // namespace

struct SharedFolder {
    dev_t device = 0;
    ino_t inode = 0;
    std::mutex mutex;
    std::condition_variable taken;
    int users = 0;
    bool taking = false;
    bool locked = false;  // the host's lock is held
    int descriptor = -1;  // whose lock it is
};

namespace {

SharedFolder& shared_folder(const OpenFolder& folder) {
    static std::mutex registry_mutex;
    static std::map<std::pair<dev_t, ino_t>, std::unique_ptr<SharedFolder>> registry;
    std::lock_guard<std::mutex> guard(registry_mutex);
    // Entries are never erased and sit behind a unique_ptr, so the reference returned stays good
    // while the map grows.
    std::unique_ptr<SharedFolder>& shared = registry[{folder.device, folder.inode}];
    if (!shared) {
        shared = std::make_unique<SharedFolder>();
        shared->device = folder.device;
        shared->inode = folder.inode;
    }
    return *shared;
}

// Joins the threads holding the folder, or takes the host's lock for them; the descriptor is
// kept for the lock, or closed.
// The first to take it settles what an ended writer left there, before any thread of this
// process looks at the folder.
bool join(SharedFolder& shared, int descriptor, const std::string& folder) {
    std::unique_lock<std::mutex> guard(shared.mutex);
    while (shared.taking) shared.taken.wait(guard);
    if (shared.users == 0) {
        shared.taking = true;
        guard.unlock();
        const bool locked = take(descriptor);
        if (locked) settle_folder(folder, shared.device, shared.inode);
        guard.lock();
        shared.taking = false;
        shared.locked = locked;
        shared.descriptor = descriptor;
        shared.taken.notify_all();
    } else {
        ::close(descriptor);
    }
    ++shared.users;
    return shared.locked;
}

void leave(SharedFolder& shared) {
    std::lock_guard<std::mutex> guard(shared.mutex);
    if (--shared.users > 0) return;
    ::close(shared.descriptor);
    shared.descriptor = -1;
    shared.locked = false;
}

}  // namespace

FolderHolds::FolderHolds(FolderHolds&& other) noexcept
    : held(std::exchange(other.held, {})), all_held(other.all_held) {}

FolderHolds& FolderHolds::operator=(FolderHolds&& other) noexcept {
    // The old holds pass to `other` and are let go when it is destroyed, not here.
    std::swap(held, other.held);
    std::swap(all_held, other.all_held);
    return *this;
}

// The listing takes the folder's times before the host's lock can go.
FolderHolds::~FolderHolds() {
    for (auto at = held.rbegin(); at != held.rend(); ++at) {
        let_go_folder_listing(at->folder, at->shared->device, at->shared->inode);
        leave(*at->shared);
    }
}

FolderHolds hold_folders(std::vector<std::string> folders) {
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    FolderHolds holds;
    std::vector<std::pair<OpenFolder, std::string>> open;
    for (const std::string& folder : folders) {
        OpenFolder one;
        if (open_folder(folder, one)) open.emplace_back(one, folder);
        else holds.all_held = false;
    }
    std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return before(a.first, b.first); });
    for (std::size_t i = 0; i < open.size(); ++i) {
        SharedFolder& shared = shared_folder(open[i].first);
        if (i > 0 && same_folder(open[i].first, open[i - 1].first)) {
            // Another spelling of a folder already held: the listing knows it by this one too.
            ::close(open[i].first.descriptor);
            std::lock_guard<std::mutex> guard(shared.mutex);
            ++shared.users;
        } else if (!join(shared, open[i].first.descriptor, open[i].second)) {
            holds.all_held = false;
        }
        hold_folder_listing(open[i].second, shared.device, shared.inode);
        holds.held.push_back({&shared, open[i].second});
    }
    return holds;
}

// Names are compared as text, so `folder` must be spelled as it was given to hold_folders.
bool held_folder_identity(const FolderHolds& holds, const std::string& folder, dev_t& device, ino_t& inode) {
    for (const FolderHold& hold : holds.held) {
        if (hold.folder == folder) {
            device = hold.shared->device;
            inode = hold.shared->inode;
            return true;
        }
    }
    return false;
}
