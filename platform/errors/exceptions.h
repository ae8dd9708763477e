/// \file
/// The error classes of the platform components and the sprite engine.
/// Each component raises its own class; every message is the component's English text
/// with its %s / %d placeholders filled in by Format.
#pragma once

#include <stdexcept>
#include <string>

/// The platform's general exception class; every error of ours derives from it, so the
/// application's error report can show any of them by its message.
class Exception : public std::runtime_error {
public:
    /// The error with its message.
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

/// Declares the error class Name, derived from Base, made with its message.
#define SKIRMISH_DECLARE_ERROR(Name, Base)                           \
    class Name : public Base {                                       \
    public:                                                          \
        explicit Name(const std::string& message) : Base(message) {} \
    }

/// An error of the display control (TCustomDXDraw).
SKIRMISH_DECLARE_ERROR(EDXDrawError, Exception);
/// An error of the display's devices, modes or palette.
SKIRMISH_DECLARE_ERROR(EDirectDrawError, Exception);
/// An error of a surface (TDirectDrawSurface).
SKIRMISH_DECLARE_ERROR(EDirectDrawSurfaceError, Exception);
/// An error of an image list's items (TPictureCollection).
SKIRMISH_DECLARE_ERROR(EPictureCollectionError, Exception);
/// An error of the input component (TCustomDXInput).
SKIRMISH_DECLARE_ERROR(EDXInputError, Exception);
/// A picture whose stored bytes cannot be read (TDIB).
SKIRMISH_DECLARE_ERROR(EInvalidGraphic, Exception);
/// A picture of a kind that is not read (TDIB).
SKIRMISH_DECLARE_ERROR(EInvalidGraphicOperation, Exception);
/// An error of the sprite engine.
SKIRMISH_DECLARE_ERROR(ESpriteError, Exception);
/// A stored form description that cannot be read; the message names the line.
SKIRMISH_DECLARE_ERROR(EReadError, Exception);
/// An SDL call that failed; the message carries SDL_GetError().
SKIRMISH_DECLARE_ERROR(EPlatformError, Exception);

#undef SKIRMISH_DECLARE_ERROR

/// printf-style formatting of an error message ("Image '%s' not found").
std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
