// What the intro shows at each moment, as plain geometry in the 1024 x 768 logical screen:
// the title zooming in, then twelve paint discs dropping one after another, bouncing and
// settling in an arc under it, and a little wave along the arc at the end. No SDL here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "palette/palette_colours.h"
#include "platform/platform.h"

namespace intro {

// The screen is the book's frame, cb::kFrameWidth x cb::kFrameHeight.
constexpr double kDuration = 3.0;  // seconds from launch; the program then ends by itself

struct Rgb {
    uint8_t r, g, b;
};

constexpr size_t kColours = cb::kPalette.size();

// The book's palette in palette order, the very colours a child paints with: red, green,
// yellow, light blue, orange, purple, grey, white, brown, blue, black, pink.
inline constexpr std::array<Rgb, kColours> kPalette = [] {
    std::array<Rgb, kColours> colours{};
    for (size_t i = 0; i < kColours; ++i) {
        const uint32_t c = cb::kPalette[i].colour;  // 0x00BBGGRR
        colours[i] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8 & 0xFF),
                      static_cast<uint8_t>(c >> 16 & 0xFF)};
    }
    return colours;
}();

// The darker ring around each disc; white gets grey so it shows on the light background.
Rgb rimOf(size_t colour);

struct DiscPose {
    bool visible;
    double x, y;  // centre
    double radius;
    double groundY;  // where its shadow lies
    double lift;     // 0 on the ground, 1 high above it: the shadow shrinks and fades
};
DiscPose discAt(size_t colour, double t);

struct TitlePose {
    double centreX, centreY;
    double scale;  // 1 = full size
    double alpha;  // 0..1
};
TitlePose titleAt(double t);

// The lettering drawn when the built-in title picture is missing: "COLOURING BOOK" as dots,
// each letter in one palette colour. Positions are relative to the title's centre.
struct Dot {
    double x, y;
    size_t colour;
};
std::vector<Dot> titleDots(double pitch);

}  // namespace intro
