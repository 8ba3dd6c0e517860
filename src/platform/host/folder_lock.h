// Folders locked against other writers while a set of files is put in place: the other
// threads of this process and other processes (every program of this project) alike, so
// two writers' sets never mix. Between processes the lock is the host's lock on the folder
// itself, so nothing is left behind, and it goes with the process.
#pragma once

#include <sys/types.h>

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

// The folders held for this process's threads together: the first of them to come takes the
// host's lock on each folder, and the last to go lets it go, so other processes are kept out
// while the threads put their sets in place side by side (each keeps apart from the others
// by the names it reserves, replace_file.cpp). A thread holding a folder must not lock it
// with lock_folders as well.
struct SharedFolder;

struct FolderHold {
    SharedFolder* shared = nullptr;
    std::string folder;   // as this thread named it
};

struct FolderHolds {
    std::vector<FolderHold> held;
    bool all_held = true;   // as for FolderLocks

    FolderHolds() = default;
    FolderHolds(FolderHolds&& other) noexcept;
    FolderHolds& operator=(FolderHolds&& other) noexcept;
    FolderHolds(const FolderHolds&) = delete;
    FolderHolds& operator=(const FolderHolds&) = delete;
    ~FolderHolds();
};

// In the same order as lock_folders; waits while another process holds one.
FolderHolds hold_folders(std::vector<std::string> folders);

// The device and inode of a folder this thread holds; false when it holds none of that name.
bool held_folder_identity(const FolderHolds& holds, const std::string& folder, dev_t& device, ino_t& inode);
