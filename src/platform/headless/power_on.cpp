#include "power_on.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/machine.h"

namespace {

// Plane order blue, red, green, intensity, as the picture files name them.
constexpr const char* plane_extensions[4] = {".B1", ".R1", ".G1", ".E1"};

std::string lower_case(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Only a regular file is read, as the picture loader does: opening a FIFO would wait for a
// writer that may never come, so the open does not wait and what it opened is looked at.
int open_regular_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A plane file's bytes land in the plane; a missing file leaves the plane black. False when
// there is no such file to read.
bool load_plane(const std::string& base, const std::string& extension, Plane& plane) {
    int fd = open_regular_file(base + extension);
    if (fd < 0) fd = open_regular_file(base + lower_case(extension));
    if (fd < 0) return false;
    std::size_t got = 0;
    while (got < plane_visible_bytes) {
        const ssize_t n = ::read(fd, plane.data() + got, plane_visible_bytes - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

}  // namespace

std::string power_on_machine() {
    const char* base = std::getenv("DOTWEAVE_SCREEN");
    if (!base || !*base) return {};
    Page& page = machine().graphics.pages[0];
    int found = 0;
    for (int p = 0; p < 4; ++p) found += load_plane(base, plane_extensions[p], page[p]) ? 1 : 0;
    if (found > 0) return {};
    return std::string("DOTWEAVE_SCREEN=") + base + ": no plane file " + base + ".B1, .R1, .G1 or .E1 can be read";
}
