// Where the rows of a picture go: a PNG file (with its text chunks) or a netpbm file (with
// the same texts as header comments), written as the rows come.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "render/file_rows.h"

struct PictureTexts {
    std::string software;  // what made the picture
    std::string comment;   // every option that changes it, the seed among them
};

class Sink {
public:
    virtual ~Sink() = default;
    // Each returns false, with `error` saying why, when the file cannot be written.
    virtual bool begin(std::string& error) = 0;
    // `count` rows made by encode_row, top to bottom.
    virtual bool write(const uint8_t* rows, int count, std::string& error) = 0;
    virtual bool finish(std::string& error) = 0;

    // A file that compresses its rows has each band encoded on the worker that made it, by
    // encode(); write() then takes what encode() made. The others take the rows as they are.
    virtual bool encodes() const { return false; }
    // Before the first band: how many workers will call encode().
    virtual void prepare(int /*workers*/) {}
    // The most bytes encode() makes of a band of `rows` rows.
    virtual std::size_t encoded_bytes(int /*rows*/) const { return 0; }
    // On worker `worker` (one band at a time each): `count` rows, the picture's last when `last`.
    virtual void encode(int /*worker*/, const uint8_t* /*rows*/, int /*count*/, bool /*last*/, uint8_t* /*out*/) {}
};

// Writes to `stream`, which stays the caller's.
std::unique_ptr<Sink> make_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts);
std::unique_ptr<Sink> png_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts);
std::unique_ptr<Sink> jpeg_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts);
std::unique_ptr<Sink> pnm_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts);
