// The chunk lengths of a PNG file, looked at before libpng reads them: libpng takes a buffer
// of a chunk's claimed size for it (a text chunk's above all) before it finds the file too short.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Walks the chunks up to the first IDAT: "" when each fits in the file, else "the file ends
// early, inside its TYPE chunk of N bytes". Leaves the stream at its start.
std::string chunk_lengths_problem(std::FILE* stream, long long file_bytes);

// Whether a file of this size could hold the image data its header claims. Deflate expands
// at most about 1032 to 1, so a file too small for the rows of dots its header claims (at
// the header's own bit depth and colour type) is cut short or made up: refused before a
// buffer of that size is taken, which an interlaced picture, decoded whole, would take.
bool png_can_hold(long long file_bytes, uint32_t width, uint32_t height, int bit_depth, int colour_type);

struct png_struct_def;

// Chunks of no use to a reader of the dots, skipped unread so that no buffer is taken for
// them; libpng would otherwise keep texts, profiles and palettes of suggestions whole.
void skip_unused_chunks(png_struct_def* png);
