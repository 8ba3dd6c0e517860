// What the companion tells the user on standard error, from any worker thread.
#pragma once

#include <string>

// How much is said besides the errors: -q only the errors, -v also every file written.
enum class Chatter { quiet, normal, verbose };
void set_chatter(Chatter chatter);

// "dotweave-convert: TEXT" on a line of its own: errors, always told.
void tell(const std::string& text);
// Things the user should know, the work done all the same; not with -q.
void note(const std::string& text);
// "dotweave-convert: wrote PATH", only with -v.
void tell_written(const std::string& path);

// A line "N/TOTAL done" that rewrites itself while a batch runs, only on a terminal and not
// with -q; lines told meanwhile appear above it.
class Progress {
public:
    explicit Progress(int total);
    ~Progress();
    void tell(const std::string& text);
    void note(const std::string& text);
    void tell_written(const std::string& path);
    void step();

private:
    void draw() const;
    int total_;
    int done_ = 0;
    bool shown_;
};
