// The fuzz targets, compiled into this test program so that the corpus replay runs them
// exactly as the fuzzers do. The test program takes the .cpp files of its own folder only.
// clang-format off
#include "../../fuzz/scratch.cpp"
#include "../../fuzz/picture_checks.cpp"
#include "../../fuzz/settings_target.cpp"
#include "../../fuzz/planes_target.cpp"
#include "../../fuzz/png_target.cpp"
#include "../../fuzz/jpeg_target.cpp"
#include "../../fuzz/webp_target.cpp"
#include "../../fuzz/key_script_target.cpp"
#include "../../fuzz/console_target.cpp"
#include "../../fuzz/text_target.cpp"
#include "../../fuzz/options_target.cpp"
#include "../../fuzz/render_target.cpp"
#include "../../fuzz/reveal_target.cpp"
// clang-format on
