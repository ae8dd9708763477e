// Copying a frame onto the screen surface.
#include "skirmish/platform/display/screen_copy.h"

#include "skirmish/platform/display/surface.h"

// Decides whether a frame can stand for the screen as it is, and otherwise copies it there,
// clearing the screen first when the target leaves part of it bare.
bool FrameCoversScreen(const TDirectDrawSurface& screen, const TDirectDrawSurface& frame, const TRect& target)
{
    return target == screen.ClientRect() && target.Width() == frame.Width() && target.Height() == frame.Height();
}

void CopyToScreen(TDirectDrawSurface& screen, TDirectDrawSurface& frame, const TRect& target)
{
    const TRect screenRect = screen.ClientRect();
    const bool covers =
        target.Left <= 0 && target.Top <= 0 && target.Right >= screenRect.Right && target.Bottom >= screenRect.Bottom;
    // A 320x240 target at 0,0 on a 640x480 screen stops short of the right edge, so the old
    // picture would remain around it.
    if (!covers)
        screen.Fill(0);
    if (target.Width() == frame.Width() && target.Height() == frame.Height())
        screen.Draw(target.Left, target.Top, frame.ClientRect(), frame, false);
    else
        screen.StretchDraw(target, frame.ClientRect(), frame);
}
