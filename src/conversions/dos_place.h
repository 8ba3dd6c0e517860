// A host file as the DOS layer reaches it: its folder mounted as drive A of the calling
// thread's machine, so that only the file's own name needs a DOS (Shift-JIS) spelling and
// the folders above it may be named anyhow.
#pragma once

#include <string>

struct DosPlace {
    std::string folder;    // absolute host folder
    std::string name;      // the path's last part as the host spells it; "" when it ends in "/"
    std::string dos_name;  // "A:\NAME" in the mounted folder, or "" when NAME has no DOS spelling
};

// Mounts `host_path`'s folder.
DosPlace mount_place(const std::string& host_path);
// Mounts the place's folder again: other places may have been mounted since.
void mount(const DosPlace& place);

// The host file that NAME + extension is in the folder: the one the DOS layer finds
// case-blind, else (none there, or no DOS spelling) that name as it is.
std::string host_file(const DosPlace& place, const std::string& extension);
