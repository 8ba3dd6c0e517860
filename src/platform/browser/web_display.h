// The display of the browser page: the canvas, the page's keys and a key script from the URL.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/display.h"
#include "platform/headless/key_script.h"

// The script's keys are handed over first, one each time the program waits, as the
// headless display hands them; then the page's own keys.
std::unique_ptr<Display> make_web_display(std::vector<ScriptStep> script);
