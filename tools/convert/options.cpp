/*
 * Reads a command line's words into a ParsedOptions with a table of option rules and a parser that
 * walks the words once. The first word that is not an option names the command and later ones
 * become its operands. An option is looked up in the table and checked against the command seen so
 * far, then its rule writes the value into Options. Errors are kept as text in the result, not
 * thrown: the first one ends the walk and skips the final check of the operands.
 */
#include "convert/options.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

// Which commands an option belongs to.
constexpr unsigned for_planes = 1, for_png = 2, for_stereogram = 4, for_all = 7;

// One row of the option table. The lambdas in apply capture nothing, which lets them convert to
// plain function pointers; all they change is the Options handed to them.
struct OptionRule {
    const char* long_name;
    char short_name;   // 0: none
    bool takes_value;
    unsigned commands;
    // Fills the option in; returns an error text, empty when the value is good.
    std::string (*apply)(Options& options, const std::string& value);
};

// Takes the value only when from_chars reads all of it and the number lies from low to high, both
// included. "4x" leaves the x unread, and an empty text or a number too large for int sets error.
// out is written only on success.
std::string whole_number(const std::string& value, int low, int high, int& out, const char* what) {
    int number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < low || number > high) {
        return std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", not '" + value + "'";
    }
    out = number;
    return {};
}

// automatic counts as no choice yet, so the same flag given twice is accepted and only two
// different readings clash, in either order.
std::string set_reading(Options& options, PngReading reading) {
    if (options.reading != PngReading::automatic && options.reading != reading) {
        return "--depth and --indexed cannot be given together";
    }
    options.reading = reading;
    return {};
}

// The fourth column is a mask: --depth has 1 | 4 = 5, and for png, bit 2, 5 & 2 is 0, so png
// refuses it. The array's size must equal the number of rows, as a spare row would hold a null
// long_name for find_long to compare.
const std::array<OptionRule, 11> option_table{{
    {"help", 'h', false, for_all, [](Options& o, const std::string&) { o.help = true; return std::string(); }},
    {"version", 0, false, for_all, [](Options& o, const std::string&) { o.version = true; return std::string(); }},
    {"depth", 0, false, for_planes | for_stereogram,
     [](Options& o, const std::string&) { return set_reading(o, PngReading::depth); }},
    {"indexed", 0, false, for_planes | for_stereogram,
     [](Options& o, const std::string&) { return set_reading(o, PngReading::indexed); }},
    {"scale", 0, true, for_png | for_stereogram,
     [](Options& o, const std::string& v) { return whole_number(v, 1, max_scale, o.scale, "--scale"); }},
    {"output", 'o', true, for_stereogram,
     [](Options& o, const std::string& v) { o.output_directory = v; return std::string(); }},
    {"png", 0, false, for_stereogram,
     [](Options& o, const std::string&) { o.png_output = true; return std::string(); }},
    {"conditions", 0, true, for_stereogram,
     [](Options& o, const std::string& v) { o.conditions_file = v; return std::string(); }},
    {"mono", 0, false, for_stereogram, [](Options& o, const std::string&) { o.mono = true; return std::string(); }},
    {"no-marks", 0, false, for_stereogram,
     [](Options& o, const std::string&) { o.no_marks = true; return std::string(); }},
    {"jobs", 'j', true, for_stereogram,
     [](Options& o, const std::string& v) { return whole_number(v, 1, max_jobs, o.jobs, "--jobs"); }},
}};

// With no command yet the answer has every bit set, so --help and --version pass the mask test in
// apply before a command is named.
unsigned command_bit(Command command) {
    switch (command) {
        case Command::planes: return for_planes;
        case Command::png: return for_png;
        case Command::stereogram: return for_stereogram;
        case Command::none: break;
    }
    return for_all;
}

const char* command_name(Command command) {
    switch (command) {
        case Command::planes: return "planes";
        case Command::png: return "png";
        case Command::stereogram: return "stereogram";
        case Command::none: break;
    }
    return "";
}

const OptionRule* find_long(std::string_view name) {
    for (const OptionRule& rule : option_table) {
        if (name == rule.long_name) return &rule;
    }
    return nullptr;
}

const OptionRule* find_short(char name) {
    for (const OptionRule& rule : option_table) {
        // 0 marks a rule without a letter and is ruled out before the comparison.
        if (rule.short_name && rule.short_name == name) return &rule;
    }
    return nullptr;
}

// A new command has to join this list as well as the two switches above, or its name stays
// unknown.
Command command_named(const std::string& word) {
    for (Command c : {Command::planes, Command::png, Command::stereogram}) {
        if (word == command_name(c)) return c;
    }
    return Command::none;
}

// Walks the arguments; options may stand before or after the operands, "--" ends them.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    // next_ moves past a word before take sees it, so an option that needs a value finds that
    // value at next_.
    ParsedOptions run() {
        while (next_ < arguments_.size() && result_.error.empty()) take(arguments_[next_++]);
        if (result_.error.empty()) check_operands();
        return result_;
    }

private:
    void take(const std::string& argument) {
        // A lone "-" and an empty word are operands; testing for empty first also guards
        // argument[0]. After "--" even "--png" is an operand.
        if (only_operands_ || argument == "-" || argument.empty() || argument[0] != '-') return operand(argument);
        if (argument == "--") {
            only_operands_ = true;
            return;
        }
        if (argument.rfind("--", 0) == 0) return long_option(argument.substr(2));
        short_options(argument.substr(1));
    }

    // Only the command decides what a word means here, so the first word after "--" can still name
    // the command.
    void operand(const std::string& argument) {
        Options& o = result_.options;
        if (o.command != Command::none) {
            o.operands.push_back(argument);
            return;
        }
        o.command = command_named(argument);
        if (o.command == Command::none) result_.error = "unknown command '" + argument + "'";
    }

    // For "--scale=4" the text is "scale=4": equals is 5, the name "scale" and the value "4".
    // Without "=" find gives npos, and substr then takes the whole text as the name.
    void long_option(const std::string& text) {
        std::size_t equals = text.find('=');
        std::string name = text.substr(0, equals);
        const OptionRule* rule = find_long(name);
        if (!rule) return fail("unknown option '--" + name + "'");
        if (equals != std::string::npos) {
            if (!rule->takes_value) return fail("option '--" + name + "' takes no value");
            return apply(*rule, "--" + name, text.substr(equals + 1));
        }
        use(*rule, "--" + name);
    }

    // "-j4", "-o DIR", "-h": letters may be grouped; a letter with a value takes the rest or the next word.
    void short_options(const std::string& letters) {
        for (std::size_t i = 0; i < letters.size() && result_.error.empty(); ++i) {
            const OptionRule* rule = find_short(letters[i]);
            std::string shown = std::string("-") + letters[i];
            if (!rule) return fail("unknown option '" + shown + "'");
            // In "-j4" the j takes "4" and the word is finished. In "-hj 4" h is applied first,
            // then j is the last letter and use fetches the next word.
            if (rule->takes_value && i + 1 < letters.size()) return apply(*rule, shown, letters.substr(i + 1));
            use(*rule, shown);
        }
    }

    void use(const OptionRule& rule, const std::string& shown) {
        if (!rule.takes_value) return apply(rule, shown, {});
        if (next_ >= arguments_.size()) return fail("option '" + shown + "' needs a value");
        // The next word is taken as it stands, even if it begins with a dash, and next_ skips it
        // so that the walk does not read it again.
        apply(rule, shown, arguments_[next_++]);
    }

    void apply(const OptionRule& rule, const std::string& shown, const std::string& value) {
        Command command = result_.options.command;
        // This needs its own test, because without a command the mask test below lets every option
        // through.
        if (command == Command::none && rule.commands != for_all) {
            return fail("option '" + shown + "' must come after the command");
        }
        if (!(rule.commands & command_bit(command))) {
            return fail("option '" + shown + "' does not belong to the command '" + command_name(command) + "'");
        }
        std::string error = rule.apply(result_.options, value);
        if (!error.empty()) fail(error);
    }

    // Called only after a walk without errors. A request for help or the version needs neither
    // command nor operands, so it leaves before the counts are tested.
    void check_operands() {
        const Options& o = result_.options;
        if (o.help || o.version) return;
        std::size_t count = o.operands.size();
        switch (o.command) {
            case Command::none: return fail("no command given");
            case Command::planes: if (count != 2) fail("planes takes a PNG file and a base name"); break;
            case Command::png: if (count != 2) fail("png takes a base name and a PNG file"); break;
            // The tests are chained so that one message comes out. Only a scale other than 1 asks
            // for --png, so --scale 1 passes without it.
            case Command::stereogram:
                if (count == 0) fail("stereogram needs at least one input");
                else if (o.output_directory.empty()) fail("stereogram needs an output folder (-o DIR)");
                else if (o.scale != 1 && !o.png_output) fail("--scale needs --png");
                break;
        }
    }

    // Keeps the first error, so a later one cannot hide where the trouble began.
    void fail(const std::string& error) {
        if (result_.error.empty()) result_.error = error;
    }

    // Refers to the caller's words without copying them, so they must outlive the parser;
    // parse_options uses it as a temporary within one expression.
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    bool only_operands_ = false;
    ParsedOptions result_;
};

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& arguments) { return Parser(arguments).run(); }
