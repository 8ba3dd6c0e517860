// A key script of any content: it parses to steps or to one message naming its line,
// never both; snapshot names can never name a path.
#include <string>

#include "platform/headless/key_script.h"
#include "scratch.h"
#include "targets.h"

int fuzz_key_script(const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    KeyScript script = parse_key_script(text);
    if (!script.error.empty()) {
        FUZZ_CHECK(script.steps.empty());
        FUZZ_CHECK(script.error.rfind("line ", 0) == 0);
        return 0;
    }
    for (const ScriptStep& step : script.steps) {
        if (step.kind == ScriptStep::Kind::snap) {
            FUZZ_CHECK(is_plain_file_name(step.name) && !step.ahead);
        } else {
            FUZZ_CHECK(step.key != 0 && step.name.empty());
        }
    }
    // Nothing but white space and comments gives no steps.
    if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos) FUZZ_CHECK(script.steps.empty());
    return 0;
}
