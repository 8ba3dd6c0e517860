// Which file a host path names, whatever the spelling: case on a case-blind file system,
// "./", symbolic links and hard links all lead to the same identity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// Links followed; nullopt when nothing is there.
std::optional<FileIdentity> file_identity(const std::string& path);

// The file standard input or output was redirected to, when it is a regular file; nullopt for
// a pipe, a terminal or a device, which hold nothing to lose.
std::optional<FileIdentity> standard_input_identity();
std::optional<FileIdentity> standard_output_identity();
