// Folders locked against other writers while sets of files are put in place, so two writers'
// sets never mix. Between processes (every program of this project) the lock is the host's
// lock on the folder itself, so nothing is left behind, and it goes with the process.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The folders held for this process's threads together: the first of them to come takes the
// host's lock on each folder, and the last to go lets it go, so other processes are kept out
// while the threads put their sets in place side by side (each keeps apart from the others
// by the names it reserves, replace_file.cpp).
struct SharedFolder;

struct FolderHold {
    SharedFolder* shared = nullptr;
    std::string folder;  // as this thread named it
};

struct FolderHolds {
    std::vector<FolderHold> held;
    // Every folder was locked against other processes. A folder that cannot be opened, or
    // whose file system has no such locks, is passed over: writers there are not kept apart.
    bool all_held = true;

    FolderHolds() = default;
    FolderHolds(FolderHolds&& other) noexcept;
    FolderHolds& operator=(FolderHolds&& other) noexcept;
    FolderHolds(const FolderHolds&) = delete;
    FolderHolds& operator=(const FolderHolds&) = delete;
    ~FolderHolds();
};

// Takes the folders in one order that every writer uses, so no two wait on each other; a
// folder named twice (under any path) is held once. Waits while another process holds one.
FolderHolds hold_folders(std::vector<std::string> folders);

// The device and inode of a folder this thread holds; false when it holds none of that name.
bool held_folder_identity(const FolderHolds& holds, const std::string& folder, dev_t& device, ino_t& inode);
