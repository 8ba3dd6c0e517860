// Where the file-reading targets put their inputs: one directory per process, made on
// first use and removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

const std::string& scratch_directory();
// Writes the bytes to NAME in the scratch directory; returns the host path.
std::string write_scratch_file(const std::string& name, const uint8_t* data, std::size_t size);
void remove_scratch_file(const std::string& name);
// Makes the scratch directory drive A and the current directory of a fresh machine.
void use_scratch_as_drive();
// A failed check: the fuzzer sees a crash. The label (the input's name, when a test
// replays a corpus) goes with the message.
[[noreturn]] void fuzz_check_failed(const char* what);
void set_fuzz_input_label(const std::string& label);
#define FUZZ_CHECK(condition)                            \
    do {                                                 \
        if (!(condition)) fuzz_check_failed(#condition); \
    } while (0)
