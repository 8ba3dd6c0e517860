/*
 * Looks up four Xlib functions at run time and puts an error handler in front of the present one,
 * which swallows one kind of error and forwards the rest.
 */
#include "platform/sdl/sdl_xlib.h"

#include <X11/Xproto.h>
#include <dlfcn.h>

namespace {

XErrorHandler earlier_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return earlier_handler ? earlier_handler(display, error) : 0;
}

template <typename Function>
Function look_up(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

const Xlib* xlib() {
    // Runs once, so a failed lookup is remembered too; the library is never closed, which keeps
    // the pointers valid.
    static const Xlib found = [] {
        Xlib x;
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library) return x;
        x.intern_atom = look_up<decltype(x.intern_atom)>(library, "XInternAtom");
        x.get_window_property = look_up<decltype(x.get_window_property)>(library, "XGetWindowProperty");
        x.free = look_up<decltype(x.free)>(library, "XFree");
        x.set_error_handler = look_up<decltype(x.set_error_handler)>(library, "XSetErrorHandler");
        return x;
    }();
    // All four or none: callers test only the returned pointer.
    const bool whole = found.intern_atom && found.get_window_property && found.free && found.set_error_handler;
    return whole ? &found : nullptr;
}

void let_messages_to_closed_windows_pass() {
    static bool installed = false;
    const Xlib* x = xlib();
    // Installing twice would make on_x_error its own earlier handler, and it would call itself
    // without end.
    if (installed || !x) return;
    installed = true;
    earlier_handler = x->set_error_handler(on_x_error);
}
