#include "textui/dialogs.h"

#include "platform/machine.h"
#include "textui/menu_window.h"
#include "textui/text_fit.h"

void message_box(const char* title, const char* text, int row, int attribute) {
    if (row < 0 || row >= text_rows) return;
    // A text wider than the screen is cut to the widest box that still centres on it.
    const int n = fitting_length(text, text_columns - 3);
    const char* items[] = {text};
    MenuWindow w = make_window((text_columns - n) / 2, row, n, 1, attribute, attribute);
    w.title = title;
    w.items = items;
    w.item_count = 1;
    if (open_window(w) < 0) return;
    for (;;) {
        const int k = read_key();
        if (k == 13 || k == 27) break;
    }
    close_window(w);
}
