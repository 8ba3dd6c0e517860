// Rows in bands through a pool of workers: bands are read in order, made on any worker,
// and written in order, so memory is the bands in flight, never the picture. With one job
// everything runs on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct BandPlan {
    int rows = 0;                  // of the whole output
    int band_rows = 1;             // rows a band (the last may have fewer)
    std::size_t input_bytes = 0;   // what `read` may fill for one band
    std::size_t output_bytes = 0;  // what `make` fills for one band of band_rows rows
    int jobs = 1;                  // workers
};

struct BandWork {
    // Bands in row order, one at a time: what rows [first, first + count) are made from.
    std::function<bool(int first, int count, uint8_t* input, std::string& error)> read;
    // On worker `worker` (0 to jobs - 1, one band at a time each): the band's output rows.
    std::function<void(int worker, int first, int count, const uint8_t* input, uint8_t* output)> make;
    // Bands in row order, one at a time.
    std::function<bool(const uint8_t* output, int count, std::string& error)> write;
};

// False when a read or write failed (`error` is theirs); no band after it is written.
bool run_bands(const BandPlan& plan, const BandWork& work, std::string& error);

// Rows a band so that one band's output is about `target_bytes`, from 1 to 64.
int band_rows_for(std::size_t row_bytes, std::size_t target_bytes = 64 * 1024);
