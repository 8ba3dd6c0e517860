// Starting SDL's video where a window can be seen.
#pragma once

#include <string>

// False, with why in `error`, when no driver that shows a window starts: no X server, no
// Wayland session. SDL_VIDEODRIVER, when set, is the only driver tried.
bool start_video(std::string& error);
