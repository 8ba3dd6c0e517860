// The chunk lengths of a PNG file, looked at before libpng reads them: libpng takes a buffer
// of a chunk's claimed size for it (a text chunk's above all) before it finds the file too short.
#pragma once

#include <cstdio>
#include <string>

// Walks the chunks up to the first IDAT: "" when each fits in the file, else "the file ends
// early, inside its TYPE chunk of N bytes". Leaves the stream at its start.
std::string chunk_lengths_problem(std::FILE* stream, long long file_bytes);

struct png_struct_def;

// Chunks of no use to a reader of the dots, skipped unread so that no buffer is taken for
// them; libpng would otherwise keep texts, profiles and palettes of suggestions whole.
void skip_unused_chunks(png_struct_def* png);
