// Executable paths as Windows compares them: one rule for "the same program" everywhere (the
// auto-lock's rules, the advanced options' list).
#pragma once

#include <string_view>

namespace veltrum {

// Two executable paths name the same file: compared without letter case, either separator.
bool samePath(std::string_view a, std::string_view b);
// The file name of a full path (after its last separator, either kind).
std::string_view fileNameOf(std::string_view path);

}  // namespace veltrum
