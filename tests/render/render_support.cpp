/*
 * Gives the render tests their inputs and their ways of looking at the outcome. A depth function
 * becomes a binary PGM, which goes through the renderer in this process or through the real
 * program in a shell, and the picture written is decoded to 8-bit samples for comparing dot by
 * dot. Failures while reading or rendering are reported to the running test, so these helpers
 * belong inside one. A failed read hands back an empty Picture, so callers check its size before
 * touching dots.
 */
#include "render_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "picture/picture_reader.h"
#include "program_run.h"
#include "render/render_file.h"

void write_depth_map(const std::string& path, int width, int height,
                     const std::function<double(int x, int y)>& depth_at, bool sixteen) {
    int max = sixteen ? 65535 : 255;
    std::string bytes =
        "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n" + std::to_string(max) + "\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Clamping first keeps a depth outside 0..1 from wrapping round when it is cut to
            // bytes; 0.3 becomes 77 of 255.
            int value = static_cast<int>(std::lround(std::clamp(depth_at(x, y), 0.0, 1.0) * max));
            // PGM stores 16-bit samples with the high byte first.
            if (sixteen) bytes += static_cast<char>(value >> 8);
            bytes += static_cast<char>(value);
        }
    }
    write_file(path, bytes);
}

double sphere_cap(int x, int y) {
    const double radius = 1000, rim = 180, below = std::sqrt(radius * radius - rim * rim);
    double r2 = (x - 320.0) * (x - 320.0) + (y - 200.0) * (y - 200.0);
    // Flat beyond the rim, which also keeps the root below from ever seeing a negative number.
    if (r2 >= rim * rim) return 0;
    return (std::sqrt(radius * radius - r2) - below) / (radius - below);
}

int separation_of(double eye, double mu, double z) {
    // With eye 240 and mu 1/3, depth 0 gives 240 / 2 = 120 and depth 1 gives 160 / (5/3) = 96.
    return static_cast<int>(std::floor((1 - mu * z) * eye / (2 - mu * z) + 0.5));
}

bool Picture::same_dot(int x1, int y1, int x2, int y2) const {
    return std::equal(at(x1, y1), at(x1, y1) + channels, at(x2, y2));
}

Picture read_picture(const std::string& path) {
    PictureReader reader;
    std::string error;
    Picture picture;
    if (!reader.open(path, 32768, error)) {
        ADD_FAILURE() << path << ": " << error;
        return picture;
    }
    const PictureLayout& layout = reader.layout();
    picture = {layout.width, layout.height, layout.channels, {}};
    std::vector<uint8_t> row(layout.row_bytes());
    for (int y = 0; y < layout.height; ++y) {
        if (!reader.read_rows(1, row.data(), error)) {
            ADD_FAILURE() << path << ": " << error;
            return {};
        }
        // Stepping by the sample's size keeps only its first byte.
        for (std::size_t i = 0; i < row.size(); i += layout.sample_bytes) {
            unsigned value = row[i];
            // One-bit samples arrive as 0 or 1 and are spread to 0 and 255, so tests compare them
            // like 8-bit ones.
            if (layout.max_value == 1) value *= 255;
            picture.samples.push_back(static_cast<uint8_t>(value));
        }
    }
    return picture;
}

void render_or_fail(const std::string& depth, const std::string& output, const RenderSettings& settings) {
    RenderResult result = render_file(depth, output, settings, "dotweave-convert test");
    ASSERT_EQ(result.exit_code, 0) << result.error;
}

namespace {

std::string quote(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes the string, adds an
    // escaped quote and opens it again.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ProgramOutcome run_convert_in(const std::string& directory, const std::vector<std::string>& arguments) {
    std::string scratch = make_temp_dir();
    std::string command = "cd " + quote(directory) + " && " + quote(DOTWEAVE_CONVERT);
    for (const std::string& a : arguments) command += " " + quote(a);
    command += " </dev/null >" + quote(scratch + "/stdout") + " 2>" + quote(scratch + "/stderr");
    int status = std::system(command.c_str());
    ProgramOutcome outcome;
    // A program ended by a signal has no exit code and is told apart as -1.
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.standard_error = read_file(scratch + "/stderr");
    outcome.standard_output = read_file(scratch + "/stdout");
    return outcome;
}

std::vector<std::string> files_in(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}
