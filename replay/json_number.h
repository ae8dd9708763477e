// Numbers for the JSON trace, printed so that they read back exactly.
#pragma once

#include <charconv>
#include <string>

// Shortest form that reads back to the same double; whole numbers without ".0".
inline void AppendJsonNumber(std::string& out, double value)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, error == std::errc() ? end : buffer);
}

inline void AppendJsonNumber(std::string& out, long long value)
{
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, error == std::errc() ? end : buffer);
}
