#include "messages.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/host/terminal.h"

namespace {

std::mutex output_lock;
std::atomic<Chatter> chatter_level{Chatter::normal};

constexpr const char* program_name = "dotweave-convert";
// Carriage return and "erase to the end of the line": the progress line is written over.
constexpr const char* clear_line = "\r\x1b[K";

void write_line(const std::string& text) { std::fprintf(stderr, "%s: %s\n", program_name, text.c_str()); }

bool says_notes() { return chatter_level != Chatter::quiet; }
bool says_written() { return chatter_level == Chatter::verbose; }

}  // namespace

void set_chatter(Chatter chatter) { chatter_level = chatter; }

void tell(const std::string& text) {
    std::lock_guard<std::mutex> hold(output_lock);
    write_line(text);
}

void note(const std::string& text) {
    if (says_notes()) tell(text);
}

void tell_written(const std::string& path) {
    if (says_written()) tell("wrote " + path);
}

Progress::Progress(int total) : total_(total), shown_(says_notes() && standard_error_is_terminal()) {
    std::lock_guard<std::mutex> hold(output_lock);
    draw();
}

Progress::~Progress() {
    std::lock_guard<std::mutex> hold(output_lock);
    if (shown_) std::fputs(clear_line, stderr);
    std::fflush(stderr);
}

void Progress::tell(const std::string& text) {
    std::lock_guard<std::mutex> hold(output_lock);
    if (shown_) std::fputs(clear_line, stderr);
    write_line(text);
    draw();
}

void Progress::note(const std::string& text) {
    if (says_notes()) tell(text);
}

void Progress::tell_written(const std::string& path) {
    if (says_written()) tell("wrote " + path);
}

void Progress::step() {
    std::lock_guard<std::mutex> hold(output_lock);
    ++done_;
    draw();
}

void Progress::draw() const {
    if (!shown_) return;
    std::fprintf(stderr, "%s%s: %d/%d done", clear_line, program_name, done_, total_);
    std::fflush(stderr);
}
