// The main menu loop: its state for the whole run, the cycle, and the five choices.
#pragma once

#include <array>
#include <string>

#include "textui/menu_window.h"

constexpr int main_menu_item_count = 5;
constexpr int conditions_item = 3;

struct MainLoop {
    MenuWindow menu{};
    std::array<const char*, main_menu_item_count> items{};
    int selection = 0;        // item the menu cursor starts on
    bool view_pause = false;  // wait for a key before the menu, so the page can be looked at
    std::string name;         // the chosen picture's base name, or the typed save name
    std::string question;
};

enum class CycleEnd { next_cycle, menu_start };

// Fills the menu record and clears the text screen; also re-entered after the conditions screen.
void start_main_menu(MainLoop& loop);
[[noreturn]] void run_main_menu(MainLoop& loop);

// Each choice closes the main menu before it returns.
CycleEnd carry_out_choice(MainLoop& loop, int choice);
CycleEnd load_choice(MainLoop& loop);
CycleEnd make_choice(MainLoop& loop);
CycleEnd save_choice(MainLoop& loop);
CycleEnd conditions_choice(MainLoop& loop);
CycleEnd quit_choice(MainLoop& loop);
