#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Each lock is taken on a descriptor of its own, so threads of one process exclude each
// other as other processes do.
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

bool take(int descriptor, FolderLockKind kind) {
    const int operation = kind == FolderLockKind::exclusive ? LOCK_EX : LOCK_SH;
    int result;
    while ((result = ::flock(descriptor, operation)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

}  // namespace

FolderLocks::FolderLocks(FolderLocks&& other) noexcept
    : descriptors(std::exchange(other.descriptors, {})), all_held(other.all_held) {}

FolderLocks& FolderLocks::operator=(FolderLocks&& other) noexcept {
    std::swap(descriptors, other.descriptors);
    std::swap(all_held, other.all_held);
    return *this;
}

// Closing the descriptor lets the lock go.
FolderLocks::~FolderLocks() {
    for (int descriptor : descriptors) ::close(descriptor);
}

FolderLocks lock_folders(const std::vector<std::string>& folders, FolderLockKind kind) {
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
        locks.descriptors.push_back(open[i].descriptor);
        if (!take(open[i].descriptor, kind)) locks.all_held = false;
    }
    return locks;
}
