#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/host/standard_error.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_beep.h"
#include "platform/sdl/sdl_frame.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window.h"
#include "platform/text/compositor.h"

namespace {

// The cursor is on for one half of each blink and off for the other: about 2 Hz.
constexpr uint64_t blink_half_ms = 250;
// Redraws while the program works without waiting: enough to watch progress, cheap enough not to slow it.
constexpr uint64_t busy_redraw_ms = 33;
constexpr int no_screen_exit_code = 5;

bool cursor_phase_on(uint64_t now_ms) { return (now_ms / blink_half_ms) % 2 == 0; }
int ms_to_next_blink(uint64_t now_ms) { return static_cast<int>(blink_half_ms - now_ms % blink_half_ms); }

void queue_key(uint16_t data) { machine().keyboard.queue.push_back(data); }

class SdlDisplay : public Display {
public:
    ~SdlDisplay() override { close_screen(); }

    // Without a window the program would wait for keys that can never come, and its own
    // error message would go to a screen nobody sees: it ends here instead.
    bool open_screen() override {
        if (window_.window) return true;
        std::string error;
        if (!open_sdl_window(window_, error)) {
            standard_error_line({"cannot open a window (", error,
                                 "); DOTWEAVE_DISPLAY=headless runs without one, with its keys from a key script "
                                 "named by DOTWEAVE_KEYS"});
            dos_exit(no_screen_exit_code);
        }
        shown_.assign(screen_width * screen_height, 0);
        return true;
    }

    // The program ends right after, so SDL ends altogether.
    void close_screen() override {
        if (!window_.window && !beep_.started()) return;
        beep_.close();
        if (window_.window) close_sdl_window(window_);
        SDL_Quit();
    }

    void poll_keys() override {
        open_screen();
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        const uint64_t now = SDL_GetTicks64();
        if (now - last_redraw_ms_ >= busy_redraw_ms) redraw(now);
    }

    // Wakes only for events and the cursor's blink, so a program idle in a menu costs nothing.
    void wait_for_key() override {
        open_screen();
        std::deque<uint16_t>& queue = machine().keyboard.queue;
        while (queue.empty()) {
            const uint64_t now = SDL_GetTicks64();
            redraw(now);
            SDL_Event event;
            const bool woke = machine().text.cursor_shown ? SDL_WaitEventTimeout(&event, ms_to_next_blink(now))
                                                          : SDL_WaitEvent(&event);
            if (!woke) continue;
            handle(event);
            while (SDL_PollEvent(&event)) handle(event);
        }
    }

    void bell() override { beep_.beep(); }

private:
    // Composes the screen and shows what differs from what the window shows, if anything.
    void redraw(uint64_t now_ms) {
        last_redraw_ms_ = now_ms;
        compose_screen(machine(), composed_, cursor_phase_on(now_ms));
        const std::optional<FrameArea> changed = changed_area(shown_, composed_);
        if (!changed) return;
        shown_.swap(composed_);
        show_area(window_, shown_, *changed);
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: switch_off_machine();
            case SDL_WINDOWEVENT: handle_window(event.window); break;
            case SDL_KEYDOWN: handle_key(event.key); break;
            case SDL_TEXTINPUT:
                for (uint16_t data : key_data_for_text(event.text.text)) queue_key(data);
                break;
            default: break;
        }
    }

    void handle_window(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE: switch_off_machine();
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: show_whole(window_, shown_); break;
            default: break;
        }
    }

    // Held keys repeat, as the machine's keyboard does; the full-screen switch does not.
    void handle_key(const SDL_KeyboardEvent& event) {
        const SDL_Keysym& key = event.keysym;
        if (is_full_screen_switch(key.sym, key.mod)) {
            if (event.repeat) return;
            switch_full_screen(window_);
            show_whole(window_, shown_);
        } else if (auto data = key_data_for_key_press(key.sym, key.mod)) {
            queue_key(*data);
        }
    }

    SdlWindow window_;
    SdlBeep beep_;
    std::vector<uint32_t> shown_;     // what the window shows
    std::vector<uint32_t> composed_;  // the screen as it is now
    uint64_t last_redraw_ms_ = 0;
};

}  // namespace

std::unique_ptr<Display> make_sdl_display() { return std::make_unique<SdlDisplay>(); }
