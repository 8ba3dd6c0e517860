/*
 * Splits an input path into kind, base and name by its ending, and finds inputs whose names would
 * collide. Endings and names are compared with ASCII letters folded to upper case, while the
 * stored strings keep the spelling given.
 */
#include "batch_input.h"

#include <set>

namespace {

std::string folded(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool ends_with_blind(const std::string& text, const std::string& ending) {
    // `ending` must come in upper case. The text must be longer than it, so a path that is just
    // ".png" stays its own base.
    return text.size() > ending.size() && folded(text.substr(text.size() - ending.size())) == ending;
}

std::string last_part(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

BatchInput batch_input(const std::string& path) {
    BatchInput input;
    input.given = path;
    input.base = path;
    if (ends_with_blind(path, ".PNG")) {
        input.kind = SourceKind::png;
        input.base = path.substr(0, path.size() - 4);
    } else if (ends_with_blind(path, ".B1")) {
        input.base = path.substr(0, path.size() - 3);
    }
    input.name = last_part(input.base);
    return input;
}

std::vector<std::string> plane_file_paths(const std::string& base) {
    return {base + ".B1", base + ".R1", base + ".G1", base + ".E1"};
}

// Folders do not count: "a/Cat.png" and "b/CAT.B1" clash, and the later one's index, 1, is
// returned.
int clashing_input(const std::vector<BatchInput>& inputs) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (!names.insert(folded(inputs[i].name)).second) return static_cast<int>(i);
    }
    return -1;
}
