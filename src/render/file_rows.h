// How a picture's dots become the rows of its file: PNG by default, or PAM, PPM, PGM (by the
// name's extension) for netpbm pipelines.
#pragma once

#include <cstdint>
#include <string>

enum class FileFormat { png, pam, ppm, pgm };

// By the name's extension, any case; PNG for "-" (standard output) and any other name.
FileFormat format_for_name(const std::string& path);

struct FileRows {
    FileFormat format = FileFormat::png;
    int width = 0;
    int height = 0;
    int dot_channels = 3;     // as the picture is made: 1 grey, 3 RGB
    bool two_level = false;   // every dot black or white: 1-bit PNG, PAM BLACKANDWHITE
    int channels = 3;         // in the file
    int bit_depth = 8;        // 1 or 8

    std::size_t row_bytes() const { return (std::size_t(width) * channels * bit_depth + 7) / 8; }
};

// PGM files are grey (colour dots by their brightness), PPM files RGB; PNG and PAM files
// take the dots as they are.
FileRows file_rows(FileFormat format, int width, int height, int dot_channels, bool two_level);

// One row of dots (width * dot_channels bytes) as the file has it. Any thread may call it.
void encode_row(const FileRows& rows, const uint8_t* dots, uint8_t* out);
// Whether the file's rows are the dots as they are.
bool rows_are_dots(const FileRows& rows);
// Whether a row of dots made in the file's row can be encoded there (the row is as long).
bool encodes_in_place(const FileRows& rows);
