#include "power_on.h"

#include <cstdlib>
#include <fstream>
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

// A plane file's bytes land in the plane; a missing file leaves the plane black.
void load_plane(const std::string& base, const std::string& extension, Plane& plane) {
    std::ifstream in(base + extension, std::ios::binary);
    if (!in) in.open(base + lower_case(extension), std::ios::binary);
    if (!in) return;
    in.read(reinterpret_cast<char*>(plane.data()), plane_visible_bytes);
}

}  // namespace

void power_on_machine() {
    const char* base = std::getenv("DOTWEAVE_SCREEN");
    if (!base || !*base) return;
    Page& page = machine().graphics.pages[0];
    for (int p = 0; p < 4; ++p) load_plane(base, plane_extensions[p], page[p]);
}
