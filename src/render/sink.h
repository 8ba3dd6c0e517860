// Where the rows of a picture go: a PNG file (with its text chunks) or a netpbm file (with
// the same texts as header comments), written as the rows come.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "render/file_rows.h"

struct PictureTexts {
    std::string software;   // what made the picture
    std::string comment;    // every option that changes it, the seed among them
};

class Sink {
public:
    virtual ~Sink() = default;
    // Each returns false, with `error` saying why, when the file cannot be written.
    virtual bool begin(std::string& error) = 0;
    // `count` rows made by encode_row, top to bottom.
    virtual bool write(const uint8_t* rows, int count, std::string& error) = 0;
    virtual bool finish(std::string& error) = 0;
};

// Writes to `stream`, which stays the caller's. `noise` says the dots are random: a PNG is
// then compressed for speed alone.
std::unique_ptr<Sink> make_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts, bool noise);
std::unique_ptr<Sink> png_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts, bool noise);
std::unique_ptr<Sink> pnm_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts);
