// A plane set of any content and length, some planes missing. The input: one byte whose
// bits 0..3 leave out the blue, red, green, intensity file; four 16-bit little-endian
// lengths; then the files' bytes one after the other (a length past the input's end takes
// what is left). The load must copy each file's whole 640-byte blocks and nothing else,
// stop at the first missing file naming it, and never touch more than the plane's memory;
// saving the page must then write exactly its visible bytes.
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "files/plane_files.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "scratch.h"
#include "targets.h"
#include "textui/error_report.h"

namespace {

constexpr std::size_t header_bytes = 9;
constexpr std::size_t block_bytes = 640;

std::string host_file(const std::string& name) {
    std::ifstream in(scratch_directory() + "/" + name, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The page before the load: a pattern the files are unlikely to repeat.
const Page& page_before() {
    static const Page page = [] {
        Page made;
        for (int p = 0; p < plane_count; ++p) {
            for (std::size_t i = 0; i < plane_bytes; ++i) made[p][i] = static_cast<uint8_t>(i * 13 + p * 71 + 5);
        }
        return made;
    }();
    return page;
}

}  // namespace

int fuzz_planes(const uint8_t* data, std::size_t size) {
    use_scratch_as_drive();
    if (size < header_bytes) return 0;
    const int missing = data[0] & 15;
    std::array<std::string, plane_count> files;
    std::size_t at = header_bytes;
    for (int p = 0; p < plane_count; ++p) {
        std::size_t wanted = data[1 + 2 * p] | std::size_t(data[2 + 2 * p]) << 8;
        std::size_t length = std::min(wanted, size - at);
        files[p].assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
        std::string name = std::string("PIC") + plane_extensions[p];
        if (missing >> p & 1) {
            remove_scratch_file(name);
        } else {
            write_scratch_file(name, reinterpret_cast<const uint8_t*>(files[p].data()), files[p].size());
        }
    }

    gk_set_active_page(0);
    for (int p = 0; p < plane_count; ++p) std::memcpy(gk_plane_memory(p), page_before()[p].data(), plane_bytes);
    // The other page must not be touched at all.
    Page other = machine().graphics.pages[1];

    error_subject() = "";
    int result = load_picture("PIC");
    int first_missing = missing ? __builtin_ctz(missing) : plane_count;
    FUZZ_CHECK(result == (first_missing < plane_count ? 2 : 0));
    if (result == 2) FUZZ_CHECK(error_subject() == std::string("PIC") + plane_extensions[first_missing]);

    for (int p = 0; p < plane_count; ++p) {
        const uint8_t* memory = gk_plane_memory(p);
        std::size_t copied = p < first_missing ? std::min(files[p].size() / block_bytes * block_bytes,
                                                          plane_bytes / block_bytes * block_bytes)
                                               : 0;
        FUZZ_CHECK(std::memcmp(memory, files[p].data(), copied) == 0);
        FUZZ_CHECK(std::memcmp(memory + copied, page_before()[p].data() + copied, plane_bytes - copied) == 0);
    }
    FUZZ_CHECK(machine().graphics.pages[1] == other);

    FUZZ_CHECK(save_picture("OUT") == 0);
    for (int p = 0; p < plane_count; ++p) {
        std::string saved = host_file(std::string("OUT") + plane_extensions[p]);
        FUZZ_CHECK(saved.size() == plane_visible_bytes);
        FUZZ_CHECK(std::memcmp(saved.data(), gk_plane_memory(p), plane_visible_bytes) == 0);
    }
    return 0;
}
