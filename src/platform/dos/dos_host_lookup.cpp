// Finding DOS names among host names, which are case-sensitive UTF-8.
#include <sys/stat.h>

#include <filesystem>

#include "dos_internal.h"
#include "platform/host/folder_index.h"
#include "platform/host/sjis.h"

namespace fs = std::filesystem;

namespace {

std::string host_child(const std::string& directory, const std::string& name) {
    return directory == "/" ? "/" + name : directory + "/" + name;
}

bool host_entry_exists(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// The host's spelling of `wanted` in `directory`: the exact name when it exists, else the
// case-blind match, the first in byte order so the choice is the same on every run.
std::string find_entry(const std::string& directory, const std::string& wanted) {
    if (std::optional<bool> listed = held_folder_lists(directory, wanted); listed && !*listed) return {};
    if (host_entry_exists(host_child(directory, wanted))) return wanted;
    return find_case_blind(directory, wanted);
}

std::optional<std::string> host_spelling(const std::string& dos_component) {
    std::optional<std::string> utf8 = sjis_to_utf8(dos_component);
    if (!utf8 || utf8->empty() || utf8->find_first_of(std::string("/\0", 2)) != std::string::npos) return std::nullopt;
    return utf8;
}

}  // namespace

namespace {

// The component by component walk: one look a directory, and a listing for a name not
// spelled as the host spells it.
HostName walk_on_host(const DosName& name) {
    HostName host;
    host.host_path = dos_state().drives[name.drive - 1].host_root;
    host.exists = true;
    for (const std::string& component : name.components) {
        std::optional<std::string> spelling = host_spelling(component);
        if (!spelling) {
            host.convertible = host.exists = false;
            return host;
        }
        std::string found = host.exists ? find_entry(host.host_path, *spelling) : std::string();
        if (found.empty()) {
            host.exists = false;
            host.host_path = host_child(host.host_path, *spelling);
            host.components.push_back(component);
        } else {
            host.host_path = host_child(host.host_path, found);
            host.components.push_back(host_name_to_dos(found).value_or(component));
        }
    }
    return host;
}

}  // namespace

// Most names are spelled as the host spells them, or all but the last (a file about to be
// made): one look at the whole path, or at its directory, finds what the walk would.
HostName find_on_host(const DosName& name) {
    if (name.components.size() < 2) return walk_on_host(name);
    std::vector<std::string> spellings;
    for (const std::string& component : name.components) {
        std::optional<std::string> spelling = host_spelling(component);
        if (!spelling) return walk_on_host(name);
        spellings.push_back(std::move(*spelling));
    }
    std::string directory = dos_state().drives[name.drive - 1].host_root;
    for (std::size_t i = 0; i + 1 < spellings.size(); ++i) directory = host_child(directory, spellings[i]);
    std::string last = spellings.back();
    if (std::optional<bool> listed = held_folder_lists(directory, last); listed && !*listed) {
        last.clear();
    } else if (!host_entry_exists(host_child(directory, last))) {
        if (!host_entry_exists(directory)) return walk_on_host(name);
        last = find_case_blind(directory, last);
    }
    HostName host;
    host.exists = !last.empty();
    host.host_path = host_child(directory, host.exists ? last : spellings.back());
    for (std::size_t i = 0; i + 1 < spellings.size(); ++i) {
        host.components.push_back(host_name_to_dos(spellings[i]).value_or(name.components[i]));
    }
    host.components.push_back(host.exists ? host_name_to_dos(last).value_or(name.components.back())
                                          : name.components.back());
    return host;
}

// The drive with the deepest root holding the path (drive roots may nest: A=/, B=/media/usb).
std::optional<HostLocation> locate_on_drives(const std::string& host_path) {
    if (host_path.empty()) return std::nullopt;
    std::error_code error;
    fs::path path = fs::absolute(host_path, error);
    if (error) return std::nullopt;
    fs::path normal = fs::weakly_canonical(path, error);
    if (error) normal = path.lexically_normal();
    const std::vector<DosDrive>& drives = dos_state().drives;
    std::optional<HostLocation> best;
    std::size_t best_root_size = 0;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i].host_root;
        if (root.empty() || (best && root.size() <= best_root_size)) continue;
        fs::path relative = normal.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") continue;
        HostLocation location{static_cast<int>(i) + 1, {}};
        for (const fs::path& part : relative) {
            if (part != "." && !part.empty()) location.host_components.push_back(part.string());
        }
        best = location;
        best_root_size = root.size();
    }
    return best;
}
