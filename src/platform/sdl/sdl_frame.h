// Which part of the screen changed, and where the screen sits in a window of some size.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A rectangle of screen dots (640x400).
struct FrameArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FrameArea&) const = default;
};

// The smallest rectangle holding every dot that differs between two composed frames;
// nullopt when none does. A blinking cursor or a typed character is a cell, not a screen.
std::optional<FrameArea> changed_area(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after);

// The screen in a window: the largest whole factor that fits (at least 1), centred, with
// black around it.
struct FrameLayout {
    int scale = 1, x = 0, y = 0;
    bool operator==(const FrameLayout&) const = default;
};
FrameLayout frame_layout(int window_width, int window_height);
