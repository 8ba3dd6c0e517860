// The emulated PC-98: one plain record of records. A fresh machine is `Machine{}`;
// `reset_machine()` gives the calling thread a fresh one (every test starts that way).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

constexpr int screen_width = 640;
constexpr int screen_height = 400;
constexpr int plane_bytes = 32768;  // one plane's memory window
constexpr int plane_visible_bytes = 32000;
constexpr int text_columns = 80;
constexpr int text_rows = 25;
constexpr uint8_t plain_attribute = 225;

using Plane = std::array<uint8_t, plane_bytes>;
// Plane order blue, red, green, intensity: bit 0..3 of a dot's colour index.
using Page = std::array<Plane, 4>;

struct GraphicsState {
    std::array<Page, 2> pages{};
    // Each entry 4-bit red, green, blue: bytes (lowest first) red, green, blue, 0.
    std::array<uint32_t, 16> palette = standard_palette();
    bool mode_set = false;  // video mode 85 on
    int active_page = 0;    // drawing and reading
    int visual_page = 0;    // shown
    int colour = 7;
    uint16_t line_style = 0xFFFF;
    int position_x = 0;
    int position_y = 0;

    // The machine's own colours at power-on and whenever the text display comes back:
    // the eight digital colours, their darker halves, grey and light grey.
    static constexpr std::array<uint32_t, 16> standard_palette() {
        constexpr uint8_t levels[16][3] = {{0, 0, 0},   {0, 0, 15},   {0, 15, 0}, {0, 15, 15}, {15, 0, 0}, {15, 0, 15},
                                           {15, 15, 0}, {15, 15, 15}, {8, 8, 8},  {0, 0, 8},   {0, 8, 0},  {0, 8, 8},
                                           {8, 0, 0},   {8, 0, 8},    {8, 8, 0},  {12, 12, 12}};
        std::array<uint32_t, 16> a{};
        for (int i = 0; i < 16; ++i)
            a[i] = uint32_t(levels[i][0]) | uint32_t(levels[i][1]) << 8 | uint32_t(levels[i][2]) << 16;
        return a;
    }
};

enum class ConsoleParserStage {
    text,        // between sequences and characters
    escape,      // after ESC
    sequence,    // after ESC [, gathering parameter bytes in `pending`
    overlong,    // a sequence too long to be one of ours: skipped to its final byte
    trail_byte,  // after a Shift-JIS lead byte, held in `pending`
};

// The escape-sequence parser's state between bytes (see console_parser.h).
struct ConsoleParserState {
    ConsoleParserStage stage = ConsoleParserStage::text;
    std::string pending;  // parameter bytes of an unfinished sequence, or a lead byte
    // The attribute the colour sequences have built; each "\x1b[...m" starts from it.
    uint8_t attribute = plain_attribute;
};

struct TextState {
    // Cell code: below 100h a single-byte character; a double-byte character is its JIS
    // code in the left cell and the same code | 8000h in the right cell.
    std::array<uint16_t, text_columns* text_rows> codes = filled_codes();
    std::array<uint8_t, text_columns* text_rows> attributes = filled_attributes();
    int cursor_row = 0;
    int cursor_column = 0;
    bool cursor_shown = true;
    int saved_row = 0;
    int saved_column = 0;
    uint8_t attribute = plain_attribute;  // the console's current attribute
    ConsoleParserState parser{};

    static constexpr std::array<uint16_t, text_columns * text_rows> filled_codes() {
        std::array<uint16_t, text_columns * text_rows> a{};
        for (auto& c : a) c = 0x0020;
        return a;
    }
    static constexpr std::array<uint8_t, text_columns * text_rows> filled_attributes() {
        std::array<uint8_t, text_columns * text_rows> a{};
        for (auto& c : a) c = plain_attribute;
        return a;
    }
};

// Text memory as the machine clears it: blanks in the plain attribute.
inline void clear_text_memory(TextState& text) {
    text.codes = TextState::filled_codes();
    text.attributes = TextState::filled_attributes();
}

struct KeyboardState {
    // Key data as the PC-98 keyboard BIOS gives it: scan code high byte, character low byte.
    // The console reads the character bytes of the same queue, as DOS does.
    std::deque<uint16_t> queue{};
};

struct DosDrive {
    std::string host_root;          // host directory standing for the drive's root
    std::string current_directory;  // DOS path below the root, "" or "PICS\\SUB" (no leading "\")
};

struct DosFileSlot {
    std::string host_path;
    // Host stream; closed when the slot goes, so a machine reset never leaks open files.
    std::shared_ptr<std::FILE> stream{};
    bool text = false;  // CR LF reads as "\n", "\n" writes as CR LF
    bool writing = false;
    bool failed = false;  // a write went wrong; close reports it
};

struct DosState {
    std::vector<DosDrive> drives{};    // index 0 = drive A
    bool drives_ready = false;         // table built from the environment
    int current_drive = 1;             // 1 = A
    std::vector<DosFileSlot> files{};  // handle = index
    void (*critical_error_handler)() = nullptr;
};

struct Machine {
    GraphicsState graphics{};
    TextState text{};
    KeyboardState keyboard{};
    DosState dos{};
    int bells = 0;  // bells sounded since power-on
    bool powered_off = false;
    // Non-zero once what drives the machine failed on its own side (a snapshot that could not
    // be written): a run that would end with 0 ends with this code, so a harness notices.
    int harness_exit_code = 0;
};

namespace machine_detail {
// A plain pointer with constant initialisation, so reaching the machine costs no TLS
// guard call: the kit reaches it for every dot it draws.
extern constinit thread_local Machine* current;
Machine& switch_on();
}  // namespace machine_detail

// The calling thread's machine (the companion tool runs one machine per worker thread).
inline Machine& machine() {
    Machine* m = machine_detail::current;
    return m ? *m : machine_detail::switch_on();
}
void reset_machine();
