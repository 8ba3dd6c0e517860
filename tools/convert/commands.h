// The commands of dotweave-convert, each in a file named after it; --help lists them in this order.
#pragma once

#include "command_line.h"

void add_planes_command(CommandLine& line);
void add_png_command(CommandLine& line);
void add_stereogram_command(CommandLine& line);
void add_render_command(CommandLine& line);
void add_reveal_command(CommandLine& line);
void add_depth_command(CommandLine& line);

inline void add_all_commands(CommandLine& line) {
    add_planes_command(line);
    add_png_command(line);
    add_stereogram_command(line);
    add_render_command(line);
    add_reveal_command(line);
    add_depth_command(line);
}
