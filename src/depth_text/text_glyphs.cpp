/*
 * Turns UTF-8 text into lines of font bitmaps, 8 dots wide for half-width characters and 16 for
 * full-width ones. text_glyphs decodes a character at a time and asks glyph_of for its bitmap,
 * which comes straight from the character code or by way of Shift JIS and JIS. A glyph with null
 * `rows` means the fonts cannot draw the character; text_glyphs collects those as missing, and
 * drawn_characters uses the same test to list what can be drawn.
 */
#include "depth_text/text_glyphs.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/host/sjis.h"
#include "platform/text/font.h"

namespace {

// One character of UTF-8 at `at`, which moves past it; nullopt at a byte that is not UTF-8
// (a stray trail byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
std::optional<char32_t> next_character(std::string_view text, std::size_t& at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    // Leads 0xC0 and 0xC1 could only begin overlong forms, so they are refused together with stray
    // trail bytes.
    int trail = lead < 0x80 ? 0 : lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
    // The lead and its trail bytes must all lie within the text before the loop below reads them.
    if (trail < 0 || text.size() - at <= static_cast<std::size_t>(trail)) return std::nullopt;
    // Keeps the lead's payload bits. For E3 81 82 the mask is 0x0F, leaving 3; the trail bytes
    // make that 0xC1 and then 0x3042.
    char32_t c = trail == 0 ? lead : lead & (0x3F >> trail);
    for (int i = 1; i <= trail; ++i) {
        unsigned char b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (b & 0x3F);
    }
    // The smallest value that needs each length; anything lower was written overlong.
    constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[trail] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    // Moves only on success, so a failure leaves `at` on the lead byte.
    at += trail + 1;
    return c;
}

std::string utf8_of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

TextGlyph half(char32_t c, uint8_t code) { return {c, half_width_glyph(code), 8, false}; }
TextGlyph full(char32_t c, uint16_t jis) { return {c, full_width_glyph(jis), 16, true}; }

// The half-width font is JIS X 0201, whose 5Ch is the yen sign and 7Eh the overline; the
// backslash and the tilde are drawn as their full-width forms.
constexpr uint16_t jis_reverse_solidus = 0x2140;
constexpr uint16_t jis_wave_dash = 0x2141;

TextGlyph glyph_of(char32_t c) {
    // These two must come before the ASCII range, which would otherwise take them to the
    // half-width font.
    if (c == U'\\') return full(c, jis_reverse_solidus);
    if (c == U'~') return full(c, jis_wave_dash);
    if (c >= 0x20 && c < 0x7F) return half(c, static_cast<uint8_t>(c));
    if (c == 0xA5) return half(c, 0x5C);
    if (c == 0x203E) return half(c, 0x7E);
    // Half-width katakana keep their order in the font: U+FF71 becomes 0xB1.
    if (c >= 0xFF61 && c <= 0xFF9F) return half(c, static_cast<uint8_t>(c - 0xFF61 + 0xA1));
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return {c, nullptr, 0, false};
    std::optional<std::string> sjis = utf8_to_sjis(utf8_of(c));
    // Only two-byte Shift JIS codes lead to the full-width font.
    if (!sjis || sjis->size() != 2) return {c, nullptr, 0, false};
    uint16_t code =
        static_cast<uint16_t>(static_cast<unsigned char>((*sjis)[0]) << 8 | static_cast<unsigned char>((*sjis)[1]));
    uint16_t jis = sjis_to_jis(code);
    if (jis == 0) return {c, nullptr, 0, false};
    return full(c, jis);
}

}  // namespace

TextGlyphs text_glyphs(std::string_view utf8) {
    TextGlyphs text;
    text.lines.emplace_back();
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t start = at;
        std::optional<char32_t> c = next_character(utf8, at);
        if (!c) {
            text.bad_byte = start;
            return text;
        }
        if (*c == U'\n') {
            text.lines.emplace_back();
            continue;
        }
        // Dropped, so a CR LF pair makes one line break.
        if (*c == U'\r') continue;
        TextGlyph glyph = glyph_of(*c);
        if (!glyph.rows) {
            // A character is listed once, in order of first appearance, however often the text
            // uses it.
            if (std::find(text.missing.begin(), text.missing.end(), *c) == text.missing.end())
                text.missing.push_back(*c);
            continue;
        }
        text.lines.back().push_back(glyph);
    }
    return text;
}

std::vector<char32_t> drawn_characters() {
    std::vector<char32_t> drawn;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are passed over before glyph_of, as they have no valid UTF-8 form to convert.
        if ((c < 0xD800 || c > 0xDFFF) && glyph_of(c).rows) drawn.push_back(c);
    }
    return drawn;
}

std::string character_name(char32_t character) {
    char name[16];
    // Pads to four digits, so A is U+0041; the longest Unicode name, U+10FFFF, fits easily.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}
