// The page's side of the web display, in JavaScript (web_page.js).
#pragma once

#include <cstdint>

extern "C" {

// The canvas shows the program from now on / the program has ended.
void web_page_open_screen();
void web_page_close_screen();
// Draws a rectangle of the screen: red, green, blue, alpha bytes, row by row.
void web_page_show(const uint8_t* rgba, int x, int y, int width, int height);
// Takes the oldest key event the page holds: its `key` value (UTF-8, cut to `size` - 1
// bytes) and modifier bits (web_keys.h). 0 when the page holds none.
int web_page_next_key(char* key, int size, int* modifiers);
// Gives the browser its turn until a key event comes or `timeout_ms` passed (-1: no timeout).
// The program's state is kept meanwhile (Asyncify), so an idle page costs no CPU.
void web_page_wait(int timeout_ms);
// The program waits for the user, its key script (if any) typed: the page is settled.
void web_page_settled();
void web_page_bell();
// The URL's key script (malloc'ed UTF-8), or null when the URL has none.
char* web_page_key_script();
// A line for the page's status (UTF-8).
void web_page_report(const char* text);
}
