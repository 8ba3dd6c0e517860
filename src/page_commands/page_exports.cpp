// What the page calls in the program, beside main. The returned texts last until the next call.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "page_commands/depth_picture.h"

namespace {

std::string message;
std::optional<DepthPictureIntake> intake;

}  // namespace

extern "C" {

// Empty when a picture of this size will be read; what to tell the user otherwise.
EMSCRIPTEN_KEEPALIVE const char* dotweave_picture_refusal(int width, int height, const char* name) {
    message = refusal_for_size(width, height, name).value_or("");
    return message.c_str();
}

EMSCRIPTEN_KEEPALIVE void dotweave_picture_start(int width, int height, const char* name) {
    intake = start_depth_picture(width, height, name);
}

EMSCRIPTEN_KEEPALIVE void dotweave_picture_rows(const uint8_t* rgba, int rows) {
    if (intake) add_picture_rows(*intake, rgba, rows);
}

EMSCRIPTEN_KEEPALIVE const char* dotweave_picture_finish() {
    message = intake ? finish_depth_picture(*intake) : "No picture was started.";
    intake.reset();
    return message.c_str();
}
}
