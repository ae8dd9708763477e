// Windows: what lies under SDL's Direct3D renderer (see direct3d.h).
#ifdef _WIN32

#include "skirmish/platform/sdl/win32/direct3d.h"

#include <SDL_render.h>
#include <SDL_system.h>

#include <cstring>

#include <d3d9.h>
#include <windows.h>

namespace {

// Both questions begin with the name SDL gives the renderer. One then looks for a Wine export in
// the loaded ntdll, the other asks the Direct3D 9 device which adapter it was created on and
// compares the vendor. Whatever cannot be found out counts as false.
constexpr DWORD kMicrosoftVendor = 0x1414;

bool IsDirect3D(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    // Only the first eight characters count, so "direct3d11" passes as well as "direct3d".
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::strncmp(info.name, "direct3d", 8) == 0;
}

// Wine's own system library exports its version; Windows' does not.
bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

bool IsDirect3DOverOpenGl(SDL_Renderer* renderer) { return IsDirect3D(renderer) && UnderWine(); }

bool IsSoftwareDirect3D(SDL_Renderer* renderer)
{
    if (!IsDirect3D(renderer))
        return false;
    IDirect3DDevice9* device = SDL_RenderGetD3D9Device(renderer);  // null for Direct3D 11
    if (!device)
        return false;
    bool software = false;
    IDirect3D9* direct3d = nullptr;
    D3DDEVICE_CREATION_PARAMETERS creation{};
    if (SUCCEEDED(device->GetDirect3D(&direct3d)) && SUCCEEDED(device->GetCreationParameters(&creation))) {
        D3DADAPTER_IDENTIFIER9 adapter{};
        software = SUCCEEDED(direct3d->GetAdapterIdentifier(creation.AdapterOrdinal, 0, &adapter)) &&
                   adapter.VendorId == kMicrosoftVendor;
    }
    // Released outside the branch above: GetDirect3D may have succeeded, and added its reference,
    // although GetCreationParameters then failed.
    if (direct3d)
        direct3d->Release();
    device->Release();  // SDL_RenderGetD3D9Device added a reference
    return software;
}

#endif
