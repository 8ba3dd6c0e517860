/*
 * Writes four-plane picture files from a colour function and looks for texts in a run's snapshots.
 * The picture functions fit write_plane_set's index parameter, and the snapshot checks compare
 * UTF-8 bytes row by row.
 */
#include "robustness_support.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "picture_planes.h"

namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace

void write_plane_set(const std::string& base, const std::function<int(int x, int y)>& index) {
    std::vector<std::string> planes(4, std::string(32000, '\0'));
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            int colour = index(x, y);
            for (int p = 0; p < 4; ++p) {
                // Bit p of the colour goes to plane p, the leftmost dot in the top bit. Colour 12
                // at x = 10 sets 0x20 in byte 80 * y + 1 of planes 2 and 3, .G1 and .E1.
                if (colour >> p & 1) planes[p][80 * y + x / 8] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
    }
    const char* extensions[] = {".B1", ".R1", ".G1", ".E1"};
    for (int p = 0; p < 4; ++p) write_file(base + extensions[p], planes[p]);
}

int disc_picture(int x, int y) {
    int dx = x - 320, dy = y - 200;
    return dx * dx + dy * dy < 120 * 120 ? 12 : 2;
}

int pyramid_picture(int x, int y) {
    // Rows are scaled by 8/5 to weigh like columns. At the centre 199 * 8 / 5 = 318, and 318 / 20
    // gives level 15.
    int from_edge = std::min(std::min(x, 639 - x), std::min(y, 399 - y) * 8 / 5);
    return std::min(from_edge / 20, 15);
}

int rings_picture(int x, int y) {
    double r = std::hypot(x - 320.0, (y - 200.0) * 1.6);
    return static_cast<int>(r / 12) % 16;
}

std::set<std::string> listing(const std::string& directory) { return folder_listing(directory); }

bool snapshot_shows(const ProgramResult& result, const std::string& name, const char8_t* text) {
    for (const std::string& row : result.text_rows(name)) {
        if (row.find(utf8(text)) != std::string::npos) return true;
    }
    return false;
}

bool shows_main_menu(const ProgramResult& result, const std::string& name) {
    const char8_t* items[] = {u8"L/ 元絵ファイルを読み込む...", u8"M/ ＲＤＳを作成する", u8"S/ ＲＤＳを保存する...",
                              u8"O/ 作成条件を設定する...", u8"Q/ 終了する"};
    std::vector<std::string> rows = result.text_rows(name);
    // The row count is tested first, so that the indexing here and below stays in range.
    if (rows.size() != 25 || rows[0].find("Dotweave") == std::string::npos) return false;
    for (int i = 0; i < 5; ++i) {
        if (rows[1 + i].find(utf8(items[i])) == std::string::npos) return false;
    }
    return true;
}
