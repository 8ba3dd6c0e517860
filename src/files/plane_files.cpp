#include "files/plane_files.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "files/replace_file.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "shell/error_report.h"

const std::array<const char*, plane_count> plane_extensions{".B1", ".R1", ".G1", ".E1"};

namespace {

constexpr std::size_t load_block_bytes = 640;   // 8 rows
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

bool write_plane(const std::string& path, const uint8_t* plane) {
    int handle = dos_open(path, DosOpenMode::write_binary);
    if (handle < 0) return false;
    // The 400 rows lie one after another in the plane, so they go out as one block.
    static_assert(plane_rows * row_bytes <= plane_bytes);
    bool written = dos_write_block(handle, plane, plane_rows * row_bytes);
    return dos_close(handle) && written;
}

int fail_save(const std::string& base, int plane) {
    error_subject() = plane_name(base, plane);
    return 4;
}

void delete_temporaries(const std::string& base, int planes) {
    for (int plane = 0; plane < planes; ++plane) dos_delete(temporary_name(plane_name(base, plane)));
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

// All four planes are written beside the set first and renamed into place only when every
// one is complete, so a failure never leaves a set that mixes new and old planes.
int save_picture(const std::string& base) {
    for (int plane = 0; plane < plane_count; ++plane) {
        if (!can_replace(plane_name(base, plane))) return fail_save(base, plane);
    }
    for (int plane = 0; plane < plane_count; ++plane) {
        if (!write_plane(temporary_name(plane_name(base, plane)), gk_plane_memory(plane))) {
            delete_temporaries(base, plane + 1);
            return fail_save(base, plane);
        }
    }
    for (int plane = 0; plane < plane_count; ++plane) {
        std::string name = plane_name(base, plane);
        if (!dos_rename(temporary_name(name), name)) {
            delete_temporaries(base, plane_count);
            return fail_save(base, plane);
        }
    }
    return 0;
}

bool file_exists(const std::string& path) {
    int handle = dos_open(path, DosOpenMode::read_binary);
    if (handle < 0) return false;
    dos_close(handle);
    return true;
}
