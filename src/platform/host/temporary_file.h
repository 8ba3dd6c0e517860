// New files beside the ones they are to replace, made so that nothing already there (a
// user's file, a link, another writer's temporary file) is ever opened or replaced. Where
// the host can, the file has no name at all until it is put in place, so the folder does not
// change while it is written and nothing is left behind if the process dies; elsewhere it
// gets a hidden name no one else uses (this process's id and start, a count and a random
// number; interrupted_sets.h) and is made exclusively, and is removed if the process is ended
// by a signal (interrupts.h).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdio>
#include <string>

struct TemporaryFile {
    std::string folder;
    std::string name;     // "" while it has no name
    int descriptor = -1;  // the stream's, open until the file is in place
    std::FILE* stream = nullptr;
    int interrupt_note = -1;  // while it has a name of its own
};

// For tests: every temporary file gets a name, as where the host makes no unnamed ones.
extern std::atomic<bool> name_every_temporary;

// The file gets `permissions` (those of the file it replaces), or with `new_file` what the
// umask leaves of 0666, as any new file. False, with `error` the host's errno, when none can
// be made in `folder`.
bool create_temporary(const std::string& folder, mode_t permissions, bool new_file, TemporaryFile& made, int& error);

// Ends the writing: false when the contents could not all be written.
bool finish_temporary(TemporaryFile& file);

// The contents written out to the disk, not waiting for the file system's own records; then
// the file and its records on the disk (false, with errno, when they cannot be: a full disk
// may say so only now). Done for every file of a set before one sync, so that one commit of
// the file system's journal takes them all.
void write_out_temporary(TemporaryFile& file);
bool sync_temporary(TemporaryFile& file);

// Gives a file with no name yet a name of its own in its folder (nothing when it has one).
bool name_temporary(TemporaryFile& file, bool settled);

// Gives the complete file the name `name` in `folder` (of the same file system), in one step,
// replacing the file of that name when `replacing`. `settled`: the caller holds the folder's
// lock (folder_index.h). The file stays open until discard_temporary.
bool put_temporary_in_place(TemporaryFile& file, const std::string& folder, const std::string& name, bool replacing,
                            bool settled);

// Lets go of a temporary file this process made (closes it), and deletes it if it still has a
// name of its own.
void discard_temporary(TemporaryFile& file, bool settled);
