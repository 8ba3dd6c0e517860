#include "scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace {

// Removed with the process's static objects, after the last input.
struct ScratchDirectory {
    std::string path;
    ScratchDirectory() {
        // Memory-backed where there is one: the fuzzer writes a file for every input.
        // TMPDIR, when set, wins, so that a run can sweep up after inputs that crashed.
        fs::path parent =
            std::getenv("TMPDIR") || !fs::is_directory("/dev/shm") ? fs::temp_directory_path() : fs::path("/dev/shm");
        std::string pattern = (parent / "dotweave-fuzz-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) fuzz_check_failed("cannot make a scratch directory");
        path = buffer.data();
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& scratch_directory() {
    static const ScratchDirectory directory;
    return directory.path;
}

std::string write_scratch_file(const std::string& name, const uint8_t* data, std::size_t size) {
    std::string path = scratch_directory() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Covers a failed open too, since writing to an unopened stream sets its error state.
    if (!out) fuzz_check_failed("cannot write a scratch file");
    return path;
}

void remove_scratch_file(const std::string& name) {
    // A file that is already absent is no error.
    std::error_code ignored;
    fs::remove(scratch_directory() + "/" + name, ignored);
}

void use_scratch_as_drive() {
    reset_machine();
    dos_set_drives("A=" + scratch_directory(), scratch_directory());
}

namespace {
std::string& input_label() {
    static std::string label;
    return label;
}
}  // namespace

void set_fuzz_input_label(const std::string& label) { input_label() = label; }

void fuzz_check_failed(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what, input_label().empty() ? "" : " on ",
                 input_label().c_str());
    std::abort();
}
