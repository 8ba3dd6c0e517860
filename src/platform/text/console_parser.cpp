#include "console_parser.h"

#include "console_sequence.h"
#include "platform/host/sjis.h"

namespace {

// Longer than any sequence the program sends; a longer one is skipped, never stored.
constexpr std::size_t longest_parameters = 16;

constexpr uint8_t escape_byte = 27;

bool is_sjis_trail_byte(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// ECMA-48: parameter and intermediate bytes 20h..3Fh, final bytes 40h..7Eh.
bool is_parameter_byte(uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool is_final_byte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

struct Parser {
    ConsoleParserState& state;
    ConsoleEventSink& sink;

    void emit(ConsoleEventKind kind, uint16_t code = 0) {
        ConsoleEvent e{kind};
        e.code = code;
        sink.on_console_event(e);
    }

    void to_text() {
        state.stage = ConsoleParserStage::text;
        state.pending.clear();
    }

    void text_byte(uint8_t b) {
        switch (b) {
            case escape_byte: state.stage = ConsoleParserStage::escape; return;
            case 7: emit(ConsoleEventKind::bell); return;
            case 8: emit(ConsoleEventKind::backspace); return;
            case 10: emit(ConsoleEventKind::line_feed); return;
            case 13: emit(ConsoleEventKind::carriage_return); return;
            default: break;
        }
        if (is_sjis_lead_byte(b)) {
            state.stage = ConsoleParserStage::trail_byte;
            state.pending.assign(1, static_cast<char>(b));
        } else if (b >= 0x20) {
            emit(ConsoleEventKind::character, b);
        }
        // Other control codes have no meaning on this console and are dropped.
    }

    void escape_byte_after(uint8_t b) {
        if (b == '[') {
            state.stage = ConsoleParserStage::sequence;
            state.pending.clear();
        } else if (b == escape_byte) {
            // The first ESC began nothing; the second may.
        } else if (b < 0x20 || b >= 0x80) {
            to_text();
            text_byte(b);
        } else {
            to_text();  // ESC and one printable byte: a sequence this console does not know
        }
    }

    void sequence_byte(uint8_t b) {
        if (is_final_byte(b)) {
            if (state.stage == ConsoleParserStage::sequence) {
                auto event = decode_sequence(state.pending, static_cast<char>(b), state.attribute);
                if (event) sink.on_console_event(*event);
            }
            to_text();
        } else if (is_parameter_byte(b)) {
            if (state.stage == ConsoleParserStage::overlong) return;
            if (state.pending.size() < longest_parameters) {
                state.pending.push_back(static_cast<char>(b));
            } else {
                state.stage = ConsoleParserStage::overlong;
                state.pending.clear();
            }
        } else {
            // A control code or a high byte cannot be part of a sequence: the sequence is
            // broken off and the byte counts as text.
            to_text();
            text_byte(b);
        }
    }

    void trail_byte(uint8_t b) {
        const uint8_t lead = static_cast<uint8_t>(state.pending[0]);
        to_text();
        if (is_sjis_trail_byte(b)) {
            emit(ConsoleEventKind::character, static_cast<uint16_t>(lead << 8 | b));
        } else {
            text_byte(b);  // a lone lead byte is dropped
        }
    }

    void byte(uint8_t b) {
        switch (state.stage) {
            case ConsoleParserStage::text: text_byte(b); break;
            case ConsoleParserStage::escape: escape_byte_after(b); break;
            case ConsoleParserStage::sequence:
            case ConsoleParserStage::overlong: sequence_byte(b); break;
            case ConsoleParserStage::trail_byte: trail_byte(b); break;
        }
    }
};

}  // namespace

void parse_console_bytes(ConsoleParserState& state, std::string_view bytes, ConsoleEventSink& sink) {
    Parser parser{state, sink};
    for (char c : bytes) parser.byte(static_cast<uint8_t>(c));
}
