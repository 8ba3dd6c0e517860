/*
 * Writes messages to standard error from several threads and keeps a progress line below them. One
 * lock covers each message and each redraw, so lines do not mix. To affect the progress line, the
 * verbosity and the standard-output flag must be set before a Progress is made, because its
 * constructor decides once whether the line is shown.
 */
#include "messages.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/host/terminal.h"

namespace {

std::mutex output_lock;
std::atomic<Verbosity> verbosity_level{Verbosity::normal};
std::atomic<bool> picture_on_standard_output{false};

constexpr const char* program_name = "dotweave-convert";
// Carriage return and "erase to the end of the line": the progress line is written over.
constexpr const char* clear_line = "\r\x1b[K";

// Takes no lock itself: callers hold output_lock, which is not recursive, so nothing called under
// it may lock it again.
void write_line(const std::string& text) { std::fprintf(stderr, "%s: %s\n", program_name, text.c_str()); }

bool says_notes() { return verbosity_level != Verbosity::quiet; }
bool says_written() { return verbosity_level == Verbosity::verbose; }

void say(const std::string& text) {
    std::lock_guard<std::mutex> hold(output_lock);
    write_line(text);
}

}  // namespace

void set_verbosity(Verbosity verbosity) { verbosity_level = verbosity; }

void picture_goes_to_standard_output() { picture_on_standard_output = true; }

void report_problem(const std::string& text) { say(text); }

void note(const std::string& text) {
    if (says_notes()) say(text);
}

void tell_written(const std::string& path) {
    if (says_written()) say("wrote " + path);
}

Progress::Progress(int total)
    : total_(total),
      shown_(says_notes() && standard_error_is_terminal() &&
             !(picture_on_standard_output && standard_output_is_terminal())) {
    std::lock_guard<std::mutex> hold(output_lock);
    draw();
}

Progress::~Progress() {
    std::lock_guard<std::mutex> hold(output_lock);
    if (shown_) std::fputs(clear_line, stderr);
    std::fflush(stderr);
}

void Progress::say(const std::string& text) {
    std::lock_guard<std::mutex> hold(output_lock);
    // The progress line has no newline at its end, so it is erased before a message takes its row
    // and drawn anew below.
    if (shown_) std::fputs(clear_line, stderr);
    write_line(text);
    draw();
}

void Progress::report_problem(const std::string& text) { say(text); }

void Progress::note(const std::string& text) {
    if (says_notes()) say(text);
}

void Progress::tell_written(const std::string& path) {
    if (says_written()) say("wrote " + path);
}

void Progress::step() {
    std::lock_guard<std::mutex> hold(output_lock);
    ++done_;
    draw();
}

// Callers hold output_lock, which also guards done_. After 3 of 10 steps the line reads
// "dotweave-convert: 3/10 done".
void Progress::draw() const {
    if (!shown_) return;
    std::fprintf(stderr, "%s%s: %d/%d done", clear_line, program_name, done_, total_);
    std::fflush(stderr);
}
