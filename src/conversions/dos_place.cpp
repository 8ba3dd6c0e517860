#include "dos_place.h"

#include <filesystem>

#include "platform/dos/dos.h"

namespace fs = std::filesystem;

DosPlace mount_place(const std::string& host_path) {
    std::error_code error;
    fs::path absolute = fs::absolute(host_path, error);
    DosPlace place;
    place.folder = absolute.parent_path().string();
    place.name = absolute.filename().string();
    if (std::optional<std::string> spelling = dos_spelling(place.name); spelling && !place.name.empty()) {
        place.dos_name = "A:\\" + *spelling;
    }
    mount(place);
    return place;
}

void mount(const DosPlace& place) { dos_mount(1, place.folder); }

std::string host_file(const DosPlace& place, const std::string& extension) {
    std::string found;
    if (!place.dos_name.empty()) {
        mount(place);
        found = dos_to_host_path(place.dos_name + extension);
    }
    return found.empty() ? (fs::path(place.folder) / (place.name + extension)).string() : found;
}
