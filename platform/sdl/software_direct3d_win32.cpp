// Windows: Direct3D done in software (see software_direct3d_win32.h).
#ifdef _WIN32

#include "platform/sdl/software_direct3d_win32.h"

#include <SDL_render.h>
#include <SDL_system.h>

#include <cstdio>
#include <cstring>

#include <d3d9.h>

namespace {

constexpr DWORD kMicrosoftVendor = 0x1414;

}  // namespace

bool IsSoftwareDirect3D(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    // SDL's other renderers, such as "direct3d11" or "opengl", stop here with false, as does one
    // whose info cannot be read.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "direct3d") != 0)
        return false;
    IDirect3DDevice9* device = SDL_RenderGetD3D9Device(renderer);
    if (!device)
        return false;
    // Stays false unless all three queries below succeed, so an adapter that cannot be identified
    // counts as a graphics card.
    bool software = false;
    IDirect3D9* direct3d = nullptr;
    D3DDEVICE_CREATION_PARAMETERS creation{};
    // GetDirect3D adds a reference, which must be given back even when GetCreationParameters then
    // fails; hence the release outside this block. The adapter asked is the one the device was
    // created on, which need not be the first.
    if (SUCCEEDED(device->GetDirect3D(&direct3d)) && SUCCEEDED(device->GetCreationParameters(&creation))) {
        D3DADAPTER_IDENTIFIER9 adapter{};
        if (SUCCEEDED(direct3d->GetAdapterIdentifier(creation.AdapterOrdinal, 0, &adapter))) {
            software = adapter.VendorId == kMicrosoftVendor;
            std::fprintf(stderr, "Direct3D adapter %s, vendor %04lx, device %04lx\n", adapter.Description,
                    static_cast<unsigned long>(adapter.VendorId), static_cast<unsigned long>(adapter.DeviceId));
        }
    }
    if (direct3d)
        direct3d->Release();
    device->Release();  // SDL_RenderGetD3D9Device added a reference
    return software;
}

#endif
