// What the companion tells the user on standard error, from any worker thread.
#pragma once

#include <string>

// "dotweave-convert: TEXT" on a line of its own.
void tell(const std::string& text);

// A line "N/TOTAL done" that rewrites itself while a batch runs, only on a terminal;
// lines told meanwhile appear above it.
class Progress {
public:
    explicit Progress(int total);
    ~Progress();
    void tell(const std::string& text);
    void step();

private:
    void draw() const;
    int total_;
    int done_ = 0;
    bool shown_;
};
