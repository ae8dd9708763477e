// Writing the headless screen to a BMP file with SDL's own writer.
#include "sim/screenshot.h"

#include <SDL_error.h>
#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "replay/error_text.h"
#include "replay/file_identity.h"

namespace {

// The file is written through this buffer, in its own static storage: the browser build's
// file layer reads what it writes from the program's memory, and misreads memory past its
// first 2 GiB (where a picture made after the memory grew that far lies).
char writeBuffer[64 * 1024];

size_t WriteThroughBuffer(SDL_RWops* context, const void* data, size_t size, size_t count)
{
    auto* file = static_cast<std::FILE*>(context->hidden.unknown.data1);
    const auto* bytes = static_cast<const char*>(data);
    const size_t total = size * count;
    size_t done = 0;
    while (done < total) {
        const size_t piece = std::min(total - done, sizeof writeBuffer);
        std::memcpy(writeBuffer, bytes + done, piece);
        if (std::fwrite(writeBuffer, 1, piece, file) != piece)
            break;
        done += piece;
    }
    return size == 0 ? 0 : done / size;
}

Sint64 SeekFile(SDL_RWops* context, Sint64 offset, int whence)
{
    auto* file = static_cast<std::FILE*>(context->hidden.unknown.data1);
    const int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    if (std::fseek(file, static_cast<long>(offset), from) != 0)
        return SDL_SetError("Error seeking in datastream");
    return std::ftell(file);
}

int CloseFile(SDL_RWops* context)
{
    auto* file = static_cast<std::FILE*>(context->hidden.unknown.data1);
    const int closed = std::fclose(file);
    SDL_FreeRW(context);
    return closed == 0 ? 0 : SDL_SetError("Error writing to datastream");
}

}  // namespace

void SaveScreenshot(const THeadlessDisplaySystem& display, const std::string& path)
{
    const std::unique_ptr<TDirectDrawSurface> shot = display.Screenshot();
    if (!shot)
        throw std::runtime_error("no screen to take a screenshot of");
    const std::string named = "cannot write the screenshot '" + path + "': ";
    if (const std::string refusal = FileNameRefusal(path); !refusal.empty())
        throw std::runtime_error(named + refusal);
    // Opened here, so that the reason it cannot be comes from our own table of texts,
    // the same in every build.
    std::FILE* file = OpenFileByName(path, "wb");
    if (!file)
        throw std::runtime_error(named + OpenFailure(path, errno));
    SDL_RWops* out = SDL_AllocRW();
    if (!out) {
        std::fclose(file);
        throw std::runtime_error(named + SDL_GetError());
    }
    out->hidden.unknown.data1 = file;
    out->write = WriteThroughBuffer;
    out->seek = SeekFile;
    out->close = CloseFile;
    if (SDL_SaveBMP_RW(shot->Sdl(), out, 1) != 0)
        throw std::runtime_error(named + SDL_GetError());
}
