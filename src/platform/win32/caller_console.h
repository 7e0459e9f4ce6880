// Text for whoever started the program: the program has no console of its own (a GUI-subsystem
// executable), so it writes to the handles its caller passed down, or else to the console of the
// process that started it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrum::win32 {

enum class CallerStream { Output, Error };

// Writes UTF-8 text: to a console in its characters, to a pipe or a file as UTF-8 bytes. Nothing
// happens when the caller has neither.
void writeToCaller(CallerStream stream, std::string_view text);

// The program's arguments after its own name, as UTF-8 (CommandLineToArgvW's rules).
std::vector<std::string> commandArguments();

}  // namespace veltrum::win32
