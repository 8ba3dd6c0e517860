/*
 * Tells files apart by the device and inode numbers the host reports for them. A path is looked up
 * with stat, standard input and output through their open descriptors, and a failed call gives
 * nullopt.
 */
#include "file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

std::optional<FileIdentity> file_identity(const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(facts.st_dev), static_cast<uint64_t>(facts.st_ino)};
}

namespace {

std::optional<FileIdentity> regular_file_on(int descriptor) {
    struct stat facts {};
    // The mode is read only after fstat has filled it in.
    if (::fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(facts.st_dev), static_cast<uint64_t>(facts.st_ino)};
}

}  // namespace

std::optional<FileIdentity> standard_input_identity() { return regular_file_on(STDIN_FILENO); }
std::optional<FileIdentity> standard_output_identity() { return regular_file_on(STDOUT_FILENO); }
