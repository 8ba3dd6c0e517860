/*
 * Hands out a base Display, whatever script and string it is given.
 */
#include "headless_display.h"

std::unique_ptr<Display> make_headless_display(KeyScript, std::string) { return std::make_unique<Display>(); }
