#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

struct OpenFolder {
    dev_t device = 0;
    ino_t inode = 0;
    int descriptor = -1;
};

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

// This process's threads queue for a folder on a mutex of its own, which wakes one waiter
// at a time; the host's lock, which wakes them all, is then only between processes.
std::mutex& thread_lock(const OpenFolder& folder) {
    static std::mutex registry_mutex;
    static std::map<std::pair<dev_t, ino_t>, std::unique_ptr<std::mutex>> registry;
    std::lock_guard<std::mutex> guard(registry_mutex);
    std::unique_ptr<std::mutex>& lock = registry[{folder.device, folder.inode}];
    if (!lock) lock = std::make_unique<std::mutex>();
    return *lock;
}

bool take(int descriptor) {
    int result;
    while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

}  // namespace

FolderLocks::FolderLocks(FolderLocks&& other) noexcept
    : held(std::exchange(other.held, {})), all_held(other.all_held) {}

FolderLocks& FolderLocks::operator=(FolderLocks&& other) noexcept {
    std::swap(held, other.held);
    std::swap(all_held, other.all_held);
    return *this;
}

// Closing the descriptor lets the host's lock go; last taken, first let go.
FolderLocks::~FolderLocks() {
    for (auto at = held.rbegin(); at != held.rend(); ++at) {
        ::close(at->descriptor);
        at->thread_lock->unlock();
    }
}

FolderLocks lock_folders(std::vector<std::string> folders) {
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    FolderLocks locks;
    std::vector<OpenFolder> open;
    for (const std::string& folder : folders) {
        OpenFolder one;
        if (open_folder(folder, one)) open.push_back(one);
        else locks.all_held = false;
    }
    std::sort(open.begin(), open.end(), before);
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (i > 0 && same_folder(open[i], open[i - 1])) {
            ::close(open[i].descriptor);
            continue;
        }
        std::mutex& in_process = thread_lock(open[i]);
        in_process.lock();
        locks.held.push_back({open[i].descriptor, &in_process});
        if (!take(open[i].descriptor)) locks.all_held = false;
    }
    return locks;
}
