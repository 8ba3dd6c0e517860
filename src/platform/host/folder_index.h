// Case-blind lookups of names in host folders, one listing a folder rather than one a name.
// A folder's names are kept folded (ASCII letters to upper case, as DOS compares names) for
// as long as the folder's change times stay as they were when it was listed; this process's
// own changes are noted in the listing as they are made.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The entry of `folder` that equals `name` but for the case of ASCII letters, the first such
// in byte order; "" when there is none or the folder cannot be read.
std::string find_case_blind(const std::string& folder, std::string_view name);

// Whether any of `names` is an entry of `folder` but for the case of ASCII letters: one look
// at the folder for them all.
bool lists_any_case_blind(const std::string& folder, const std::vector<std::string>& names);

// In a folder this process holds (hold_folder_listing below), whether an entry equals `name`
// but for the case of ASCII letters: the listing says so without the host being asked, and a
// name it lacks is not there in any case. Nullopt for a folder not held, whose listing may be
// out of date.
std::optional<bool> held_folder_lists(const std::string& folder, std::string_view name);

// Lists the folder now unless its listing is current, so that the lookups to come find it made.
void list_folder_ahead(const std::string& folder);

// A change this process makes to a folder's names.
struct FolderChange {
    std::string folder;
    std::string added;    // "" for none
    std::string removed;  // "" for none
    // The caller holds the folder's lock (folder_lock.h), so no writer that takes it can have
    // changed the folder meanwhile: the noted listing stands, and need not be listed again.
    bool settled = false;
};

// Runs `act`, which makes the change and says whether it did, so that no lookup in this
// process sees the folder between the change and its note (in a folder the caller holds,
// only lookups of other names may: the names a holder changes are its own).
bool change_folder(const FolderChange& change, const std::function<bool()>& act);

// After a change made some other way: the folder is listed again when next looked at.
void forget_folder(const std::string& folder);

// While this process holds a folder's lock (folder_lock.h), no writer that takes the lock but
// this process changes the folder, and this process notes its changes here as it makes them:
// the listing stands without the folder's times being looked at, and takes the times when
// the last of the process's threads lets the folder go. The locks call these as each thread
// comes and goes; a change a holding thread makes as settled is then noted without the
// index being locked while it is made, so the threads' changes run side by side.
void hold_folder_listing(const std::string& folder, dev_t device, ino_t inode);
void let_go_folder_listing(const std::string& folder, dev_t device, ino_t inode);
