// Folders locked against other writers while a set of files is put in place: the other
// threads of this process and other processes (every program of this project) alike, so
// two writers' sets never mix. Between processes the lock is the host's lock on the folder
// itself, so nothing is left behind, and it goes with the process.
#pragma once

#include <mutex>
#include <string>
#include <vector>

struct HeldFolder {
    int descriptor = -1;
    std::mutex* thread_lock = nullptr;
};

struct FolderLocks {
    std::vector<HeldFolder> held;
    // Every folder was locked against other processes. A folder that cannot be opened, or
    // whose file system has no such locks, is passed over: writers there are not kept apart.
    bool all_held = true;

    FolderLocks() = default;
    FolderLocks(FolderLocks&& other) noexcept;
    FolderLocks& operator=(FolderLocks&& other) noexcept;
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;
    ~FolderLocks();
};

// Takes the folders' locks in one order that every writer uses, so no two wait on each other;
// a folder named twice (under any path) is locked once. Waits while another writer holds one.
FolderLocks lock_folders(std::vector<std::string> folders);
