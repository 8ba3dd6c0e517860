// One drive set to a host directory, without a drive table's text.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "dos.h"
#include "dos_internal.h"
#include "platform/host/file_identity.h"

namespace fs = std::filesystem;

namespace {

// Made absolute and free of links as the drive table's roots are, so host paths compare with it.
std::string normal_root(const std::string& host_directory) {
    std::error_code error;
    fs::path root = fs::absolute(host_directory, error);
    fs::path normal = fs::weakly_canonical(root, error);
    if (error) normal = root.lexically_normal();
    std::string text = normal.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The companion mounts the same few folders again for every file it names (a picture's own
// folder, the output folder): while a folder is the same one (the same file behind the same
// spelling, or still not there), the links on its way are not looked up again.
struct Mounted {
    std::string directory;
    std::optional<FileIdentity> identity;
    std::string root;
};
constexpr std::size_t mounts_kept = 4;
thread_local std::vector<Mounted> recent_mounts;  // the latest first

std::string root_of(const std::string& host_directory) {
    std::optional<FileIdentity> identity = file_identity(host_directory);
    auto known = std::find_if(recent_mounts.begin(), recent_mounts.end(),
                              [&](const Mounted& mount) { return mount.directory == host_directory; });
    Mounted mount;
    if (known != recent_mounts.end()) {
        mount = std::move(*known);
        recent_mounts.erase(known);
    }
    if (mount.root.empty() || identity != mount.identity)
        mount = Mounted{host_directory, identity, normal_root(host_directory)};
    if (recent_mounts.size() >= mounts_kept) recent_mounts.pop_back();
    recent_mounts.insert(recent_mounts.begin(), mount);
    return mount.root;
}

}  // namespace

void dos_mount(int drive, const std::string& host_directory) {
    if (drive < 1 || drive > 26) return;
    std::string text = root_of(host_directory);
    DosState& dos = dos_state();
    if (static_cast<int>(dos.drives.size()) < drive) dos.drives.resize(drive);
    dos.drives[drive - 1] = DosDrive{text, ""};
    dos.current_drive = drive;
}

std::optional<std::string> dos_spelling(const std::string& host_name) { return host_name_to_dos(host_name); }
