// Numbers for the JSON trace, printed so that they read back exactly.
#pragma once

#include <charconv>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define SKIRMISH_NO_FLOAT_TO_CHARS 1
#endif

#ifdef SKIRMISH_NO_FLOAT_TO_CHARS
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

#ifdef SKIRMISH_NO_FLOAT_TO_CHARS
// std::to_chars(first, last, double) where the C++ library lacks it (libc++ before 14,
// as in the WebAssembly build): the shortest digits that read back to the same double,
// written in fixed or scientific notation, whichever is shorter (fixed on a tie), as
// std::to_chars writes them.
inline void AppendShortestDouble(std::string& out, double value)
{
    if (value == 0 || !std::isfinite(value)) {
        out += std::signbit(value) ? "-" : "";
        out += value == 0 ? "0" : std::isnan(value) ? "nan" : "inf";
        return;
    }
    // The fewest significant digits that read back: the value rounded to them, or else,
    // where the doubles around it are not evenly spaced (next to a power of two), the
    // next such number above or below it.
    const std::string sign = std::signbit(value) ? "-" : "";
    std::string digits;
    int exponent = 0;
    for (int precision = 0; precision < 17 && digits.empty(); ++precision) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", precision, std::fabs(value));
        std::string rounded;
        for (const char* p = text; *p != 'e'; ++p)
            if (*p != '.')
                rounded += *p;
        const int roundedExponent = std::atoi(std::strchr(text, 'e') + 1);
        const unsigned long long mantissa = std::strtoull(rounded.c_str(), nullptr, 10);
        for (const unsigned long long candidate : {mantissa, mantissa - 1, mantissa + 1}) {
            char candidateText[48];
            std::snprintf(candidateText, sizeof candidateText, "%llue%d", candidate, roundedExponent - precision);
            if (candidate == 0 || std::strtod(candidateText, nullptr) != std::fabs(value))
                continue;
            digits = std::to_string(candidate);
            exponent = roundedExponent - precision + static_cast<int>(digits.size()) - 1;
            while (digits.size() > 1 && digits.back() == '0')
                digits.pop_back();
            break;
        }
    }
    if (digits.empty()) {  // 17 digits always read back
        char text[40];
        std::snprintf(text, sizeof text, "%.16e", std::fabs(value));
        for (const char* p = text; *p != 'e'; ++p)
            if (*p != '.')
                digits += *p;
        exponent = std::atoi(std::strchr(text, 'e') + 1);
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
    }
    std::string scientific = sign + digits.substr(0, 1);
    if (digits.size() > 1)
        scientific += "." + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += exponentText;
    std::string fixed = sign;
    const int count = static_cast<int>(digits.size());
    if (exponent >= 0) {
        if (count <= exponent + 1) {
            // A whole number: its exact digits, as std::to_chars gives them.
            char whole[320];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
            fixed += whole;
        } else {
            fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                     digits.substr(static_cast<size_t>(exponent + 1));
        }
    } else {
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    out += fixed.size() <= scientific.size() ? fixed : scientific;
}
#endif

// Shortest form that reads back to the same double; whole numbers without ".0".
inline void AppendJsonNumber(std::string& out, double value)
{
#ifdef SKIRMISH_NO_FLOAT_TO_CHARS
    AppendShortestDouble(out, value);
#else
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, error == std::errc() ? end : buffer);
#endif
}

inline void AppendJsonNumber(std::string& out, long long value)
{
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, error == std::errc() ? end : buffer);
}
