// Where a file about to be replaced really lies: its name found case-blind in its folder
// when asked, and a symbolic link followed to the file it names, so the link stays a link
// and its file gets the new contents.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

enum class TargetKind { missing, regular, device, other };

struct ReplaceTarget {
    std::string folder;       // the folder the name was looked up in
    std::string name;         // the entry there: as given, or the one found case-blind
    std::string real_folder;  // where the file is, past any links
    std::string real_name;
    TargetKind kind = TargetKind::missing;
    mode_t permissions = 0;  // of an existing file
};

// Nullopt when the path names no file (it ends in "/") or its links go round.
std::optional<ReplaceTarget> find_replace_target(const std::string& path, bool case_blind);

std::string path_in(const std::string& folder, const std::string& name);
