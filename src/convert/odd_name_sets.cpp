/*
 * Reads plane files from the host straight into plane memory, and writes them by letting
 * save_picture use an unused temporary name, then renaming file by file. Both directions stop at
 * the first plane that fails and leave its extension in `failed`; planes handled before it stay as
 * they are, so a failure can leave a mixed page or a partly replaced set.
 */
#include "odd_name_sets.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "files/plane_files.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "shell/error_report.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t load_block_bytes = 640;

// As the program's loader reads a plane: whole 640-byte blocks, no further than the plane's
// memory window; what the file does not reach keeps its content.
bool read_plane(const std::string& path, uint8_t* plane) {
    std::error_code error;
    // Turns away folders as well as missing files before fopen, which on some systems opens a
    // folder for reading. The error_code form reports trouble as false instead of throwing.
    if (!fs::is_regular_file(path, error)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t block[load_block_bytes];
    for (std::size_t offset = 0; offset + load_block_bytes <= plane_bytes; offset += load_block_bytes) {
        // A short block is dropped whole: a 1000-byte file fills the first 640 bytes of the plane
        // and its last 360 bytes are not used.
        if (std::fread(block, 1, load_block_bytes, file) < load_block_bytes) break;
        std::copy(block, block + load_block_bytes, plane + offset);
    }
    std::fclose(file);
    return true;
}

// A name in the folder that no file of a plane set has, whatever the case.
std::string unused_stand_in() {
    // One generator for each thread, so workers need no lock to draw names.
    static thread_local std::mt19937 random{std::random_device{}()};
    for (;;) {
        char name[16];
        // Twenty random bits give five hex digits, which with "~DW" make eight characters, the
        // longest base name DOS allows.
        std::snprintf(name, sizeof name, "A:\\~DW%05X", static_cast<unsigned>(random() & 0xFFFFF));
        bool used = false;
        for (const char* extension : plane_extensions) {
            // A single existing plane file is enough to reject the name.
            used = used || dos_get_attributes(name + std::string(extension)) >= 0;
        }
        if (!used) return name;
    }
}

}  // namespace

bool read_odd_name_set(const DosPlace& place, std::string& failed) {
    for (int plane = 0; plane < plane_count; ++plane) {
        if (!read_plane((fs::path(place.folder) / (place.name + plane_extensions[plane])).string(),
                        gk_plane_memory(plane))) {
            failed = plane_extensions[plane];
            return false;
        }
    }
    return true;
}

bool write_odd_name_set(const DosPlace& place, std::string& failed) {
    mount(place);
    std::string stand_in = unused_stand_in();
    // Emptied so that a subject found after a failure comes from this save and not from an earlier
    // one.
    error_subject().clear();
    if (save_picture(stand_in) != 0) {
        const std::string& subject = error_subject();
        // The subject's last three characters are taken as the extension; with a shorter subject
        // the first plane is named instead.
        failed = subject.size() >= 3 ? subject.substr(subject.size() - 3) : plane_extensions[0];
        return false;
    }
    for (int plane = 0; plane < plane_count; ++plane) {
        std::string from = dos_to_host_path(stand_in + plane_extensions[plane]);
        std::error_code error;
        fs::rename(from, fs::path(place.folder) / (place.name + plane_extensions[plane]), error);
        if (error) {
            failed = plane_extensions[plane];
            for (int rest = plane; rest < plane_count; ++rest) dos_delete(stand_in + plane_extensions[rest]);
            return false;
        }
    }
    return true;
}
