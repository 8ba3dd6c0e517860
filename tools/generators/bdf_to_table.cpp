// Build-time generator: two BDF fonts (8x16 JIS X 0201, 16x16 JIS X 0208) into a C++ table.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Glyph {
    int encoding = -1;
    int width = 0, height = 0, x_offset = 0, y_offset = 0;
    std::vector<unsigned> rows;
};

// Reads every glyph; rows are left-aligned in a 16-bit word.
bool read_bdf(const char* path, std::vector<Glyph>& glyphs, int& font_ascent) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    Glyph g;
    bool in_bitmap = false;
    font_ascent = 14;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "FONT_ASCENT") words >> font_ascent;
        else if (key == "STARTCHAR") g = Glyph{};
        else if (key == "ENCODING") words >> g.encoding;
        else if (key == "BBX") words >> g.width >> g.height >> g.x_offset >> g.y_offset;
        else if (key == "BITMAP") in_bitmap = true;
        else if (key == "ENDCHAR") {
            in_bitmap = false;
            glyphs.push_back(g);
        } else if (in_bitmap) {
            unsigned value = std::strtoul(key.c_str(), nullptr, 16);
            int bits = static_cast<int>(key.size()) * 4;
            g.rows.push_back(bits >= 16 ? value >> (bits - 16) : value << (16 - bits));
        }
    }
    return true;
}

// Places a glyph in a 16-row cell whose baseline lies `ascent` rows from the top.
std::array<unsigned, 16> cell_rows(const Glyph& g, int ascent) {
    std::array<unsigned, 16> cell{};
    int top = ascent - (g.y_offset + g.height);
    for (int r = 0; r < static_cast<int>(g.rows.size()); ++r) {
        int y = top + r;
        if (y < 0 || y >= 16) continue;
        unsigned row = g.rows[r];
        cell[y] = g.x_offset >= 0 ? (row >> g.x_offset) & 0xFFFF : (row << -g.x_offset) & 0xFFFF;
    }
    return cell;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: bdf_to_table HALF.bdf FULL.bdf OUT.cpp\n";
        return 2;
    }
    std::vector<Glyph> half, full;
    int half_ascent = 14, full_ascent = 14;
    if (!read_bdf(argv[1], half, half_ascent) || !read_bdf(argv[2], full, full_ascent)) {
        std::cerr << "bdf_to_table: cannot read the fonts\n";
        return 1;
    }
    std::vector<unsigned char> half_table(256 * 16, 0), half_present(256, 0);
    for (const auto& g : half) {
        if (g.encoding < 0 || g.encoding > 255) continue;
        auto rows = cell_rows(g, half_ascent);
        for (int r = 0; r < 16; ++r) half_table[g.encoding * 16 + r] = (rows[r] >> 8) & 0xFF;
        half_present[g.encoding] = 1;
    }
    const int cells = 94 * 94;
    std::vector<unsigned char> full_table(cells * 32, 0), full_present(cells, 0);
    for (const auto& g : full) {
        int hi = g.encoding >> 8, lo = g.encoding & 0xFF;
        if (hi < 0x21 || hi > 0x7E || lo < 0x21 || lo > 0x7E) continue;
        int index = (hi - 0x21) * 94 + (lo - 0x21);
        auto rows = cell_rows(g, full_ascent);
        for (int r = 0; r < 16; ++r) {
            full_table[index * 32 + r * 2] = (rows[r] >> 8) & 0xFF;
            full_table[index * 32 + r * 2 + 1] = rows[r] & 0xFF;
        }
        full_present[index] = 1;
    }
    std::ofstream out(argv[3]);
    auto dump = [&](const char* name, const std::vector<unsigned char>& bytes) {
        out << "extern const unsigned char " << name << "[" << bytes.size() << "] = {";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i % 32 == 0) out << "\n";
            out << static_cast<int>(bytes[i]) << ",";
        }
        out << "\n};\n";
    };
    out << "// Generated from the shinonome 16-dot fonts; do not edit.\n";
    dump("font_half_glyphs", half_table);
    dump("font_half_present", half_present);
    dump("font_full_glyphs", full_table);
    dump("font_full_present", full_present);
    return out ? 0 : 1;
}
