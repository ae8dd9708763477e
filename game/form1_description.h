// The stored form description of TForm1 (game/form1.dfm with its pictures),
// embedded by the build.
#pragma once

#include <string_view>

std::string_view Form1Description();
