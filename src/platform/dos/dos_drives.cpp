// The drive table: DOS drive letters standing for host directories.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "dos.h"
#include "dos_internal.h"

namespace fs = std::filesystem;

namespace {

// Absolute and without links or a trailing "/", so working directories compare with it.
std::string normal_host_directory(const std::string& directory) {
    std::error_code error;
    fs::path absolute = fs::absolute(directory, error);
    if (error) return {};
    fs::path normal = fs::weakly_canonical(absolute, error);
    if (error) normal = absolute.lexically_normal();
    std::string text = normal.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string_view trim_left(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    return text;
}

// "A=/;B=/media/usb": entries that are not a letter, "=" and a directory are ignored.
std::vector<DosDrive> parse_drive_table(std::string_view table) {
    std::vector<DosDrive> drives;
    while (!table.empty()) {
        std::size_t end = table.find(';');
        std::string_view entry = trim_left(table.substr(0, end));
        table = end == std::string_view::npos ? std::string_view{} : table.substr(end + 1);
        if (entry.size() < 3 || entry[1] != '=' || !std::isalpha(static_cast<unsigned char>(entry[0]))) continue;
        std::size_t index = std::toupper(static_cast<unsigned char>(entry[0])) - 'A';
        if (drives.size() <= index) drives.resize(index + 1);
        drives[index].host_root = normal_host_directory(std::string(entry.substr(2)));
    }
    if (drives.empty()) drives.push_back(DosDrive{"/", ""});
    return drives;
}

// The deepest directory of the location that has a DOS name.
std::string dos_directory_of(const HostLocation& location) {
    std::vector<std::string> components;
    for (const std::string& host_name : location.host_components) {
        std::optional<std::string> dos_name = host_name_to_dos(host_name);
        if (!dos_name) break;
        components.push_back(*dos_name);
    }
    return join_dos_components(components);
}

}  // namespace

void dos_set_drives(const std::string& table, const std::string& working_directory) {
    DosState& dos = machine().dos;
    dos.drives_ready = true;
    dos.drives = parse_drive_table(table);
    dos.current_drive = 1;
    std::optional<HostLocation> location = locate_on_drives(working_directory);
    if (!location) return;
    dos.current_drive = location->drive;
    dos.drives[location->drive - 1].current_directory = dos_directory_of(*location);
}

void dos_start_from_environment() {
    const char* table = std::getenv("DOTWEAVE_DRIVES");
    std::error_code error;
    fs::path working_directory = fs::current_path(error);
    dos_set_drives(table ? table : "", error ? std::string() : working_directory.string());
}

DosState& dos_state() {
    DosState& dos = machine().dos;
    if (!dos.drives_ready) dos_start_from_environment();
    return dos;
}

bool dos_drive_exists(int drive) {
    return drive >= 1 && drive <= static_cast<int>(dos_state().drives.size());
}

// Looked at on every use, as DOS looks at a drive: a disk may come and go.
bool dos_drive_ready(int drive) {
    if (!dos_drive_exists(drive)) return false;
    const std::string& root = dos_state().drives[drive - 1].host_root;
    if (root.empty()) return false;
    // Opening it as a directory is what listing it needs: it must be there, be a directory
    // (through links) and be readable.
    int directory = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return false;
    ::close(directory);
    return true;
}

bool dos_touch_drive(int drive) {
    if (dos_drive_ready(drive)) return true;
    dos_raise_critical_error();
    return false;
}

int dos_get_drive() { return dos_state().current_drive; }

// As DOS's select-disk call, this does not touch the drive: a drive without a disk can be
// made current, and fails only when it is used.
void dos_set_drive(int drive) {
    if (dos_drive_exists(drive)) dos_state().current_drive = drive;
}

int dos_drive_count() { return static_cast<int>(dos_state().drives.size()); }

char dos_drive_letter(int drive) { return static_cast<char>('A' + drive - 1); }
