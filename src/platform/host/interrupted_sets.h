// Sets of files whose replacement a process did not live to finish (killed, or the machine
// lost power between the renames that put a set in place), and the temporary files of
// processes that no longer run.
//
// Every temporary file with a name is called ".dotweave-PID-START-…" after the process that
// made it (its id and start time, so a reused id is not taken for it). Before the first rename
// of a set, the set's temporary files all have such names and a note beside them,
// ".dotweave-PID-START-N.set", lists each with the file it replaces; once the note is on the
// disk, the set is as good as replaced. The first time a process holds a folder (to write it,
// or to read a set from it), it completes the sets whose notes it finds there from processes
// that have ended, and removes their other temporary files, so a set is seen wholly old or
// wholly new.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// "PID-START" of this process.
const std::string& process_tag();

// Completes the interrupted sets of `folder` and removes the ended processes' temporary files;
// the caller holds the folder's lock (folder_lock.h). Once per process for each folder.
void settle_folder(const std::string& folder, dev_t device, ino_t inode);

// Settles the folder of a file about to be read, holding the folder's lock to do so; nothing
// when this process has settled it already. True when the folder may have changed.
bool settle_folder_of(const std::string& path);

// The note of a set of temporary files (named as above, in `folder`) and the names each is to
// take there, written, and with `sync` on the disk; "" when it could not be. Removed once the
// set is in place.
std::string write_set_note(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& renames,
                           bool sync = true);
void remove_set_note(const std::string& folder, const std::string& note);

// Makes the folder's changes of names durable.
void sync_folder(const std::string& folder);
// Everything written to the folder's file system, on the disk; false when that failed.
bool sync_file_system(const std::string& folder);

// The folders of files just renamed into place are synced now, or, once a batch has asked to
// defer it, each once when the batch calls sync_deferred_folders (a set whose renames are lost
// with the power is completed from its note all the same).
void sync_folder_after_renames(const std::string& folder);
void defer_folder_syncs();
void sync_deferred_folders();
