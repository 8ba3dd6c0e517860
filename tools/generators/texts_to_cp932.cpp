// Build-time generator: a copy of a UTF-8 C++ source whose texts are CP932 bytes.
//
//   texts_to_cp932 SOURCE COPY      writes the copy that the compiler builds instead
//   texts_to_cp932 --check FILE...  fails for a file with a text outside ASCII (headers)
//
// The characters outside ASCII of the ordinary string and character literals become octal
// escapes of their CP932 bytes, converted by the host's iconv as GCC's -fexec-charset=CP932
// converts them, so every compiler builds the same bytes. Octal escapes have at most three
// digits, so no escape runs into the text after it, and no raw CP932 byte (a trail byte
// may be 5Ch, the backslash) ever stands in a literal. u8, u, U and L literals keep their
// encodings; comments and everything else are copied unchanged. A "#line" first keeps the
// source's own name and lines in messages, __FILE__ and the debugger.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

bool is_identifier_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii(unsigned char c) { return c < 0x80; }

std::optional<std::string> utf8_to_cp932(std::string_view text) {
    static iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(text.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* to = out.data();
    std::size_t out_left = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
}

std::string octal_escapes(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03o", b);
        out += escape;
    }
    return out;
}

// The encoding prefixes a literal may carry; only those without u8, u, U or L are CP932.
bool is_literal_prefix(std::string_view word) {
    for (std::string_view prefix : {"", "u8", "u", "U", "L"}) {
        if (word == prefix ||
            (word.size() == prefix.size() + 1 && word.substr(0, prefix.size()) == prefix && word.back() == 'R')) {
            return true;
        }
    }
    return false;
}

class Copier {
public:
    explicit Copier(std::string_view text) : text_(text) {}

    // False, with `error` set, when a text holds a character CP932 does not have.
    bool run(bool convert) {
        convert_ = convert;
        while (pos_ < text_.size()) {
            if (!step()) return false;
        }
        return true;
    }

    const std::string& output() const { return out_; }
    const std::string& error() const { return error_; }
    bool found_text_outside_ascii() const { return found_; }

private:
    char at(std::size_t offset = 0) const { return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0'; }

    void copy(std::size_t count = 1) {
        for (std::size_t i = 0; i < count && pos_ < text_.size(); ++i) {
            if (text_[pos_] == '\n') ++line_;
            out_ += text_[pos_++];
        }
    }

    bool step() {
        const char c = at();
        if (c == '/' && at(1) == '/') return copy_line_comment();
        if (c == '/' && at(1) == '*') return copy_block_comment();
        if (c == '"' || c == '\'') return literal(true);
        if (is_digit(c) || (c == '.' && is_digit(at(1)))) return copy_number();
        if (is_identifier_char(c)) return word();
        copy();
        return true;
    }

    // A backslash at the end of the line carries the comment on to the next one.
    bool copy_line_comment() {
        while (pos_ < text_.size() && !(at() == '\n' && text_[pos_ - 1] != '\\')) copy();
        return true;
    }

    bool copy_block_comment() {
        copy(2);
        while (pos_ < text_.size() && !(at() == '*' && at(1) == '/')) copy();
        copy(2);
        return true;
    }

    // Digit separators (1'000) are not character literals.
    bool copy_number() {
        while (pos_ < text_.size()) {
            const char c = at();
            if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (at(1) == '+' || at(1) == '-')) {
                copy(2);
            } else if (is_identifier_char(c) || c == '.' || (c == '\'' && is_identifier_char(at(1)))) {
                copy();
            } else {
                break;
            }
        }
        return true;
    }

    bool word() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && is_identifier_char(at())) ++pos_;
        const std::string_view name = text_.substr(start, pos_ - start);
        out_ += name;
        const char next = at();
        if ((next != '"' && next != '\'') || !is_literal_prefix(name)) return true;
        const bool narrow = name.empty() || name == "R";
        if (name.back() == 'R' && next == '"') return raw_literal(narrow);
        return literal(narrow);
    }

    // From the opening quote to the closing one. A line end ends it too: an apostrophe in
    // an #error's words, say, is no literal.
    bool literal(bool narrow) {
        const char quote = at();
        copy();
        while (pos_ < text_.size()) {
            const char c = at();
            if (c == quote || c == '\n') break;
            if (c == '\\') {
                copy(2);
            } else if (!is_ascii(static_cast<unsigned char>(c))) {
                if (!text_outside_ascii(narrow, [this](const std::string& bytes) { out_ += octal_escapes(bytes); })) {
                    return false;
                }
            } else {
                copy();
            }
        }
        if (at() == quote) copy();
        return true;
    }

    // An escape means nothing in a raw literal, so a CP932 run is an ordinary literal of
    // its own between two parts of the raw one: R"x(a)x" "\202\240" R"x(b)x".
    bool raw_literal(bool narrow) {
        copy();  // the quote
        const std::size_t open = text_.find('(', pos_);
        if (open == std::string_view::npos) return true;
        const std::string delimiter(text_.substr(pos_, open - pos_));
        copy(open - pos_ + 1);
        const std::string end = ")" + delimiter + "\"";
        while (pos_ < text_.size() && text_.substr(pos_, end.size()) != end) {
            if (is_ascii(static_cast<unsigned char>(at()))) {
                copy();
                continue;
            }
            const bool ok = text_outside_ascii(narrow, [&](const std::string& bytes) {
                out_ += end + " \"" + octal_escapes(bytes) + "\" R\"" + delimiter + "(";
            });
            if (!ok) return false;
        }
        copy(end.size());
        return true;
    }

    // A run of characters outside ASCII: in a narrow literal, handed over as CP932 bytes.
    template <typename Emit>
    bool text_outside_ascii(bool narrow, Emit emit) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !is_ascii(static_cast<unsigned char>(at()))) ++pos_;
        const std::string_view run = text_.substr(start, pos_ - start);
        if (!narrow) {
            out_ += run;
            return true;
        }
        found_ = true;
        if (!convert_) return true;
        std::optional<std::string> bytes = utf8_to_cp932(run);
        if (!bytes) {
            error_ = "line " + std::to_string(line_) + ": \"" + std::string(run) + "\" has no CP932 code";
            return false;
        }
        emit(*bytes);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool convert_ = true;
    bool found_ = false;
    std::string out_;
    std::string error_;
};

std::optional<std::string> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string line_directive(std::string_view path) {
    std::string quoted;
    for (char c : path) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return "#line 1 \"" + quoted + "\"\n";
}

int convert(const char* source, const char* copy) {
    std::optional<std::string> text = read_file(source);
    if (!text) {
        std::cerr << source << ": cannot be read\n";
        return 1;
    }
    Copier copier(*text);
    if (!copier.run(true)) {
        std::cerr << source << ": " << copier.error() << "\n";
        return 1;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), ignored);
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out << line_directive(source) << copier.output();
    out.close();
    if (!out) {
        std::cerr << copy << ": cannot be written\n";
        return 1;
    }
    return 0;
}

// Headers are built as they are, so a text there would stay UTF-8.
int check(int count, char** files) {
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> text = read_file(files[i]);
        if (!text) {
            std::cerr << files[i] << ": cannot be read\n";
            ++failures;
            continue;
        }
        Copier copier(*text);
        copier.run(false);
        if (copier.found_text_outside_ascii()) {
            std::cerr << files[i] << ": a text outside ASCII in a header stays UTF-8; keep texts in .cpp files\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--check") return check(argc - 2, argv + 2);
    if (argc != 3) {
        std::cerr << "usage: texts_to_cp932 SOURCE COPY | --check FILE...\n";
        return 2;
    }
    return convert(argv[1], argv[2]);
}
