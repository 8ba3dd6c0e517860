// Writes dotweave-convert(1) from its template and the program's help: run by the build.
//
//   dotweave-convert-manual TEMPLATE OUT
#include <cstdio>
#include <fstream>
#include <sstream>

#include "commands.h"
#include "manual_page.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: dotweave-convert-manual TEMPLATE OUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream page_template;
    page_template << in.rdbuf();
    // A template that could not be opened has left in failed, which is what this sees.
    if (!in) {
        std::fprintf(stderr, "dotweave-convert-manual: %s cannot be read\n", argv[1]);
        return 1;
    }
    CommandLine line;
    // The page is made from the same entries as --help; nothing is parsed, only names and help
    // texts are read.
    prepare_command_line(line);
    add_all_commands(line);
    ManualPage page = manual_page(page_template.str(), line.commands);
    // Tested before OUT is opened, since opening it would already have emptied an earlier page.
    if (!page.error.empty()) {
        std::fprintf(stderr, "dotweave-convert-manual: %s\n", page.error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page.text;
    // Closed by hand so that a failure to write the last buffered bytes shows in the test below;
    // the destructor would drop it.
    out.close();
    if (!out) {
        std::fprintf(stderr, "dotweave-convert-manual: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
