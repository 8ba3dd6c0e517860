/*
 * Converts whole strings between CP932 and UTF-8 by binary search in two sorted arrays of pairs.
 * Each direction walks its input one character at a time, copies ASCII without a lookup and looks
 * up the rest. The first thing that cannot be converted gives nullopt for the entire string, so a
 * caller never gets a partial result.
 */
#include "sjis_table.h"

#include <algorithm>
#include <span>

namespace {

std::span<const SjisPair> decodings() { return {sjis_decodings, sjis_decodings_count}; }
std::span<const SjisPair> encodings() { return {sjis_encodings, sjis_encodings_count}; }

// Single bytes and pairs share one array, so the search needs it ascending by `sjis`.
std::optional<uint16_t> decoding(uint16_t code) {
    auto found = std::lower_bound(decodings().begin(), decodings().end(), code,
                                  [](const SjisPair& p, uint16_t c) { return p.sjis < c; });
    if (found == decodings().end() || found->sjis != code) return std::nullopt;
    return found->unicode;
}

// Takes 32 bits so that a character past U+FFFF matches no 16-bit entry, where a cut value could
// match a wrong one.
std::optional<uint16_t> encoding(uint32_t unicode) {
    auto found = std::lower_bound(encodings().begin(), encodings().end(), unicode,
                                  [](const SjisPair& p, uint32_t c) { return p.unicode < c; });
    if (found == encodings().end() || found->unicode != unicode) return std::nullopt;
    return found->sjis;
}

// Three bytes are enough, as the characters passed in come from 16-bit table entries: 0x3042
// becomes E3 81 82.
void append_utf8(uint32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

uint8_t byte_at(std::string_view s, std::size_t i) { return static_cast<uint8_t>(s[i]); }

// One character of well-formed UTF-8 at `at`, moving past it; nullopt for a sequence that
// is cut, overlong, a surrogate or past U+10FFFF, which iconv refuses too.
std::optional<uint32_t> next_code_point(std::string_view utf8, std::size_t& at) {
    const uint8_t lead = byte_at(utf8, at);
    // A continuation byte (0x80 to 0xBF) cannot lead, so it gets length 0.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > utf8.size()) return std::nullopt;
    static constexpr uint32_t lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    uint32_t c = lead & lead_bits[length];
    for (int i = 1; i < length; ++i) {
        const uint8_t next = byte_at(utf8, at + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // The minimum for the length catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
    at += length;
    return c;
}

}  // namespace

std::optional<std::string> table_sjis_to_utf8(std::string_view sjis) {
    std::string out;
    for (std::size_t at = 0; at < sjis.size();) {
        const uint8_t b = byte_at(sjis, at);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++at;
        } else if (std::optional<uint16_t> single = decoding(b)) {
            append_utf8(*single, out);
            ++at;
        } else if (at + 1 < sjis.size()) {
            // Reached only when the byte has no entry alone; 82 A0 is looked up as 0x82A0.
            std::optional<uint16_t> pair = decoding(static_cast<uint16_t>(b << 8 | byte_at(sjis, at + 1)));
            if (!pair) return std::nullopt;
            append_utf8(*pair, out);
            at += 2;
        } else {
            return std::nullopt;  // a lead byte without its trail
        }
    }
    return out;
}

std::optional<std::string> table_utf8_to_sjis(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        std::optional<uint32_t> c = next_code_point(utf8, at);
        if (!c) return std::nullopt;
        if (*c < 0x80) {
            out += static_cast<char>(*c);
            continue;
        }
        std::optional<uint16_t> code = encoding(*c);
        if (!code) return std::nullopt;
        // A code below 0x100 is one byte, so no zero byte goes before it.
        if (*code >= 0x100) out += static_cast<char>(*code >> 8);
        out += static_cast<char>(*code & 0xFF);
    }
    return out;
}
