/*
 * Works out which file a path stands for, without changing anything on disk. find_replace_target
 * splits the path, looks the name up exactly and then, if asked, case-blind, and follows links one
 * at a time until it reaches something that isn't a link or isn't there. A missing file is still a
 * result, with kind `missing` and the place where it would be made.
 */
#include "replace_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "folder_index.h"

namespace {

// As many as the host follows before it gives up with ELOOP.
constexpr int max_links = 40;

// "a/b" gives "a" and "b", "/b" gives "/" and "b", "b" gives "." and "b"; "a/" leaves the name
// empty, which is_file_name then refuses.
void split(const std::string& path, std::string& folder, std::string& name) {
    std::size_t slash = path.find_last_of('/');
    std::string parent = slash == std::string::npos ? std::string(1, '.')
                         : slash == 0               ? std::string(1, '/')
                                                    : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    folder = std::move(parent);
}

bool is_file_name(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

// What the link says; "" when it cannot be read whole.
std::string link_text(const std::string& path) {
    std::vector<char> text(4096);
    ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    // readlink cuts a long text short without an error, so a full buffer counts as unreadable.
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return {};
    return std::string(text.data(), static_cast<std::size_t>(length));
}

TargetKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return TargetKind::regular;
    if (S_ISCHR(mode)) return TargetKind::device;
    return TargetKind::other;
}

}  // namespace

std::string path_in(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::optional<ReplaceTarget> find_replace_target(const std::string& path, bool case_blind) {
    ReplaceTarget target;
    split(path, target.folder, target.name);
    if (!is_file_name(target.name)) return std::nullopt;
    struct stat status;
    // A name not there is the costliest to look for: the host's own cache may not keep it.
    const std::optional<bool> listed = held_folder_lists(target.folder, target.name);
    // Only a listing that surely lacks the name skips lstat. `status` is filled only when
    // `present` is true, so later reads of it depend on that.
    bool present = (!listed || *listed) && ::lstat(path_in(target.folder, target.name).c_str(), &status) == 0;
    if (!present && case_blind) {
        std::string found = find_case_blind(target.folder, target.name);
        if (!found.empty()) {
            target.name = found;
            present = ::lstat(path_in(target.folder, target.name).c_str(), &status) == 0;
        }
    }
    target.real_folder = target.folder;
    target.real_name = target.name;
    // A link to nothing ends the loop with `present` false, and the real folder and name then say
    // where its file would go. The 40th link is still followed; a 41st gives nullopt.
    for (int links = 0; present && S_ISLNK(status.st_mode); ++links) {
        std::string link = link_text(path_in(target.real_folder, target.real_name));
        if (links == max_links || link.empty()) return std::nullopt;
        // A relative link counts from the folder the link is in: "../c/d" found in "/a" leads to
        // folder "/a/../c" and name "d".
        split(link[0] == '/' ? link : path_in(target.real_folder, link), target.real_folder, target.real_name);
        if (!is_file_name(target.real_name)) return std::nullopt;
        present = ::lstat(path_in(target.real_folder, target.real_name).c_str(), &status) == 0;
    }
    if (present) {
        target.kind = kind_of(status.st_mode);
        target.permissions = status.st_mode & 0777;
    }
    return target;
}
