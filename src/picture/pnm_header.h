// The headers of netpbm's files: "P1" to "P6" with their numbers, and PAM's named fields.
// Inside picture/ only.
#pragma once

#include <cstdio>
#include <string>

struct PnmHeader {
    char kind = 0;  // '1' to '7'
    long long width = -1, height = -1, max_value = -1, depth = -1;
    std::string error;  // empty when the header was read
};

// After the two bytes of the magic number; leaves the stream at the first sample.
void read_pnm_header(std::FILE* stream, PnmHeader& header);

// A decimal number after any blanks and comments; -1 when there is none, and
// negative_pnm_number when a minus sign stands there. Numbers above 10^17 read as that.
constexpr long long negative_pnm_number = -2;
long long read_pnm_number(std::FILE* stream);
// The next character after any blanks and comments, or EOF.
int skip_space_and_comments(std::FILE* stream);
