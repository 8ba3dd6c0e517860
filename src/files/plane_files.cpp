#include "files/plane_files.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "textui/error_report.h"

const std::array<const char*, plane_count> plane_extensions{".B1", ".R1", ".G1", ".E1"};

namespace {

constexpr std::size_t load_block_bytes = 640;  // 8 rows
constexpr std::size_t row_bytes = 80;
constexpr int plane_rows = 400;

std::string plane_name(const std::string& base, int plane) { return base + plane_extensions[plane]; }

// Whole blocks only; a short last block is dropped and what the file does not reach keeps
// its content. Blocks past the plane's memory window are ignored.
void load_plane(int handle, uint8_t* plane) {
    std::array<uint8_t, load_block_bytes> block;
    for (std::size_t offset = 0; offset + load_block_bytes <= plane_bytes; offset += load_block_bytes) {
        if (dos_read_block(handle, block.data(), block.size()) < block.size()) return;
        std::memcpy(plane + offset, block.data(), block.size());
    }
}

int fail_save(const std::string& base, int plane) {
    error_subject() = plane_name(base, plane);
    return 4;
}

}  // namespace

int load_picture(const std::string& base) {
    for (int plane = 0; plane < plane_count; ++plane) {
        std::string name = plane_name(base, plane);
        int handle = dos_open(name, DosOpenMode::read_binary);
        if (handle < 0) {
            error_subject() = name;
            return 2;
        }
        load_plane(handle, gk_plane_memory(plane));
        dos_close(handle);
    }
    return 0;
}

// All four planes are written beside the set first and put in place together only when
// every one is complete, so a failure never leaves a set that mixes new and old planes, and
// another program saving the same set at once leaves its set or this one, whole.
int save_picture(const std::string& base) {
    std::vector<std::string> names;
    for (int plane = 0; plane < plane_count; ++plane) names.push_back(plane_name(base, plane));
    int failed = dos_replace_files(names, false, [](std::size_t plane, int handle) {
        // The 400 rows lie one after another in the plane, so they go out as one block.
        static_assert(plane_rows * row_bytes <= plane_bytes);
        return dos_write_block(handle, gk_plane_memory(static_cast<int>(plane)), plane_rows * row_bytes);
    });
    return failed < 0 ? 0 : fail_save(base, failed);
}

bool any_plane_exists(const std::string& base) {
    for (int plane = 0; plane < plane_count; ++plane) {
        if (file_exists(plane_name(base, plane))) return true;
    }
    return false;
}

bool file_exists(const std::string& path) {
    int handle = dos_open(path, DosOpenMode::read_binary);
    if (handle < 0) return false;
    dos_close(handle);
    return true;
}
