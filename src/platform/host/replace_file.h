// Host files replaced whole: written under a temporary name beside the target and renamed
// into place, so a failed or interrupted write never leaves a half-written file under the
// target's name (and an existing file stays as it was).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// `write` fills the stream and says whether it succeeded. False when anything failed.
bool replace_file(const std::string& path, const std::function<bool(std::FILE*)>& write);
