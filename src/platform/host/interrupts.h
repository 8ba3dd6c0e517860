// The signals that end a process when asked to (SIGINT, SIGTERM, SIGHUP) wait while a set of
// files is put in place, and end it as soon as the set is whole; at any other time they end it
// at once, as they would have, after removing the named temporary files it is still writing.
// A signal the process already handles or ignores is left as it is.
#pragma once

#include <string>

// While one is alive in any thread, those signals are held, and the last one to go delivers
// them.
class HeldInterrupts {
public:
    HeldInterrupts();
    ~HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;
};

// A file removed if the process is ended by one of those signals, until it is let go; -1 when
// there is no room to note it (the next program to write the folder removes it then).
int remove_if_interrupted(const std::string& path);
void keep_if_interrupted(int note);

// Removes every file noted above now (the process is about to end some other way).
void remove_files_noted_for_interrupts();
