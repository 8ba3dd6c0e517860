// Case-blind lookups of names in host folders, one listing a folder rather than one a name.
// A folder's names are kept folded (ASCII letters to upper case, as DOS compares names) for
// as long as the folder's change times stay as they were when it was listed; this process's
// own changes are noted in the listing as they are made.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The entry of `folder` that equals `name` but for the case of ASCII letters, the first such
// in byte order; "" when there is none or the folder cannot be read.
std::string find_case_blind(const std::string& folder, std::string_view name);

// A change this process makes to a folder's names.
struct FolderChange {
    std::string folder;
    std::string added;     // "" for none
    std::string removed;   // "" for none
    // The caller holds the folder's lock (folder_lock.h), so no writer that takes it can have
    // changed the folder meanwhile: the folder's times after the change may stand for the
    // noted listing, and it need not be listed again.
    bool settled = false;
};

// Runs `act`, which makes the change and says whether it did, so that no lookup in this
// process sees the folder between the change and its note.
bool change_folder(const FolderChange& change, const std::function<bool()>& act);

// After a change made some other way: the folder is listed again when next looked at.
void forget_folder(const std::string& folder);

// While this thread holds the locks of `folders` (folder_lock.h) and changes them only through
// change_folder, the times it saw last there, or its own changes left, stand for the folders'
// times: they are looked at after each change, not again before each lookup and change.
struct FolderWatch {
    explicit FolderWatch(const std::vector<std::string>& folders);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
};
