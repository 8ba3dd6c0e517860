/*
 * Shows the machine's text screen on the page's canvas and fills its keyboard queue from a key
 * script and the page. While no key is queued, wait_for_key() redraws, waits for a key or the next
 * blink and collects what was typed. redraw() composes the screen, compares it with the picture
 * last sent and passes on just the rectangle that changed.
 */
#include "platform/browser/web_display.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/browser/web_keys.h"
#include "platform/browser/web_page.h"
#include "platform/machine.h"
#include "platform/text/compositor.h"

namespace {

// The cursor is on for one half of each blink and off for the other: about 2 Hz.
constexpr uint64_t blink_half_ms = 250;
constexpr int key_value_bytes = 64;

uint64_t now_ms() {
    using namespace std::chrono;
    // The steady clock never jumps when the time of day is set, so the blink stays even.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The phase follows from the clock alone, with no state to keep: 600 ms is in half number 2, which
// is even, so the cursor is on.
bool cursor_phase_on(uint64_t now) { return (now / blink_half_ms) % 2 == 0; }
// Between 1 and 250, never 0: at 600 ms there are 150 left.
int ms_to_next_blink(uint64_t now) { return static_cast<int>(blink_half_ms - now % blink_half_ms); }

void queue_key(uint16_t data) { machine().keyboard.queue.push_back(data); }

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle holding every dot that differs; nullopt when none does.
std::optional<Area> changed_area(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
    // Start values that any differing dot replaces; bottom stays at -1 when there is none.
    int top = screen_height, bottom = -1, left = screen_width, right = -1;
    for (int y = 0; y < screen_height; ++y) {
        const uint32_t* a = &before[y * screen_width];
        const uint32_t* b = &after[y * screen_width];
        // Skipping equal rows also guarantees that the two searches below meet a differing dot and
        // stop inside the row.
        if (std::equal(a, a + screen_width, b)) continue;
        top = std::min(top, y);
        bottom = y;
        int first = 0, last = screen_width - 1;
        while (a[first] == b[first]) ++first;
        while (a[last] == b[last]) --last;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) return std::nullopt;
    // Both edges belong to the area, hence the + 1: columns 8 to 15 are 8 wide.
    return Area{left, top, right - left + 1, bottom - top + 1};
}

class WebDisplay : public Display {
public:
    explicit WebDisplay(std::vector<ScriptStep> script) : script_(std::move(script)) {}

    bool open_screen() override {
        // wait_for_key() calls this each time, so the page must be told only once.
        if (!open_) {
            open_ = true;
            web_page_open_screen();
        }
        return true;
    }

    void close_screen() override {
        if (!open_) return;
        // Brings the canvas up to date before closing, as text written since the last wait has not
        // been drawn yet.
        redraw(now_ms());
        open_ = false;
        web_page_close_screen();
    }

    // Queues the script's leading steps marked `ahead`, then whatever the page has, and neither
    // draws nor waits.
    void poll_keys() override {
        while (next_ < script_.size() && script_[next_].ahead) queue_key(script_[next_++].key);
        take_page_keys();
    }

    // Wakes only for the page's keys and the cursor's blink.
    void wait_for_key() override {
        open_screen();
        // A script step answers the wait at once, before the page's keys are looked at and without
        // a redraw.
        if (next_ < script_.size()) {
            queue_key(script_[next_++].key);
            return;
        }
        std::deque<uint16_t>& queue = machine().keyboard.queue;
        take_page_keys();
        // Waking for a blink brings no key, so the loop goes round and draws the cursor's other
        // phase.
        while (queue.empty()) {
            const uint64_t now = now_ms();
            redraw(now);
            web_page_settled();
            // With the cursor hidden nothing changes by time alone, so no time limit is set.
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
            // One key of the page may stand for several entries in the queue, or for none.
            for (uint16_t data : key_data_for_page_key(key, modifiers)) queue_key(data);
        }
    }

    // Draws what differs from what the canvas shows, if anything: a blinking cursor is a
    // cell, not a screen.
    void redraw(uint64_t now) {
        compose_screen(machine(), composed_, cursor_phase_on(now));
        // The first time there is nothing to compare with. ~0u has its top byte set, unlike a
        // plain 0xRRGGBB colour, so the whole screen counts as changed.
        if (shown_.size() != composed_.size()) shown_.assign(composed_.size(), ~0u);
        const std::optional<Area> changed = changed_area(shown_, composed_);
        if (!changed) return;
        // The new picture becomes the one shown, and the old buffer is used again for the next
        // composing.
        shown_.swap(composed_);
        // Four bytes a dot, packed without gaps between the rows: an area of 8 by 16 dots takes
        // 512 bytes.
        rgba_.resize(static_cast<std::size_t>(changed->width) * changed->height * 4);
        uint8_t* out = rgba_.data();
        for (int y = changed->y; y < changed->y + changed->height; ++y) {
            for (int x = changed->x; x < changed->x + changed->width; ++x) {
                const uint32_t rgb = shown_[y * screen_width + x];
                *out++ = static_cast<uint8_t>(rgb >> 16);
                *out++ = static_cast<uint8_t>(rgb >> 8);
                *out++ = static_cast<uint8_t>(rgb);
                *out++ = 255;
            }
        }
        web_page_show(rgba_.data(), changed->x, changed->y, changed->width, changed->height);
    }

    std::vector<ScriptStep> script_;
    // The next script step, shared by poll_keys() and wait_for_key() so that none is handed over
    // twice.
    std::size_t next_ = 0;
    bool open_ = false;
    // The picture the canvas holds, empty until the first redraw.
    std::vector<uint32_t> shown_;
    std::vector<uint32_t> composed_;
    std::vector<uint8_t> rgba_;
};

}  // namespace

std::unique_ptr<Display> make_web_display(std::vector<ScriptStep> script) {
    return std::make_unique<WebDisplay>(std::move(script));
}
