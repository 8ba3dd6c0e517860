// Host files replaced whole. Each file of a set is written under a temporary name beside it
// (temporary_file.h) and the set is renamed into place only when every file is complete,
// while the folders are locked against other writers (folder_lock.h): a failed or
// interrupted write never leaves a half-written file under a file's name, and two writers
// of one set at once leave the set of one of them, whole.
//
// A link is followed: its file gets the new contents. An existing file keeps its permission
// bits. In a folder that takes no new files (no temporary file can be made there) the set's
// existing files are written where they are instead.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ReplaceOptions {
    // The file replaced is the folder's entry whose name differs only in the case of its
    // letters, when there is one (DOS names are case-blind).
    bool case_blind = false;
    // A file no one may write is not replaced (as on DOS), although the host could.
    bool refuse_read_only = false;
};

// Fills file `file` (0 for the first path) and says whether that went well.
using SetWriter = std::function<bool(std::size_t file, std::FILE* stream)>;

// Nullopt when the whole set was written; else the file that could not be, and then no file
// of the set has changed (but for a folder that takes no new files, where those before it
// are already written).
std::optional<std::size_t> replace_files(const std::vector<std::string>& paths, const ReplaceOptions& options,
                                         const SetWriter& write);

// For a batch: from now on a set whose files all go into one folder is written at once but
// put in place later, with others of that folder, so that one sync of the disk serves them
// all (replace_files then says only whether the files could be written). Until it is put in
// place the old set stays, and a signal that ends the process leaves it.
void queue_set_replacements();
// Puts every set still queued in place, makes the folders' renames durable, and gives
// "PATH: cannot be written: WHY" for each queued set that failed.
std::vector<std::string> put_queued_sets_in_place();

// The host's errno of the last replace of this thread that failed (0 when it gave none): why
// the file could not be written, where the file itself says nothing (a full disk).
int last_replace_error();

// For tests: called between the renames that put a set in place, with how many are done.
extern std::function<void(std::size_t renamed)> between_set_renames;

// One file alone. False when anything failed.
bool replace_file(const std::string& path, const std::function<bool(std::FILE*)>& write);
