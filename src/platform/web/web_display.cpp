/*
 * Shows the machine's text screen on a web page and feeds keys from a script and from the page
 * into the machine's keyboard queue. Scripted keys are used up in order through `next_`; only when
 * a wait finds none left does it drain the page's keys and, while the queue is empty, redraw and
 * sleep. Drawing composes the screen into `composed_`, compares it with `shown_` and sends RGBA
 * bytes to the page only on a difference.
 */
#include "platform/web/web_display.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/text/compositor.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_page.h"

namespace {

// The cursor is on for one half of each blink and off for the other: about 2 Hz.
constexpr uint64_t blink_half_ms = 250;
constexpr int key_value_bytes = 64;

uint64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool cursor_phase_on(uint64_t now) { return (now / blink_half_ms) % 2 == 0; }
// Between 1 and 250, so a wait for it is not zero: at 1130 ms it is 250 - 130 = 120, and at
// exactly 1000 ms a full 250.
int ms_to_next_blink(uint64_t now) { return static_cast<int>(blink_half_ms - now % blink_half_ms); }

void queue_key(uint16_t data) { machine().keyboard.queue.push_back(data); }

class WebDisplay : public Display {
public:
    explicit WebDisplay(std::vector<ScriptStep> script) : script_(std::move(script)) {}

    bool open_screen() override {
        if (!open_) {
            open_ = true;
            web_page_open_screen();
        }
        return true;
    }

    void close_screen() override {
        if (!open_) return;
        // Output made since the last wait has not been drawn yet, so it is shown before the page
        // closes the screen.
        redraw(now_ms());
        open_ = false;
        web_page_close_screen();
    }

    void poll_keys() override {
        while (next_ < script_.size() && script_[next_].ahead) queue_key(script_[next_++].key);
        take_page_keys();
    }

    // Wakes only for the page's keys and the cursor's blink.
    void wait_for_key() override {
        open_screen();
        if (next_ < script_.size()) {
            // One scripted key answers one wait, without drawing or sleeping.
            queue_key(script_[next_++].key);
            return;
        }
        std::deque<uint16_t>& queue = machine().keyboard.queue;
        take_page_keys();
        while (queue.empty()) {
            const uint64_t now = now_ms();
            redraw(now);
            web_page_settled();
            // With the cursor hidden no blink can change the picture, hence -1 instead of a time.
            web_page_wait(machine().text.cursor_shown ? ms_to_next_blink(now) : -1);
            take_page_keys();
        }
    }

    void bell() override { web_page_bell(); }

private:
    void take_page_keys() {
        char key[key_value_bytes];
        int modifiers = 0;
        while (web_page_next_key(key, sizeof key, &modifiers)) {
            for (uint16_t data : key_data_for_page_key(key, modifiers)) queue_key(data);
        }
    }

    // Draws the screen when it differs from what the canvas shows.
    void redraw(uint64_t now) {
        compose_screen(machine(), composed_, cursor_phase_on(now));
        if (composed_ == shown_) return;
        shown_ = composed_;
        rgba_.resize(shown_.size() * 4);
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            const uint32_t rgb = shown_[i];
            // 0x1080FF becomes the bytes 16, 128, 255 and an opaque 255.
            rgba_[4 * i] = static_cast<uint8_t>(rgb >> 16);
            rgba_[4 * i + 1] = static_cast<uint8_t>(rgb >> 8);
            rgba_[4 * i + 2] = static_cast<uint8_t>(rgb);
            rgba_[4 * i + 3] = 255;
        }
        web_page_show(rgba_.data());
    }

    std::vector<ScriptStep> script_;
    std::size_t next_ = 0;
    bool open_ = false;
    std::vector<uint32_t> shown_;
    std::vector<uint32_t> composed_;
    std::vector<uint8_t> rgba_;
};

}  // namespace

std::unique_ptr<Display> make_web_display(std::vector<ScriptStep> script) {
    return std::make_unique<WebDisplay>(std::move(script));
}
