// The display that shows the machine and feeds its keyboard. The program always has one
// installed (a do-nothing display until another is chosen), so no code asks which runs.
#pragma once

#include <memory>

struct Display {
    virtual ~Display() = default;

    // Called by gk_set_video_mode(85). Returns false when no screen for the mode can be
    // had; the kit then reports the mode as unavailable.
    virtual bool open_screen() { return true; }

    // Called by gk_set_video_mode(-1) and before the process ends: the text display is back.
    virtual void close_screen() {}

    // Called when the program looks at the keyboard without waiting (bios_key_sense,
    // console_key_waiting with an empty queue). May queue keys; must not block.
    virtual void poll_keys() {}

    // Called when the program waits for a key and the queue is empty. Blocks until a key
    // is queued or the machine is switched off (switch_off_machine), never spinning.
    // The default has no keyboard: it switches the machine off.
    virtual void wait_for_key();

    // Called after the bell character was written (the bell count is already raised).
    virtual void bell() {}
};

void install_display(std::unique_ptr<Display> display);
Display& display();

// The window's close button, or a key script that ran out: the program ends as through
// its own exit path, which the program installs here (default: end the process with 0).
void set_switch_off_handler(void (*handler)());
[[noreturn]] void switch_off_machine();
