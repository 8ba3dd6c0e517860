#include "odd_name_sets.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "files/plane_files.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/host/interrupted_sets.h"
#include "platform/host/replace_file.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t load_block_bytes = 640;

// As the program's loader reads a plane: whole 640-byte blocks, no further than the plane's
// memory window; what the file does not reach keeps its content.
bool read_plane(const std::string& path, uint8_t* plane) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t block[load_block_bytes];
    for (std::size_t offset = 0; offset + load_block_bytes <= plane_bytes; offset += load_block_bytes) {
        if (std::fread(block, 1, load_block_bytes, file) < load_block_bytes) break;
        std::copy(block, block + load_block_bytes, plane + offset);
    }
    std::fclose(file);
    return true;
}

}  // namespace

bool read_odd_name_set(const DosPlace& place, std::string& failed) {
    settle_folder_of((fs::path(place.folder) / place.name).string());
    for (int plane = 0; plane < plane_count; ++plane) {
        if (!read_plane((fs::path(place.folder) / (place.name + plane_extensions[plane])).string(),
                        gk_plane_memory(plane))) {
            failed = plane_extensions[plane];
            return false;
        }
    }
    return true;
}

// Through the replace every set goes through, by host path: the planes are matched
// case-blind, a read-only one is refused, and the set is put in place whole.
bool write_odd_name_set(const DosPlace& place, std::string& failed) {
    std::vector<std::string> paths;
    for (const char* extension : plane_extensions)
        paths.push_back((fs::path(place.folder) / (place.name + extension)).string());
    ReplaceOptions options;
    options.case_blind = true;
    options.refuse_read_only = true;
    std::optional<std::size_t> plane = replace_files(paths, options, [](std::size_t plane, std::FILE* stream) {
        const uint8_t* memory = gk_plane_memory(static_cast<int>(plane));
        return std::fwrite(memory, 1, plane_visible_bytes, stream) == plane_visible_bytes;
    });
    if (!plane) return true;
    failed = plane_extensions[*plane];
    return false;
}
