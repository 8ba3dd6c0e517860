// The display without a window: keys from a key script, snapshots on request.
#pragma once

#include <memory>
#include <string>

#include "key_script.h"
#include "platform/display/display.h"

std::unique_ptr<Display> make_headless_display(KeyScript script, std::string snap_directory);
