// One drive set to a host directory, without a drive table's text.
#include <filesystem>

#include "dos.h"
#include "dos_internal.h"

namespace fs = std::filesystem;

// Made absolute and free of links as the drive table's roots are, so host paths compare with it.
void dos_mount(int drive, const std::string& host_directory) {
    if (drive < 1 || drive > 26) return;
    std::error_code error;
    fs::path root = fs::absolute(host_directory, error);
    fs::path normal = fs::weakly_canonical(root, error);
    if (error) normal = root.lexically_normal();
    std::string text = normal.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    DosState& dos = dos_state();
    if (static_cast<int>(dos.drives.size()) < drive) dos.drives.resize(drive);
    dos.drives[drive - 1] = DosDrive{text, ""};
    dos.current_drive = drive;
}

std::optional<std::string> dos_spelling(const std::string& host_name) { return host_name_to_dos(host_name); }
