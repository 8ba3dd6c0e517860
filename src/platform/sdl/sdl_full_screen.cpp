// The full screen and back. SDL asks the window manager for it; on an X display where no
// manager runs (a bare X server, a kiosk) nobody carries that out, and the window kept its
// size while SDL drew for the whole display. There the window is moved over the display
// by hand.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "platform/machine.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_xlib.h"

namespace {

// An EWMH window manager names its check window on the root window. Wayland and the other
// systems carry out full-screen requests themselves; so does X as far as can be told.
bool manager_does_full_screen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    const Xlib* x = xlib();
    if (!x) return true;
    Display* display = info.info.x11.display;
    const Atom check = x->intern_atom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const int status = x->get_window_property(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                              &format, &count, &left, &data);
    if (data) x->free(data);
    return status == Success && type == XA_WINDOW && count == 1;
}

void enter_by_hand(SdlWindow& w) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w.window), &display) != 0) return;
    SDL_GetWindowPosition(w.window, &w.windowed_x, &w.windowed_y);
    SDL_SetWindowPosition(w.window, display.x, display.y);
    SDL_SetWindowSize(w.window, display.w, display.h);
    SDL_RaiseWindow(w.window);
    w.full_by_hand = true;
}

void leave_by_hand(SdlWindow& w) {
    SDL_SetWindowSize(w.window, screen_width * w.scale, screen_height * w.scale);
    SDL_SetWindowPosition(w.window, w.windowed_x, w.windowed_y);
    w.full_by_hand = false;
}

}  // namespace

void switch_full_screen(SdlWindow& w) {
    if (w.full_by_hand) {
        leave_by_hand(w);
        return;
    }
    if (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(w.window, 0);
        // Back at the scale it opened with, whatever the manager made of the window meanwhile.
        SDL_SetWindowSize(w.window, screen_width * w.scale, screen_height * w.scale);
        return;
    }
    if (manager_does_full_screen(w.window)) {
        SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        enter_by_hand(w);
    }
}
