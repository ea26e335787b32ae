// The mouse cursors the program shows, made from its pictures once and kept while they may be
// asked for again.
#pragma once

#include <map>
#include <tuple>

#include "platform/image.h"

struct SDL_Cursor;

namespace cb {

class SdlCursors {
  public:
    SdlCursors() = default;
    // The system's cursor back, and every cursor made freed.
    ~SdlCursors();
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;

    // Shows the cursor (the system's arrow for one without a picture); a cursor the display
    // cannot make leaves the one showing.
    void show(const Cursor& cursor);

  private:
    // Lets go of the cached cursors whose pictures nobody else holds any more.
    void forgetUnheld();

    // Cursors made so far, by picture and hotspot, for as long as someone besides the cache
    // holds the picture; the picture is held so its address stays unique for as long as the
    // cursor is cached.
    struct CachedCursor {
        Picture picture;
        SDL_Cursor* cursor = nullptr;
    };
    std::map<std::tuple<const Image*, int, int>, CachedCursor> cursors_;
    SDL_Cursor* current_ = nullptr;
};

}  // namespace cb
