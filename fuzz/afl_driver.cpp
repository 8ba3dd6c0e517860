// The driver for afl-fuzz: one input per process, from the file named on the command
// line or from standard input. FUZZ_TARGET names the target function.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "targets.h"

int main(int argc, char** argv) {
    std::vector<char> input;
    if (argc > 1) {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 2;
        }
        input.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    return FUZZ_TARGET(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}
