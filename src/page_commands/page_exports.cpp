// What the page calls in the program, beside main.
#include <emscripten/emscripten.h>

#include <string>

#include "page_commands/depth_picture.h"

extern "C" {

// The returned text lasts until the next call.
EMSCRIPTEN_KEEPALIVE const char* dotweave_open_picture(const uint8_t* rgba, int width, int height, const char* name) {
    static std::string message;
    message = make_plane_set_from_picture(rgba, width, height, name);
    return message.c_str();
}

}
