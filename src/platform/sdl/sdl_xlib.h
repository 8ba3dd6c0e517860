// Xlib, for the little the window needs of the X server beyond SDL: looked up when needed
// rather than linked, since SDL has it loaded on every X display and nothing else uses it.
#pragma once

#include <X11/Xlib.h>

struct Xlib {
    decltype(&XInternAtom) intern_atom = nullptr;
    decltype(&XGetWindowProperty) get_window_property = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XSetErrorHandler) set_error_handler = nullptr;
};

// Null where Xlib cannot be had (no X display was ever used).
const Xlib* xlib();

// SDL wakes its waiting thread with a message to the window, sent on a connection of its
// own; one sent just as the window closes reaches a window that is gone, the error turns up
// when SDL ends, and X's default handler would end the program with 1 for it. Such errors
// are let pass; every other error goes to the handler there was.
void let_messages_to_closed_windows_pass();
