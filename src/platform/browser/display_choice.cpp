// The web build has one display, the page's; DOTWEAVE_DISPLAY is not looked at.
#include "platform/display/display_choice.h"

#include <cstdlib>
#include <string>

#include "platform/browser/web_display.h"
#include "platform/browser/web_page.h"

namespace {

// A script the page cannot type is told on the page, and the page starts without it.
std::vector<ScriptStep> page_key_script() {
    char* text = web_page_key_script();
    if (!text) return {};
    KeyScript script = parse_key_script(text);
    std::free(text);
    for (const ScriptStep& step : script.steps) {
        if (step.kind == ScriptStep::Kind::snap && script.error.empty()) {
            script.error = "\"snap " + step.name + "\": the page takes no snapshots (Download PNG does)";
        }
    }
    if (script.error.empty()) return std::move(script.steps);
    web_page_report(("keys: " + script.error).c_str());
    return {};
}

}  // namespace

bool install_display_from_environment(int&) {
    install_display(make_web_display(page_key_script()));
    return true;
}
