// The programs' arguments, in UTF-8 on every system.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name. On Windows they come from the wide (UTF-16)
// command line, so that names outside the ANSI code page arrive whole also where the
// programs' UTF-8 code page is not honoured (Windows 10 before version 1903).
std::vector<std::string> CommandLineArguments(int argc, char** argv);
