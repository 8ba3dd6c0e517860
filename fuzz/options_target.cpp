// dotweave-convert's command line: the input split at NUL bytes into arguments. Whatever they
// are, the parser refuses them with a reason, or answers --help (with its text) or --version,
// or gives a command to run; it runs nothing itself.
#include <string>
#include <vector>

#include "parse_options.h"
#include "scratch.h"
#include "targets.h"

int fuzz_options(const uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size && arguments.size() < 64; ++i) {
        if (data[i] == 0) arguments.emplace_back();
        else arguments.back() += static_cast<char>(data[i]);
    }
    ParsedOptions parsed = parse_options(arguments);
    if (!parsed.error.empty()) return 0;
    if (parsed.help) FUZZ_CHECK(!parsed.help_text.empty());
    if (!parsed.help && !parsed.version) FUZZ_CHECK(static_cast<bool>(parsed.run));
    return 0;
}
