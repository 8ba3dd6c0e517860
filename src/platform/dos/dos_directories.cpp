// The current directory of each drive.
#include "dos.h"
#include "dos_internal.h"

// As on DOS, a path on another drive ("B:\") changes that drive's current directory and
// leaves the current drive alone. A host directory without search permission cannot be
// entered: nothing in it could be listed or opened.
bool dos_change_directory(const std::string& path) {
    std::optional<DosName> name = parse_dos_name(path);
    if (!name || !dos_touch_drive(name->drive)) return false;
    HostName host = find_on_host(*name);
    if (!host.exists || !host_can_enter(host.host_path)) return false;
    dos_state().drives[name->drive - 1].current_directory = join_dos_components(host.components);
    return true;
}

std::string dos_current_directory() {
    DosState& dos = dos_state();
    return std::string{dos_drive_letter(dos.current_drive), ':', '\\'} +
           dos.drives[dos.current_drive - 1].current_directory;
}
