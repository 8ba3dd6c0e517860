// Build-time generator: the host's CP932 (iconv) as a table, for hosts whose C library has
// no CP932 (the web build's). Every single byte and every lead and trail byte pair the host
// decodes, and every character of the Basic Multilingual Plane it encodes (CP932 has none
// beyond it); ASCII must be its own code both ways, and is left out.
//
//   sjis_table OUTPUT.cpp
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both tables use this field order, but they are sorted by different fields: decodings by sjis,
// encodings by unicode.
struct Pair {
    uint16_t sjis;
    uint16_t unicode;
};

// Converts one character's bytes; nullopt when iconv refuses them as invalid or incomplete, or
// when the result does not fit in 16 bytes.
std::optional<std::string> convert(iconv_t cd, const std::string& input) {
    // Puts the descriptor back in its initial state, so that a failed conversion before this one
    // cannot affect it.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string output(16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    if (iconv(cd, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    // iconv lowers out_left by the bytes it wrote, so the difference is the length of the result:
    // 16 - 13 leaves 3.
    output.resize(output.size() - out_left);
    return output;
}

// Needs c below 0x10000, as there is no four-byte form here. U+3042 takes the last branch and
// gives E3 81 82.
std::string utf8(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The code point of one UTF-8 character of the BMP; nullopt for anything else.
std::optional<uint16_t> code_point(const std::string& s) {
    // Going through unsigned char keeps bytes from 80h up from turning negative where char is
    // signed.
    const auto b = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i])); };
    if (s.size() == 1 && b(0) < 0x80) return static_cast<uint16_t>(b(0));
    if (s.size() == 2) return static_cast<uint16_t>((b(0) & 0x1F) << 6 | (b(1) & 0x3F));
    // E3 81 82 gives 3 << 12 | 1 << 6 | 2, which is 3042h.
    if (s.size() == 3) return static_cast<uint16_t>((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    return std::nullopt;
}

// Puts the lead byte in the high half, so 82 A0 becomes 82A0h, the same form that decodings builds
// from lead and trail.
std::optional<uint16_t> sjis_code(const std::string& s) {
    if (s.size() == 1) return static_cast<uint16_t>(static_cast<unsigned char>(s[0]));
    if (s.size() == 2)
        return static_cast<uint16_t>(static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1]));
    return std::nullopt;
}

// False stops the generator. Bytes the host cannot decode are only a gap in the table, so they
// return true and add nothing. The code must be the number that the bytes spell.
bool decode(iconv_t cd, const std::string& bytes, uint16_t code, std::vector<Pair>& table) {
    std::optional<std::string> text = convert(cd, bytes);
    if (!text) return true;
    std::optional<uint16_t> unicode = code_point(*text);
    if (!unicode) {
        std::cerr << "sjis_table: " << std::hex << code << " decodes to more than one BMP character\n";
        return false;
    }
    if (code < 0x80 && *unicode != code) {
        std::cerr << "sjis_table: ASCII " << std::hex << code << " is not itself in CP932\n";
        return false;
    }
    if (code >= 0x80) table.push_back({code, *unicode});
    return true;
}

// Single bytes come first, then pairs by rising lead and trail, so the codes rise from start to
// end without a sort. The ok in each loop condition ends the work at the first failure, and the
// descriptor is still closed.
bool decodings(std::vector<Pair>& table) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    bool ok = true;
    for (int b = 0; b < 0x100 && ok; ++b)
        ok = decode(cd, std::string(1, static_cast<char>(b)), static_cast<uint16_t>(b), table);
    for (int lead = 0x80; lead < 0x100 && ok; ++lead) {
        for (int trail = 0x40; trail < 0x100 && ok; ++trail) {
            // Braces make a string of these two characters; parentheses would take the first as a
            // count. Where a lead such as B1h decodes alone, its pairs must be skipped: B1 B2
            // would come out as two characters and make decode fail.
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            // A pair that is two single bytes is no double-byte character.
            if (convert(cd, std::string(1, static_cast<char>(lead)))) continue;
            ok = decode(cd, bytes, static_cast<uint16_t>(lead << 8 | trail), table);
        }
    }
    iconv_close(cd);
    return ok;
}

// Walks the characters in rising order, so the table is sorted by unicode. The same code may
// appear more than once if the host encodes several characters alike.
bool encodings(std::vector<Pair>& table) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    for (uint32_t c = 0; c < 0x10000; ++c) {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (c >= 0xD800 && c < 0xE000) continue;
        std::optional<std::string> bytes = convert(cd, utf8(c));
        if (!bytes) continue;
        std::optional<uint16_t> code = sjis_code(*bytes);
        if (!code || (c < 0x80 && *code != c)) {
            std::cerr << "sjis_table: U+" << std::hex << c << " encodes unexpectedly\n";
            iconv_close(cd);
            return false;
        }
        if (c >= 0x80) table.push_back({*code, static_cast<uint16_t>(c)});
    }
    iconv_close(cd);
    return true;
}

void write_table(std::ostream& out, const char* name, const std::vector<Pair>& table) {
    // A const at namespace scope is local to its source file unless declared extern, and other
    // files have to link to these tables.
    out << "extern const SjisPair " << name << "[] = {\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        // An entry takes 16 characters and the closing null, well within the buffer.
        char entry[32];
        std::snprintf(entry, sizeof entry, "{0x%04X,0x%04X},", table[i].sjis, table[i].unicode);
        out << entry << ((i + 1) % 6 == 0 ? "\n" : "");
    }
    out << "};\nextern const std::size_t " << name << "_count = " << table.size() << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sjis_table OUTPUT.cpp\n";
        return 2;
    }
    std::vector<Pair> decoded, encoded;
    // Both tables are complete before the output is opened, so a failure here leaves an earlier
    // output file as it was.
    if (!decodings(decoded) || !encodings(encoded)) {
        std::cerr << "sjis_table: the host's iconv has no usable CP932\n";
        return 1;
    }
    // Decodings are made in code order, encodings in character order: both ready to search.
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// Generated by tools/generators/sjis_table from the host's iconv (CP932).\n"
        << "#include \"platform/host/sjis_table.h\"\n\n";
    write_table(out, "sjis_decodings", decoded);
    write_table(out, "sjis_encodings", encoded);
    // Closing flushes the buffered text, so a write that fails only at the end still shows in the
    // test below.
    out.close();
    if (!out) {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
