// How a picture's dots become the rows of its file: PNG, or PAM, PPM, PGM, PNM for netpbm
// pipelines, or JPEG when asked for, as the name's extension says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class FileFormat { png, pam, ppm, pgm, pnm, jpeg };

// By the name's extension, any case; PNG for "-" (standard output). None for a name of no
// extension or of one that is no picture written.
std::optional<FileFormat> format_for_name(const std::string& path);

// Why a picture cannot be written under `path` ("" when it can), without the path: an
// extension of no format written, none at all (but for a device, which takes a PNG), or JPEG
// without --lossy. What is asked for:
enum class JpegOutput { refused, lossy, taken };  // JPEG refused unless --lossy; --lossy given; no random dots
std::string output_name_problem(const std::string& path, JpegOutput jpeg);

struct FileRows {
    FileFormat format = FileFormat::png;
    int width = 0;
    int height = 0;
    int dot_channels = 3;    // as the picture is made: 1 grey, 3 RGB
    bool two_level = false;  // every dot black or white: 1-bit PNG, PAM BLACKANDWHITE
    int channels = 3;        // in the file
    int bit_depth = 8;       // 1 or 8

    std::size_t row_bytes() const { return (std::size_t(width) * channels * bit_depth + 7) / 8; }
};

// PGM files are grey (colour dots by their brightness), PPM files RGB; PNG, PAM, PNM (PGM
// or PPM as the dots are) and JPEG files take the dots as they are.
FileRows file_rows(FileFormat format, int width, int height, int dot_channels, bool two_level);

// One row of dots (width * dot_channels bytes) as the file has it. Any thread may call it.
void encode_row(const FileRows& rows, const uint8_t* dots, uint8_t* out);
// Whether the file's rows are the dots as they are.
bool rows_are_dots(const FileRows& rows);
// Whether a row of dots made in the file's row can be encoded there (the row is as long).
bool encodes_in_place(const FileRows& rows);
