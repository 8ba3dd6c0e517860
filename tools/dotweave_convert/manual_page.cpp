/*
 * Turns the commands' help texts into roff and sets them into a template. part_of sorts a help's
 * lines by their indentation and by the kind of line before them, and the first line that fits no
 * kind ends the work with an error and no text. The names of values are collected from the whole
 * help beforehand, because prose may use a name above the option line that brings it in. Prose,
 * headings and usage lines are split into words, marked bold or italic, escaped and joined again
 * with single blanks; example lines alone keep their spacing.
 */
#include "manual_page.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

#include "help_text.h"

namespace {

// A newline at the very end makes no extra line, but empty lines within the text are kept: part_of
// needs them to tell paragraphs apart.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line of nothing but blanks gives its own length, and so does an empty one (0), which is how
// part_of knows a blank line.
std::size_t indent_of(const std::string& line) {
    std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

// No word is ever empty, so option_heading may call back() on each.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Backslashes, minus signs and any character past ASCII as roff has them; a hyphen inside a
// word ("16-bit") stays a hyphen.
std::string escaped(const std::string& text, bool hyphens = false) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, as a plain char may be signed and bytes past ASCII would then be negative and
        // pass for ASCII below.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') out += "\\e";
        else if (c == '-')
            out += hyphens && i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])) ? "-" : "\\-";
        else if (c < 0x80) out += static_cast<char>(c);
        else {
            // The first byte of a UTF-8 sequence tells how many follow, and the mask keeps its
            // share of the bits. For C3 A9, extra is 1, C3 & 1F is 3, and 3 << 6 | 29 is E9,
            // written \[u00E9].
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            unsigned code = c & (0x3F >> extra);
            // The test of i + 1 keeps a sequence cut short by the end of the text from being read
            // past it.
            for (int k = 0; k < extra && i + 1 < text.size(); ++k) code = code << 6 | (text[++i] & 0x3F);
            char name[16];
            std::snprintf(name, sizeof name, "\\[u%04X]", code);
            out += name;
        }
    }
    return out;
}

// A line roff would take for a request if it began with a dot or a quote.
std::string text_line(const std::string& line) {
    // \& prints nothing but takes the first place on the line, so that a line starting with ".R1"
    // is set as text.
    return (!line.empty() && (line[0] == '.' || line[0] == '\'') ? "\\&" : "") + line;
}

// A lone "-" is no option, nor is a negative number such as "-1".
bool is_option(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && (word[1] == '-' || std::isalpha(static_cast<unsigned char>(word[1])));
}

// Only the first character counts, so any capitalised word passes. That is good enough for usage
// lines and option names, but prose has to go by the collected names.
bool is_value_name(const std::string& word) {
    return !word.empty() && std::isupper(static_cast<unsigned char>(word[0]));
}

std::string bold(const std::string& text) { return "\\fB" + escaped(text) + "\\fR"; }
std::string italic(const std::string& text) { return "\\fI" + escaped(text) + "\\fR"; }

// "--guides[=inside]" and "--name=VALUE": the option bold, what it takes italic.
std::string option_word(const std::string& word) {
    std::size_t value = word.find_first_of("[=");
    if (value == std::string::npos) return bold(word);
    std::string out = bold(word.substr(0, value));
    // In "--guides[=PLACE]" value is 8, name is 10 and close is 15: "--guides" comes out bold,
    // "[=" plain, "PLACE" italic and "]" plain.
    std::size_t name = word.find_first_not_of("[=", value);
    // With nothing after the mark, name is npos and the count is still huge, so substr takes all
    // that is left.
    out += escaped(word.substr(value, name - value));
    if (name == std::string::npos) return out;
    std::size_t close = word.find(']', name);
    out += italic(word.substr(name, close - name));
    if (close != std::string::npos) out += escaped(word.substr(close));
    return out;
}

// One word of a usage line or of prose: options bold, the names of values italic (in prose
// only those the command's usage and options name), punctuation around them plain; in a usage
// line the command's own words bold.
std::string marked(const std::string& word, const std::set<std::string>& value_names, bool usage) {
    std::size_t begin = word.find_first_not_of("([\"'");
    if (begin == std::string::npos) return escaped(word);
    // A closing "]" is cut off here even when it belongs to "[=PLACE]"; option_word manages
    // without it, and it is put back plain with the rest of the tail.
    std::size_t end = word.find_last_not_of(")]\"',.;:|");
    if (end == std::string::npos || end < begin) return escaped(word);
    std::string core = word.substr(begin, end + 1 - begin);
    std::string ellipsis;
    if (core.size() > 3 && core.compare(core.size() - 3, 3, "...") == 0) {
        core.resize(core.size() - 3);
        ellipsis = "...";
    }
    std::string inner;
    if (is_option(core) || (usage && core == "-")) inner = option_word(core);
    else if (value_names.count(core) || (usage && is_value_name(core))) inner = italic(core);
    else if (usage && std::islower(static_cast<unsigned char>(core[0]))) inner = bold(core);
    else inner = escaped(core, true);
    return escaped(word.substr(0, begin)) + inner + ellipsis + escaped(word.substr(end + 1));
}

std::string marked_line(const std::string& line, const std::set<std::string>& value_names, bool usage) {
    std::string out;
    for (const std::string& word : words_of(line)) out += (out.empty() ? "" : " ") + marked(word, value_names, usage);
    // Done last, on the finished line: a line whose first word was marked starts with a backslash
    // and needs no guard.
    return text_line(out);
}

// "-o, --output OUT": the names bold, the value italic.
std::string option_heading(const std::string& names) {
    std::string out;
    for (const std::string& word : words_of(names)) {
        // The comma is taken off so that it stays plain and does not hide the value or option
        // before it.
        bool comma = word.back() == ',';
        std::string bare = comma ? word.substr(0, word.size() - 1) : word;
        out += (out.empty() ? "" : " ") + (is_option(bare) ? option_word(bare) : italic(bare)) + (comma ? "," : "");
    }
    return text_line(out);
}

// An option's help line from column `at`: its names, then its text two blanks or more after
// them; the text's column, for the lines that go on with it.
struct OptionLine {
    std::string names;
    std::string text;
    std::size_t text_column = 0;
};

// Only two blanks in a row end the names, so the single one in "-h, --help" stays. For "  -h,
// --help     this text" read from column 2, the gap is at 12 and the text column is 17.
OptionLine option_line(const std::string& line, std::size_t at) {
    OptionLine option;
    std::size_t gap = line.find("  ", at);
    option.names = line.substr(at, gap == std::string::npos ? std::string::npos : gap - at);
    std::size_t text = gap == std::string::npos ? std::string::npos : line.find_first_not_of(' ', gap);
    if (text != std::string::npos) option.text = line.substr(text);
    // With names alone on the line, the column is set so low that part_of takes any deeper line as
    // the option's text.
    option.text_column = text == std::string::npos ? at + 2 : text;
    return option;
}

// What part_of makes of one command's help. When error is set, the other two hold whatever was
// gathered by then and are not to be used.
struct Part {
    std::vector<std::string> usages;
    std::string roff;  // everything after the usage lines
    std::string error;
};

// The words of a help that name values: those in usage lines and after option names.
void collect_value_names(const std::vector<std::string>& lines, std::set<std::string>& names) {
    for (const std::string& line : lines) {
        std::size_t indent = indent_of(line);
        bool usage = indent == 2;
        bool option = indent == 8 && line.compare(8, 1, "-") == 0;
        if (!usage && !option) continue;
        // Cut before the option's text, whose capitalised words ("PNG") would otherwise count as
        // names of values.
        std::string head = option ? line.substr(0, line.find("  ", 8)) : line;
        for (const std::string& word : words_of(head)) {
            std::size_t begin = word.find_first_not_of("([");
            std::size_t end = word.find_last_not_of(")],|.");
            if (begin == std::string::npos || end == std::string::npos || end < begin) continue;
            std::string core = word.substr(begin, end + 1 - begin);
            if (!is_value_name(core)) continue;
            names.insert(core);
            // "NEAR,FAR": prose names each on its own.
            for (std::size_t from = 0, comma; (comma = core.find(',', from)) != std::string::npos; from = comma + 1) {
                // For "NEAR,FAR" the comma is at 4, giving "NEAR" and "FAR" beside the whole; the
                // set takes care of middle names met twice.
                names.insert(core.substr(from, comma - from));
                names.insert(core.substr(comma + 1, core.find(',', comma + 1) - comma - 1));
            }
        }
    }
}

Part part_of(const std::string& help) {
    Part part;
    std::vector<std::string> lines = lines_of(help);
    std::set<std::string> value_names;
    collect_value_names(lines, value_names);
    // The kind of the last line that was not blank decides between lines of equal indentation: at
    // 8, an example once "Examples:" was seen, an option before that.
    enum class Kind { usage, prose, option, examples } kind = Kind::usage;
    std::size_t option_indent = 0;
    bool paragraph = false;  // a paragraph is open
    for (const std::string& line : lines) {
        std::size_t indent = indent_of(line);
        if (indent == line.size()) {
            paragraph = false;
            continue;
        }
        // Usage lines count only at the top; one that follows prose or options falls through to
        // the error.
        if (indent == 2 && kind == Kind::usage) {
            part.usages.push_back(line.substr(2));
        } else if (indent == 6 && line.substr(6) == "Examples:") {
            kind = Kind::examples;
            part.roff += ".PP\nExamples:\n.RS\n.nf\n";
        } else if (indent == 8 && kind == Kind::examples) {
            // Escaped but not marked, since .nf keeps lines as they are and an example should read
            // as it is typed.
            part.roff += text_line(escaped(line.substr(8))) + "\n";
        } else if (indent == 8 && line[8] == '-') {
            OptionLine option = option_line(line, 8);
            part.roff += ".TP\n" + option_heading(option.names) + "\n";
            if (!option.text.empty()) part.roff += marked_line(option.text, value_names, false) + "\n";
            // Further lines may begin up to two columns left of this one; a line deeper than 8 but
            // short of that is an error.
            option_indent = option.text_column;
            kind = Kind::option;
        } else if (kind == Kind::option && indent > 8 && indent >= option_indent - 2) {
            part.roff += marked_line(line, value_names, false) + "\n";
        } else if (indent == 6 && kind != Kind::examples) {
            // Prose right after an option needs .PP even when paragraph is still set from before
            // the options, or it would stay in the option's indented text.
            if (!paragraph || kind == Kind::option) part.roff += ".PP\n";
            part.roff += marked_line(line, value_names, false) + "\n";
            kind = Kind::prose;
            paragraph = true;
        } else {
            part.error = "a help line of no known kind: '" + line + "'";
            return part;
        }
    }
    // Closes what "Examples:" opened. Prose after the examples is an error, so they run to the end
    // of the help.
    if (kind == Kind::examples) part.roff += ".fi\n.RE\n";
    if (part.usages.empty()) part.error = "a help without a usage line: '" + help.substr(0, help.find('\n')) + "'";
    return part;
}

std::string synopsis_of(const Part& part, const std::set<std::string>& value_names) {
    std::string out;
    for (const std::string& usage : part.usages) {
        out += (out.empty() ? "" : ".br\n") + marked_line("dotweave-convert " + usage, value_names, true) + "\n";
    }
    return out;
}

// The shared options' lines ("  -h, --help     this text") as tagged paragraphs.
std::string shared_options_roff() {
    std::string out;
    for (const std::string& line : lines_of(shared_options_text())) {
        // Anything else in that text is passed over without an error, unlike in a command's help.
        if (indent_of(line) != 2 || line.size() < 3 || line[2] != '-') continue;
        OptionLine option = option_line(line, 2);
        out += ".TP\n" + option_heading(option.names) + "\n";
        if (!option.text.empty()) {
            // The capital and the full stop make a sentence of it: "this text" becomes "This
            // text."
            option.text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(option.text[0])));
            out += marked_line(option.text + ".", {}, false) + "\n";
        }
    }
    return out;
}

}  // namespace

ManualPage manual_page(const std::string& page_template, const std::deque<CommandEntry>& commands) {
    ManualPage page;
    std::string synopsis, sections;
    for (const CommandEntry& command : commands) {
        Part part = part_of(command.help);
        if (!part.error.empty()) {
            page.error = command.app->get_name() + ": " + part.error;
            return page;
        }
        std::set<std::string> value_names;
        collect_value_names(lines_of(command.help), value_names);
        // The usage lines are set twice, in the synopsis of all commands and at the head of the
        // command's own section.
        synopsis += (synopsis.empty() ? "" : ".br\n") + synopsis_of(part, value_names);
        sections += ".SS " + command.app->get_name() + "\n" + synopsis_of(part, value_names) + part.roff;
    }
    for (const std::string& line : lines_of(page_template)) {
        // A marker counts only as a whole line; with a blank beside it, it is copied like any
        // other text.
        if (line == "@SYNOPSIS@") page.text += synopsis;
        else if (line == "@COMMANDS@") page.text += sections;
        else if (line == "@OPTIONS@") page.text += shared_options_roff();
        else page.text += line + "\n";
    }
    return page;
}
