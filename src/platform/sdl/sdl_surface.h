// An SDL surface over an image's pixels, for the window's icon and the cursors.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/image.h"

namespace cb {

// A surface over the image's pixels, without copying them; the image must outlive it.
inline SDL_Surface* surfaceOver(const Image& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()),
                                              image.width, image.height, 32, image.width * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace cb
