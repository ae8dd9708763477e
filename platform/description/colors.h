/// \file
/// Colours as the stored form description names them. A colour is 0x00BBGGRR; the
/// names of system colours (clBtnFace) resolve to a fixed light scheme.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// A colour, 0x00BBGGRR.
using TColor = uint32_t;

/// The colour named by an identifier of the description (clBtnFace, clBlack...), if any.
std::optional<TColor> ColorFromIdent(std::string_view ident);
