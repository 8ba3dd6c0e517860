// Going to another drive's root.
#include <string>

#include "platform/dos/dos.h"
#include "textui/error_report.h"
#include "textui/file_selector.h"

// Changing to the root touches the drive, so a drive without a disk fails here (through
// the critical-error handler) before it is made current.
int change_drive(int drive) {
    std::string root = "@:\\";
    root[0] = static_cast<char>('@' + drive);
    const int previous = dos_get_drive();
    if (!dos_change_directory(root)) {
        dos_set_drive(previous);
        error_drive() = static_cast<int16_t>(drive);
        report_error(9);
        return -1;
    }
    dos_set_drive(drive);
    return 0;
}
