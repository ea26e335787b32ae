#include "platform/sdl/sdl_cursors.h"

#include <SDL.h>

#include <utility>

#include "platform/sdl/sdl_surface.h"

namespace cb {

SdlCursors::~SdlCursors() {
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (auto& [key, cached] : cursors_)
        if (cached.cursor) SDL_FreeCursor(cached.cursor);
}

void SdlCursors::show(const Cursor& cursor) {
    SDL_Cursor* wanted = SDL_GetDefaultCursor();
    if (cursor.image && !cursor.image->pixels.empty()) {
        const auto key = std::make_tuple(cursor.image.get(), cursor.hotX, cursor.hotY);
        auto found = cursors_.find(key);
        if (found == cursors_.end()) {
            forgetUnheld();
            CachedCursor made{cursor.image, nullptr};
            if (SDL_Surface* surface = surfaceOver(*cursor.image)) {
                made.cursor = SDL_CreateColorCursor(surface, cursor.hotX, cursor.hotY);
                SDL_FreeSurface(surface);
            }
            found = cursors_.emplace(key, std::move(made)).first;
        }
        if (!found->second.cursor) return;
        wanted = found->second.cursor;
    }
    if (wanted == current_) return;
    SDL_SetCursor(wanted);
    current_ = wanted;
}

// A cursor is cached under its picture's address, which only a holder of the picture can ask
// for again. The tools read their canvas cursor from its file anew on every choice, so each
// choice brings a new picture: once the cache holds the last reference to one, its entry can
// never be found again and goes, with its cursor (the one showing excepted). Without this, a
// child switching tools for an hour grew the cache, and the display's cursors, by one for
// every click.
void SdlCursors::forgetUnheld() {
    std::erase_if(cursors_, [this](const auto& entry) {
        const CachedCursor& cached = entry.second;
        const bool showing = cached.cursor && cached.cursor == current_;
        if (cached.picture.use_count() > 1 || showing) return false;
        if (cached.cursor) SDL_FreeCursor(cached.cursor);
        return true;
    });
}

}  // namespace cb
