// New files beside the ones they are to replace, under hidden names no one else uses (this
// process's id, a count and a random number), made exclusively: nothing already there, be it
// a user's file, a link or another writer's temporary file, is ever opened or replaced.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

struct TemporaryFile {
    std::string folder;
    std::string name;
    std::FILE* stream = nullptr;   // open for writing
};

// The file gets `permissions` (those of the file it replaces), or with `new_file` what the
// umask leaves of 0666, as any new file. `settled`: the caller holds the folder's lock.
// False, with `error` the host's errno, when none can be made there.
bool create_temporary(const std::string& folder, const std::string& beside, mode_t permissions, bool new_file,
                      bool settled, TemporaryFile& made, int& error);

// Deletes a temporary file this process made (its stream already closed).
void delete_temporary(const TemporaryFile& file, bool settled);
