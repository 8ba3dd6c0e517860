// DOS attributes of host entries.
#include <sys/stat.h>
#include <unistd.h>

#include "dos.h"
#include "dos_internal.h"

namespace {

// A file counts as read-only only when all three write bits are clear.
constexpr mode_t write_by_anyone = S_IWUSR | S_IWGRP | S_IWOTH;

// Dot files are what the host hides; "." and ".." are the directory and its parent.
bool is_hidden_name(std::string_view name) { return !name.empty() && name[0] == '.' && name != "." && name != ".."; }

}  // namespace

// Follows links, and gives -1 for a failed stat or anything but a directory or plain file. A
// directory ".git" with mode 0755 gives 0x10 | 0x02 = 0x12; a plain file "A.TXT" with mode 0444
// gives 0x20 | 0x01 = 0x21.
int host_attributes(const std::string& host_path, std::string_view dos_name) {
    struct stat status;
    if (::stat(host_path.c_str(), &status) != 0) return -1;
    int attributes = 0;
    if (S_ISDIR(status.st_mode)) attributes |= dos_attribute_directory;
    else if (S_ISREG(status.st_mode)) attributes |= dos_attribute_archive;
    else return -1;
    if ((status.st_mode & write_by_anyone) == 0) attributes |= dos_attribute_read_only;
    if (is_hidden_name(dos_name)) attributes |= dos_attribute_hidden;
    return attributes;
}

bool host_is_directory(const std::string& host_path) {
    struct stat status;
    return ::stat(host_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool host_can_enter(const std::string& host_path) {
    return host_is_directory(host_path) && ::access(host_path.c_str(), X_OK) == 0;
}

// Goes by the mode bits, not by access(), so the answer holds for root too. A missing entry is not
// read-only.
bool host_is_read_only(const std::string& host_path) {
    struct stat status;
    return ::stat(host_path.c_str(), &status) == 0 && (status.st_mode & write_by_anyone) == 0;
}

int dos_get_attributes(const std::string& path) {
    std::optional<DosName> name = parse_dos_name(path);
    // Checked before the lookup, which indexes the drive table by this number.
    if (!name || !dos_touch_drive(name->drive)) return -1;
    HostName host = find_on_host(*name);
    if (!host.exists) return -1;
    // A drive's root has no components; its empty name is never hidden.
    return host_attributes(host.host_path, host.components.empty() ? "" : host.components.back());
}
