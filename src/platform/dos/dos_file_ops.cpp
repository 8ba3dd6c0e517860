// Renaming and deleting DOS files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "dos.h"
#include "dos_internal.h"
#include "platform/host/folder_index.h"
#include "platform/host/sjis.h"

namespace fs = std::filesystem;

namespace {

// A name that can be acted on: a file or directory below a ready drive's root.
std::optional<DosName> entry_name(const std::string& path) {
    std::optional<DosName> name = parse_dos_name(path);
    if (!name || name->components.empty() || !dos_touch_drive(name->drive)) return std::nullopt;
    return name;
}

bool same_entry(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Where the renamed entry goes. When the target is the entry itself under another case,
// it is the new spelling: the rename changes only the case.
std::optional<std::string> rename_target(const HostName& source, const HostName& target, const DosName& asked) {
    if (!target.convertible) return std::nullopt;
    if (!target.exists) return target.host_path;
    if (same_entry(source.host_path, target.host_path)) {
        std::optional<std::string> spelling = sjis_to_utf8(asked.components.back());
        if (!spelling) return std::nullopt;
        return (fs::path(target.host_path).parent_path() / *spelling).string();
    }
    if (host_is_directory(target.host_path) || host_is_read_only(target.host_path)) return std::nullopt;
    return target.host_path;
}

}  // namespace

// The target, when it exists, is replaced in one step (the host's rename is atomic), so a
// reader never sees it missing. DOS renames only within one drive.
bool dos_rename(const std::string& from, const std::string& to) {
    std::optional<DosName> source_name = entry_name(from);
    std::optional<DosName> target_name = entry_name(to);
    if (!source_name || !target_name || source_name->drive != target_name->drive) return false;
    HostName source = find_on_host(*source_name);
    if (!source.exists) return false;
    std::optional<std::string> target = rename_target(source, find_on_host(*target_name), *target_name);
    if (!target || std::rename(source.host_path.c_str(), target->c_str()) != 0) return false;
    forget_folder(fs::path(source.host_path).parent_path().string());
    forget_folder(fs::path(*target).parent_path().string());
    return true;
}

// As on DOS, a directory or a read-only file is not deleted.
bool dos_delete(const std::string& path) {
    std::optional<DosName> name = entry_name(path);
    if (!name) return false;
    HostName host = find_on_host(*name);
    if (!host.exists || host_is_directory(host.host_path) || host_is_read_only(host.host_path)) return false;
    if (::unlink(host.host_path.c_str()) != 0) return false;
    forget_folder(fs::path(host.host_path).parent_path().string());
    return true;
}
