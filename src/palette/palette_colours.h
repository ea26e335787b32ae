// The twelve paint colours in palette order, as plain data: the program paints with them and
// the book's generator draws the palette pictures in them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/image.h"

namespace cb {

struct PaletteColour {
    uint32_t colour;  // 0x00BBGGRR
    std::string_view sound;
};

// Palette order, left to right on the screen; position P is index P - 1, and its button is
// kPaletteControls[P - 1] of the layout (screen/layout.h; form.h explains the names).
// The button labelled "dark yellow" paints white, and the black one paints 30, 30, 30 so
// that black paint never counts as an outline.
inline constexpr std::array<PaletteColour, 12> kPalette = {{
    {rgb(255, 0, 0), "CRVENA"},
    {rgb(52, 204, 103), "ZELENA"},
    {rgb(255, 255, 0), "ZUTA"},
    {rgb(0, 204, 255), "SVPLAVA"},
    {rgb(255, 102, 0), "ORANZ"},
    {rgb(204, 51, 255), "LJUBICASTA"},
    {rgb(178, 178, 178), "SIVA"},
    {rgb(255, 255, 255), "TAMNOZUTA"},
    {rgb(204, 103, 51), "BRAON"},
    {rgb(0, 0, 255), "PLAVA"},
    {rgb(30, 30, 30), "CRNA"},
    {rgb(255, 0, 255), "PINK"},
}};

}  // namespace cb
