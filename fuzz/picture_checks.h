// What the streaming picture reader must do with a file of any content, in any format.
#pragma once

#include <string>

// The largest side the fuzzers let through: big enough for every colour type, depth and
// interlacing to reach the decoders, small enough that no input makes a huge picture.
constexpr int fuzz_max_side = 1024;

// The reader gives a size within the limit and then every row, a band at a time as the
// companion reads its inputs, or an error that says why.
void check_streaming_reader(const std::string& path);
