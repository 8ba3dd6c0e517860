#include "key_script.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/host/sjis.h"
#include "platform/keyboard/key_codes.h"

bool is_plain_file_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

namespace {

struct NamedKey {
    std::string_view name;
    uint16_t data;
};

constexpr NamedKey named_keys[] = {
    {"Enter", pc98_key::enter}, {"Esc", pc98_key::esc},   {"Space", pc98_key::space}, {"BS", pc98_key::backspace},
    {"Up", pc98_key::up},       {"Left", pc98_key::left}, {"Right", pc98_key::right}, {"Down", pc98_key::down},
};

struct Token {
    std::string written;  // as in the file, for messages
    std::string value;    // a string's characters, escapes undone
    bool is_string = false;
    int line = 0;
};

struct Tokens {
    std::vector<Token> list;
    std::string error;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string at_line(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// A message quotes at most the start of a token: a script can hold a token megabytes long.
constexpr std::size_t longest_quote = 40;

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string excerpt(std::string_view s) {
    if (s.size() <= longest_quote) return std::string(s);
    std::size_t cut = longest_quote;
    while (cut > 0 && is_utf8_continuation(s[cut])) --cut;
    return std::string(s.substr(0, cut)) + "...";
}

std::string quoted(std::string_view s) { return "\"" + excerpt(s) + "\""; }

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Tokens run() {
        Tokens out;
        while (skip_blanks_and_comments()) {
            Token t;
            std::string error = text_[pos_] == '"' ? read_string(t) : read_word(t);
            if (!error.empty()) {
                out.error = error;
                return out;
            }
            out.list.push_back(std::move(t));
        }
        return out;
    }

private:
    // False at the end of the text.
    bool skip_blanks_and_comments() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (is_space(c)) {
                if (c == '\n') ++line_;
                ++pos_;
            } else {
                return true;
            }
        }
        return false;
    }

    bool at_separator() const { return pos_ >= text_.size() || is_space(text_[pos_]) || text_[pos_] == '#'; }

    std::string read_word(Token& t) {
        t.line = line_;
        std::size_t start = pos_;
        while (!at_separator()) ++pos_;
        t.written = std::string(text_.substr(start, pos_ - start));
        return {};
    }

    // A string ends on its own line; a line end inside it means the closing quote is missing.
    std::string read_string(Token& t) {
        t.line = line_;
        t.is_string = true;
        std::size_t start = pos_++;
        for (;;) {
            if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') {
                return at_line(line_, "unterminated string " + excerpt(text_.substr(start, pos_ - start)));
            }
            char c = text_[pos_++];
            if (c == '"') break;
            if (c == '\\') {
                char next = pos_ < text_.size() ? text_[pos_] : '\0';
                if (next != '"' && next != '\\') {
                    return at_line(line_,
                                   "unknown escape \\" + std::string(1, next) + " in string (only \\\" and \\\\)");
                }
                c = next;
                ++pos_;
            }
            t.value += c;
        }
        t.written = std::string(text_.substr(start, pos_ - start));
        if (!at_separator()) {
            return at_line(line_, "white space expected after " + excerpt(t.written));
        }
        return {};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

std::optional<uint16_t> named_key(std::string_view word) {
    for (const auto& k : named_keys) {
        if (k.name == word) return k.data;
    }
    return std::nullopt;
}

// A word in quotes; a string as it was written, already in quotes.
std::string shown(const Token& t) { return t.is_string ? excerpt(t.written) : quoted(t.written); }

bool is_key_token(const Token& t) { return t.is_string || named_key(t.written); }

// Appends the presses of one key token.
std::string add_keys(const Token& t, bool ahead, std::vector<ScriptStep>& steps) {
    if (!t.is_string) {
        steps.push_back({ScriptStep::Kind::key, *named_key(t.written), ahead, {}});
        return {};
    }
    // Typed text arrives as the CP932 bytes of its characters, one key each.
    auto bytes = utf8_to_sjis(t.value);
    if (!bytes) return at_line(t.line, excerpt(t.written) + " has a character that cannot be typed (not in CP932)");
    // Key data 0 is what the BIOS reports for "no key waiting", so no key can carry it.
    if (bytes->find('\0') != std::string::npos) return at_line(t.line, "a string cannot type the character NUL");
    for (char c : *bytes) {
        steps.push_back({ScriptStep::Kind::key, key_data_for_char(static_cast<uint8_t>(c)), ahead, {}});
    }
    return {};
}

bool is_word(const Token& t, std::string_view word) { return !t.is_string && t.written == word; }

// "ahead" and the key token after it; `next` is null at the end of the script.
std::string parse_ahead(const Token& ahead, const Token* next, std::vector<ScriptStep>& steps) {
    if (!next) return at_line(ahead.line, "\"ahead\" at the end of the script: a key must follow it");
    if (!is_key_token(*next)) return at_line(next->line, "\"ahead\" must be followed by a key, not " + shown(*next));
    return add_keys(*next, true, steps);
}

// The name becomes a file name in the snapshot directory, so it must not be able to name a path.
std::string parse_snap(const Token& snap, const Token* name, std::vector<ScriptStep>& steps) {
    if (!name) return at_line(snap.line, "\"snap\" without a name");
    if (is_key_token(*name) || is_word(*name, "ahead") || is_word(*name, "snap")) {
        return at_line(name->line, "\"snap\" without a name (found " + shown(*name) + ")");
    }
    if (!is_plain_file_name(name->written)) {
        return at_line(name->line, "snap name " + quoted(name->written) +
                                       " is not a plain file name (letters, digits, _ . - only)");
    }
    steps.push_back({ScriptStep::Kind::snap, 0, false, name->written});
    return {};
}

std::string parse_tokens(const std::vector<Token>& tokens, std::vector<ScriptStep>& steps) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
        std::string error;
        if (is_word(t, "ahead") || is_word(t, "snap")) {
            error = is_word(t, "ahead") ? parse_ahead(t, next, steps) : parse_snap(t, next, steps);
            ++i;
        } else if (is_key_token(t)) {
            error = add_keys(t, false, steps);
        } else {
            error = at_line(t.line, "unknown token " + shown(t));
        }
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace

KeyScript parse_key_script(const std::string& text) {
    KeyScript script;
    Tokens tokens = Lexer(text).run();
    script.error = tokens.error.empty() ? parse_tokens(tokens.list, script.steps) : tokens.error;
    if (!script.error.empty()) script.steps.clear();
    return script;
}

uint16_t key_data_for_char(uint8_t c) {
    // PC-98 scan codes of the letter rows and the digit row.
    static constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM", "1234567890"};
    static constexpr uint8_t first_scan[] = {0x10, 0x1D, 0x29, 0x01};
    uint8_t upper = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
    for (int r = 0; r < 4; ++r) {
        auto at = rows[r].find(static_cast<char>(upper));
        if (at != std::string_view::npos) return static_cast<uint16_t>((first_scan[r] + at) << 8 | c);
    }
    return c;
}
