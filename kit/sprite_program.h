/// @file
/// TSpriteProgram: a program's window put together in code, without a stored form
/// description: the application on a backend, a main window whose whole client area is
/// a display, an image list and a sprite engine bound to that display, a frame timer and
/// the input. Each frame reads the input, moves the sprites, frees the killed ones, clears
/// the surface, draws the tree and shows it, as the game's own frame does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "skirmish/platform/description/colors.h"

class TApplication;
class TBackend;
class TDXDraw;
class TDXForm;
class TDXImageList;
class TDXInput;
class TDXSpriteEngine;
class TDXTimer;
class TPictureCollectionItem;
class TSpriteEngine;

/// What a TSpriteProgram's window and frame are made with.
struct TSpriteProgramSettings {
    std::string Caption = "Skirmish";  ///< the window's caption and the error report's title
    int ClientWidth = 640;             ///< the drawing surface's width, the window's client area
    int ClientHeight = 480;            ///< the drawing surface's height
    int Interval = 10;                 ///< milliseconds between two frames at least (100 a second)
    int MoveStep = 16;                 ///< the step each frame's Move walk passes to StepMove
    bool ActiveOnly = true;            ///< frames and input only while the window has the focus
    bool EscapeCloses = true;          ///< Escape closes the window
};

/// A window with a display, an image list, a frame timer, a sprite engine and the input,
/// made in a few lines on any backend:
/// @code
/// TSpriteProgram program(std::make_unique<TSdlBackend>());
/// NewSprite<TBall>(&program.Engine());
/// program.Run();
/// @endcode
/// The program owns the application, which owns the backend, the window and its
/// components; the sprites belong to the engine.
class TSpriteProgram {
public:
    /// Makes the application on `backend` and the window (not shown yet). Errors of the
    /// backend or the display reach the caller.
    explicit TSpriteProgram(std::unique_ptr<TBackend> backend, const TSpriteProgramSettings& settings = {});
    /// Frees the window with its components (and the sprite tree), then the backend.
    ~TSpriteProgram();
    TSpriteProgram(const TSpriteProgram&) = delete;
    TSpriteProgram& operator=(const TSpriteProgram&) = delete;

    /// Adds a picture to the image list under `name`, from the bytes of a BMP file
    /// (1, 4, 8 or 24 bits a pixel); pixels of `transparentColor` are left out when it is
    /// drawn. Image sprites find it with `Images().Items().Find(name)`. Add the pictures
    /// before Run: the display makes their surfaces as it starts. Throws
    /// EPictureCollectionError or the picture's error for data it cannot read.
    TPictureCollectionItem& AddImage(const std::string& name, std::span<const uint8_t> bmpFile,
                                     TColor transparentColor = 0);

    /// Called in each frame after the sprites moved and the killed ones were freed,
    /// before the surface is cleared and drawn; `frame` counts the frames from 1.
    std::function<void(TSpriteProgram& program, int64_t frame)> OnFrame;

    /// Shows the window and runs the message loop until the window is closed.
    void Run();
    /// Closes the window: Run returns once the loop reaches the quit message.
    void Close();
    /// Frames run so far.
    int64_t Frames() const { return frames_; }

    TApplication& Application() const { return *application_; }  ///< the message loop
    TDXForm& Form() const { return *form_; }                      ///< the main window
    TDXDraw& Display() const { return *display_; }                ///< the drawing surface
    TDXImageList& Images() const { return *images_; }             ///< the pictures
    TDXTimer& Timer() const { return *timer_; }                   ///< the frame timer
    TDXSpriteEngine& Sprites() const { return *sprites_; }        ///< the engine's component
    TSpriteEngine& Engine() const;                                ///< the root of the sprite tree
    TDXInput& Input() const { return *input_; }                   ///< keyboard and joystick

private:
    void Frame();

    TSpriteProgramSettings settings_;
    std::unique_ptr<TApplication> application_;
    TDXForm* form_ = nullptr;
    TDXDraw* display_ = nullptr;
    TDXImageList* images_ = nullptr;
    TDXTimer* timer_ = nullptr;
    TDXSpriteEngine* sprites_ = nullptr;
    TDXInput* input_ = nullptr;
    int64_t frames_ = 0;
};
