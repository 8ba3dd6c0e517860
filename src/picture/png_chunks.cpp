/*
 * Checks a PNG's claimed sizes against the file's real length, and tells libpng which chunks to
 * pass over.
 */
#include "picture/png_chunks.h"

#include <png.h>

#include <cstdint>

namespace {

uint32_t big_endian_32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool png_can_hold(long long file_bytes, uint32_t width, uint32_t height, int bit_depth, int colour_type) {
    int channels = colour_type == 2 ? 3 : colour_type == 4 ? 2 : colour_type == 6 ? 4 : 1;
    // At least one filter byte a row, then its dots (an interlaced picture's passes have more
    // rows between them, and as many dots).
    double least_raw_bytes = double(height) * (1.0 + double(width) * channels * bit_depth / 8.0);
    // Doubles cannot overflow here. A 1000x1000 8-bit RGB picture needs 3001000 raw bytes, so a
    // file of 2728 bytes is refused and one of 2729 passes.
    return file_bytes >= 0 && least_raw_bytes <= 1100.0 * double(file_bytes);
}

std::string chunk_lengths_problem(std::FILE* stream, long long file_bytes) {
    long long at = 8;
    unsigned char head[8];
    while (std::fseek(stream, static_cast<long>(at), SEEK_SET) == 0 && std::fread(head, 1, 8, stream) == 8) {
        long long length = big_endian_32(head);
        std::string type(reinterpret_cast<const char*>(head + 4), 4);
        // The 12 bytes are the length, type and checksum around the data. In a 100-byte file, a
        // chunk at 33 may claim at most 55.
        if (length > file_bytes - at - 12) {
            std::rewind(stream);
            return "the file ends early, inside its " + type + " chunk of " + std::to_string(length) + " bytes";
        }
        if (type == "IDAT") break;
        at += 12 + length;
    }
    std::rewind(stream);
    return {};
}

void skip_unused_chunks(png_structp png) {
    static const png_byte unused[] =
        "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0hIST\0pCAL\0sCAL\0tIME\0pHYs\0oFFs\0"
        "sBIT\0cHRM\0gAMA\0sRGB\0bKGD";
    // Each name takes five bytes with its NUL, the last using the literal's own terminator. tRNS
    // is not listed, because the readers turn it into alpha.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
}
