// Fuzz targets: each takes one input, runs it through one reader or parser, checks what
// must hold whatever the input, and aborts when it does not. They return 0.
#pragma once

#include <cstddef>
#include <cstdint>

// The input as a layer settings file, read with read_settings.
int fuzz_settings(const uint8_t* data, std::size_t size);
// The input split into four plane files (see planes_target.cpp), loaded with load_picture.
int fuzz_planes(const uint8_t* data, std::size_t size);
// The input as a PNG file, read with read_png.
int fuzz_png(const uint8_t* data, std::size_t size);
// The input as a JPEG file, and as a WebP file, through the streaming picture reader.
int fuzz_jpeg(const uint8_t* data, std::size_t size);
int fuzz_webp(const uint8_t* data, std::size_t size);
// The input as a key script, parsed with parse_key_script.
int fuzz_key_script(const uint8_t* data, std::size_t size);
// The input as console output, through the escape-sequence parser onto the text screen.
int fuzz_console(const uint8_t* data, std::size_t size);
// The input as UTF-8 text drawn as depth (its first bytes the picture's size and --lines).
int fuzz_text(const uint8_t* data, std::size_t size);
// The input as dotweave-convert's arguments, split at NUL bytes, through parse_options.
int fuzz_options(const uint8_t* data, std::size_t size);
// The input as a small depth map and render settings, through render_file.
int fuzz_render(const uint8_t* data, std::size_t size);
// The input as a small picture and reveal settings, through reveal_depth.
int fuzz_reveal(const uint8_t* data, std::size_t size);
