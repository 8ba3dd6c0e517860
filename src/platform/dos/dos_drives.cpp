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

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

struct DriveTable {
    std::vector<DosDrive> drives;
    std::string problem;  // the first entry that cannot be read; empty when all can
};

bool is_drive_entry(std::string_view entry) {
    return entry.size() >= 3 && entry[1] == '=' && std::isalpha(static_cast<unsigned char>(entry[0]));
}

// "A=/;B=/media/usb"; blank entries (a ";" at the end) are nothing. An entry that cannot be
// read is named in the problem and left out, so a caller that goes on gets the rest.
DriveTable parse_drive_table(std::string_view table) {
    DriveTable parsed;
    auto note = [&](const std::string& what) {
        if (parsed.problem.empty()) parsed.problem = "DOTWEAVE_DRIVES=" + std::string(table) + ": " + what;
    };
    std::string_view rest = table;
    while (!rest.empty()) {
        std::size_t end = rest.find(';');
        std::string_view entry = trim_left(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (entry.empty()) continue;
        if (!is_drive_entry(entry)) {
            note(in_quotes(entry) + " is not a drive letter, \"=\" and a directory");
            continue;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
        const std::size_t index = letter - 'A';
        if (parsed.drives.size() <= index) parsed.drives.resize(index + 1);
        if (!parsed.drives[index].host_root.empty()) note("drive " + std::string(1, letter) + " is given twice");
        parsed.drives[index].host_root = normal_host_directory(std::string(entry.substr(2)));
    }
    if (parsed.drives.empty()) parsed.drives.push_back(DosDrive{"/", ""});
    return parsed;
}

// The deepest directory of the location that has a DOS name, and the first host name on
// the way that has none.
struct DosDirectory {
    std::string path;
    std::string unnamed;
    std::string why_unnamed;
};

DosDirectory dos_directory_of(const HostLocation& location) {
    DosDirectory directory;
    std::vector<std::string> components;
    for (const std::string& host_name : location.host_components) {
        std::optional<std::string> dos_name = host_name_to_dos(host_name);
        if (!dos_name) {
            directory.unnamed = host_name;
            directory.why_unnamed = why_no_dos_name(host_name);
            break;
        }
        components.push_back(*dos_name);
    }
    directory.path = join_dos_components(components);
    return directory;
}

}  // namespace

std::string dos_set_drives(const std::string& table, const std::string& working_directory) {
    DosState& dos = machine().dos;
    dos.drives_ready = true;
    DriveTable parsed = parse_drive_table(table);
    dos.drives = std::move(parsed.drives);
    dos.current_drive = 1;
    std::optional<HostLocation> location = locate_on_drives(working_directory);
    if (!location) {
        if (!parsed.problem.empty()) return parsed.problem;
        if (working_directory.empty()) return "the working directory cannot be found";
        return "the working directory " + working_directory + " is on none of the drives (DOTWEAVE_DRIVES=" + table +
               ")";
    }
    dos.current_drive = location->drive;
    const DosDirectory directory = dos_directory_of(*location);
    dos.drives[location->drive - 1].current_directory = directory.path;
    if (!parsed.problem.empty()) return parsed.problem;
    if (!directory.unnamed.empty()) {
        return "the working directory " + working_directory + " has no DOS name: " + in_quotes(directory.unnamed) +
               " " + directory.why_unnamed;
    }
    return {};
}

std::string dos_start_from_environment() {
    const char* table = std::getenv("DOTWEAVE_DRIVES");
    std::error_code error;
    fs::path working_directory = fs::current_path(error);
    return dos_set_drives(table ? table : "", error ? std::string() : working_directory.string());
}

DosState& dos_state() {
    DosState& dos = machine().dos;
    if (!dos.drives_ready) dos_start_from_environment();
    return dos;
}

bool dos_drive_exists(int drive) { return drive >= 1 && drive <= static_cast<int>(dos_state().drives.size()); }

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
