#include "textui/dialogs.h"

#include "platform/graphics/palettes.h"
#include "platform/machine.h"
#include "textui/menu_window.h"
#include "textui/text_fit.h"

namespace {
constexpr int answer_no = 1;  // the item the cursor starts on
const char* const answers[] = {"Y/ は  い", "N/ いいえ"};
}  // namespace

int confirm(const char* question) {
    // The question is the window's title and sets its width; a question built from a long
    // file name is cut to the widest window that still centres on the screen.
    const int n = fitting_length(question, text_columns - 3);
    MenuWindow w = make_window((text_columns - n) / 2, 8, n, 1, 101, 197);
    w.title = question;
    w.items = answers;
    w.item_count = 2;
    set_dimmed_palette();
    int answer = 0;
    if (open_window(w) >= 0) {
        answer = run_menu(w, answer_no) == 0 ? 1 : 0;
        close_window(w);
    }
    set_normal_palette();
    return answer;
}
