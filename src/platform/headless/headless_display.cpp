#include "headless_display.h"

#include <cstddef>
#include <cstdio>
#include <new>
#include <utility>

#include "platform/host/standard_error.h"
#include "platform/machine.h"
#include "snapshot.h"

namespace {

constexpr int snapshot_failed_exit_code = 2;

// Keys are handed over one at a time and only when the program looks for one, as a
// person would press them while watching the screen; so type-ahead a menu drops is
// really dropped.
class HeadlessDisplay : public Display {
public:
    HeadlessDisplay(KeyScript script, std::string snap_directory)
        : steps_(std::move(script.steps)), snap_directory_(std::move(snap_directory)) {}

    void poll_keys() override {
        while (next_ < steps_.size() && steps_[next_].kind == ScriptStep::Kind::key && steps_[next_].ahead) {
            hand_over(steps_[next_++].key);
        }
    }

    void wait_for_key() override {
        while (next_ < steps_.size() && steps_[next_].kind == ScriptStep::Kind::snap) {
            take_snapshot(steps_[next_++].name);
        }
        if (next_ >= steps_.size()) switch_off_machine();
        hand_over(steps_[next_++].key);
    }

private:
    static void hand_over(uint16_t key) { machine().keyboard.queue.push_back(key); }

    // The run goes on, as the user's session would, and ends with 2 instead of 0. The snapshot
    // is the harness's, not the program's: memory it cannot have fails the snapshot alone,
    // also while the program's out-of-memory box is up.
    void take_snapshot(const std::string& name) const {
        const std::new_handler program_handler = std::set_new_handler(nullptr);
        bool written = false;
        try {
            written = write_snapshot(machine(), snap_directory_, name);
        } catch (const std::bad_alloc&) {}
        std::set_new_handler(program_handler);
        if (!written) {
            standard_error_line({"cannot write snapshot ", name, " in ", snap_directory_});
            machine().harness_exit_code = snapshot_failed_exit_code;
        }
    }

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    std::string snap_directory_;
};

}  // namespace

std::unique_ptr<Display> make_headless_display(KeyScript script, std::string snap_directory) {
    return std::make_unique<HeadlessDisplay>(std::move(script), std::move(snap_directory));
}
