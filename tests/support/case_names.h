// Names for the cases of parameterised tests: a case's readable label with every
// character that a test name cannot hold made '_'.
#pragma once

#include <cctype>
#include <string>

inline std::string CaseName(std::string label)
{
    for (char& ch : label)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return label;
}
