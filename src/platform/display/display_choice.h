// Chooses the display from DOTWEAVE_DISPLAY ("sdl", the default, or "headless") and installs it;
// the web build has the page's display alone.
#pragma once

// False, with a message on standard error, when the choice cannot be made (a bad key script,
// an unknown display name); the caller ends with `exit_code`.
bool install_display_from_environment(int& exit_code);
