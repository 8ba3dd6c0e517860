#include "fresh_machine.h"

#include "platform/display.h"
#include "platform/machine.h"
#include "stereo/depth_settings.h"

void FreshMachine::SetUp() {
    reset_machine();
    install_display(nullptr);
    reset_depth_settings();
}

void queue_keys(std::initializer_list<uint16_t> keys) {
    for (auto k : keys) machine().keyboard.queue.push_back(k);
}
