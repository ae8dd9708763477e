// Windows: whether SDL's Direct3D renderer draws on the processor instead of a graphics card.
#pragma once

struct SDL_Renderer;

#ifdef _WIN32
// True when the renderer is SDL's Direct3D 9 one on an adapter that Windows or Wine runs
// in software: Microsoft's vendor id 0x1414, which Windows' Basic Render Driver has and
// which Wine gives its Direct3D when its OpenGL is Mesa's llvmpipe (no graphics card).
bool IsSoftwareDirect3D(SDL_Renderer* renderer);
#else
inline bool IsSoftwareDirect3D(SDL_Renderer*) { return false; }
#endif
