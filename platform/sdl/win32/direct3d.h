// Windows: what lies under SDL's Direct3D renderer, for the display's choice of renderer.
#pragma once

struct SDL_Renderer;

#ifdef _WIN32
// True when the renderer is SDL's Direct3D one and the program runs under Wine, whose
// Direct3D is drawn through the system's OpenGL (a graphics card's, or Mesa's llvmpipe
// on the processor, which Wine reports as some graphics card all the same).
bool IsDirect3DOverOpenGl(SDL_Renderer* renderer);

// True when the renderer is SDL's Direct3D 9 one on an adapter that Windows runs in
// software: Microsoft's Basic Render Driver (vendor id 0x1414), as on a machine without
// a graphics driver.
bool IsSoftwareDirect3D(SDL_Renderer* renderer);
#else
inline bool IsDirect3DOverOpenGl(SDL_Renderer*) { return false; }
inline bool IsSoftwareDirect3D(SDL_Renderer*) { return false; }
#endif
