/// \file
/// The errors of the display system, in one place so that every backend raises the same
/// class with the same text.
#pragma once

/// Exception "%s not loaded" with the name of the missing display layer.
[[noreturn]] void RaiseDisplayLibraryNotLoaded(const char* library);
/// EDirectDrawError "%s cannot be initialized" with "DirectDraw".
[[noreturn]] void RaiseDisplayCannotBeInitialized();
/// EDirectDrawError "Necessary since DirectX 6": the display layer lacks what we need.
[[noreturn]] void RaiseDisplayInterfaceTooOld();
