/*
 * Picks the display from environment variables and installs it: the SDL window, or the headless
 * one with its keys read from a script file. Problems travel up as error text until one line goes
 * to standard error, exit_code becomes 2 and the caller gets false. On success exit_code is left
 * untouched.
 */
#include "platform/display/display_choice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless/headless_display.h"
#include "platform/host/standard_error.h"
#include "platform/sdl/sdl_display.h"

namespace {

// An empty variable counts as unset.
std::string environment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// A script is a page of keys; anything near this size is not one (DOTWEAVE_KEYS=/dev/zero).
constexpr std::size_t largest_key_script = 16 << 20;

bool read_whole_file(const char* path, std::string& text, std::string& error) {
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    char buffer[4096];
    std::size_t got;
    bool too_large = false;
    while (!too_large && (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        // Checked before appending, so text stays within 16 MB (16 << 20 = 16777216 bytes): a file
        // of exactly that size passes, one byte more ends the loop, even on an endless device.
        too_large = text.size() + got > largest_key_script;
        if (!too_large) text.append(buffer, got);
    }
    // A directory opens, but reading it fails.
    bool failed = std::ferror(stream) != 0;
    // Saved before fclose, which may change errno.
    int read_errno = errno;
    std::fclose(stream);
    if (failed) error = std::string("cannot be read: ") + std::strerror(read_errno);
    if (too_large) error = "is larger than " + std::to_string(largest_key_script >> 20) + " MB: not a key script";
    return !failed && !too_large;
}

// No file named: an empty script, so the program is switched off at its first wait.
bool load_key_script(const char* path, KeyScript& script, std::string& error) {
    if (!path) return true;
    std::string text;
    if (!read_whole_file(path, text, error)) return false;
    script = parse_key_script(text);
    // A script that was read but does not parse fails here, through the same string as a read
    // error.
    error = script.error;
    return error.empty();
}

bool install_headless(int& exit_code) {
    // Read with getenv rather than environment(), so an unset variable stays null, which
    // load_key_script takes as no script.
    const char* keys_path = std::getenv("DOTWEAVE_KEYS");
    KeyScript script;
    std::string error;
    if (!load_key_script(keys_path, script, error)) {
        // keys_path cannot be null here: loading fails only after a path was given.
        standard_error_line({"key script ", keys_path, ": ", error});
        exit_code = 2;
        return false;
    }
    install_display(make_headless_display(std::move(script), environment("DOTWEAVE_SNAP_DIR", ".")));
    return true;
}

}  // namespace

bool install_display_from_environment(int& exit_code) {
    std::string name = environment("DOTWEAVE_DISPLAY", "sdl");
    if (name == "sdl") {
        install_display(make_sdl_display());
        return true;
    }
    if (name == "headless") return install_headless(exit_code);
    standard_error_line({"DOTWEAVE_DISPLAY=", name, " is not a display (sdl or headless)"});
    exit_code = 2;
    return false;
}
