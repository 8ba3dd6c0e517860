/*
 * Writes messages and the progress line to standard error under one mutex, so that lines from
 * different workers do not mix. Progress::tell wipes the progress line, writes its message there
 * and draws the progress again below.
 */
#include "messages.h"

#include <cstdio>
#include <mutex>

#include "platform/host/terminal.h"

namespace {

std::mutex output_lock;

constexpr const char* program_name = "dotweave-convert";
// Carriage return and "erase to the end of the line": the progress line is written over.
constexpr const char* clear_line = "\r\x1b[K";

// Callers hold output_lock already; taking it here as well would deadlock, as std::mutex is not
// recursive.
void write_line(const std::string& text) { std::fprintf(stderr, "%s: %s\n", program_name, text.c_str()); }

}  // namespace

void tell(const std::string& text) {
    std::lock_guard<std::mutex> hold(output_lock);
    write_line(text);
}

Progress::Progress(int total) : total_(total), shown_(standard_error_is_terminal()) {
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

void Progress::step() {
    std::lock_guard<std::mutex> hold(output_lock);
    ++done_;
    draw();
}

// Needs output_lock held, which also guards done_. The text ends without a newline, so the next
// clear_line can write over it.
void Progress::draw() const {
    if (!shown_) return;
    std::fprintf(stderr, "%s%s: %d/%d done", clear_line, program_name, done_, total_);
    std::fflush(stderr);
}
