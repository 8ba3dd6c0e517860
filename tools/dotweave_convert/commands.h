// The commands of dotweave-convert, each in a file named after it; --help lists them in this order.
#pragma once

#include "command_line.h"

void add_planes_command(CommandLine& line);
void add_png_command(CommandLine& line);
void add_stereogram_command(CommandLine& line);
void add_render_command(CommandLine& line);
void add_reveal_command(CommandLine& line);
void add_depth_command(CommandLine& line);

struct CommandMaker {
    const char* name;
    void (*add)(CommandLine& line);
};

inline constexpr CommandMaker command_makers[] = {
    {"planes", add_planes_command}, {"png", add_png_command},       {"stereogram", add_stereogram_command},
    {"render", add_render_command}, {"reveal", add_reveal_command}, {"depth", add_depth_command},
};

inline void add_all_commands(CommandLine& line) {
    for (const CommandMaker& maker : command_makers) maker.add(line);
}
