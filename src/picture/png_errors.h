// libpng's errors as text: the error handler keeps the message and jumps back to the
// caller's setjmp; warnings are dropped.
#pragma once

#include <png.h>

#include <cstdio>

struct PngErrorSlot {
    char message[256] = "";
};

inline void on_png_error(png_structp png, png_const_charp message) {
    auto* slot = static_cast<PngErrorSlot*>(png_get_error_ptr(png));
    std::snprintf(slot->message, sizeof slot->message, "%s", message);
    png_longjmp(png, 1);
}

inline void on_png_warning(png_structp, png_const_charp) {}
