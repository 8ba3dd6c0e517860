// What the companion tells the user on standard error, from any worker thread.
#pragma once

#include <string>

// How much is said besides the errors: -q only the errors, -v also every file written.
enum class Verbosity { quiet, normal, verbose };
void set_verbosity(Verbosity verbosity);

// "dotweave-convert: TEXT" on a line of its own, always: what went wrong, what is refused.
void report_problem(const std::string& text);
// Things the user should know, the work done all the same; not with -q.
void note(const std::string& text);
// "dotweave-convert: wrote PATH", only with -v.
void tell_written(const std::string& path);

// Said before a batch whose picture goes to standard output: the progress line then stays
// off a terminal that shows it.
void picture_goes_to_standard_output();

// A line "N/TOTAL done" that rewrites itself while a batch runs, only on a terminal and not
// with -q; lines told meanwhile appear above it.
class Progress {
public:
    explicit Progress(int total);
    ~Progress();
    void report_problem(const std::string& text);
    void note(const std::string& text);
    void tell_written(const std::string& path);
    void step();

private:
    void say(const std::string& text);
    void draw() const;
    int total_;
    int done_ = 0;
    bool shown_;
};
