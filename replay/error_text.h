// The texts of the system's error numbers, from a table of our own: the C library's own
// texts differ from one library to another (glibc's and the browser build's say
// "Input/output error" and "I/O error"), and both programs must say the same.
#pragma once

#include <string>

// The text of `error` (an errno value), or "system error N" for one not in the table.
std::string ErrorText(int error);

// The reason a name is refused that no error number gives: Windows keeps it for a device
// (CON, AUX, COM1...), and opening it reaches the device instead of a file.
inline constexpr const char* kDeviceNameText = "Reserved for a device";
