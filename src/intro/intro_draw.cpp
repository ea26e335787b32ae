/*
 * Draws each frame of the intro with SDL from the poses that intro_scene computes: a gradient
 * background, then the title picture or its dot lettering, then soft shadows and shaded paint
 * discs. Painter builds three textures once, each 128 pixels square and white or black. It tints
 * them on every draw with SDL's colour and alpha modulation, so one disc texture serves every
 * palette colour. frame is the per-tick entry that calls the private draw steps in order.
 */
#include "intro_draw.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace intro {

namespace {

constexpr int kTextureSize = 128;

// A square RGBA texture whose every pixel comes from shade(dx, dy): offsets from the centre
// in units of the radius, giving a grey level and a coverage in 0..1.
struct Shade {
    double grey;
    double alpha;
};
SDL_Texture* makeTexture(SDL_Renderer* renderer,
                         const std::function<Shade(double, double)>& shade) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kTextureSize, kTextureSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    const double half = kTextureSize / 2.0;
    for (int y = 0; y < kTextureSize; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < kTextureSize; ++x) {
            // Offsets are divided by half - 1 = 63, so radius 1 lies 63 pixels from the centre and
            // the outermost pixel centres sit near ±1.008, leaving about a pixel outside the unit
            // circle for the soft edge.
            const Shade v = shade((x + 0.5 - half) / (half - 1.0), (y + 0.5 - half) / (half - 1.0));
            const auto grey = static_cast<Uint8>(std::lround(255.0 * std::clamp(v.grey, 0.0, 1.0)));
            // SDL_PIXELFORMAT_RGBA32 keeps bytes in R, G, B, A order whatever the machine's byte
            // order, so grey fills the first three bytes and coverage the fourth.
            row[4 * x + 0] = grey;
            row[4 * x + 1] = grey;
            row[4 * x + 2] = grey;
            row[4 * x + 3] = static_cast<Uint8>(std::lround(255.0 * std::clamp(v.alpha, 0.0, 1.0)));
        }
    }
    // The surface is only a staging copy and is freed either way; a null texture makes the draw
    // method that uses it skip.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Coverage of the unit circle with a one-pixel soft edge, so the discs are smooth.
double edge(double d) {
    // A ramp one pixel wide centred on the circle: d = 1 gives 0.5, coverage reaches 1 at d = 1 -
    // 0.5/63 and 0 at d = 1 + 0.5/63.
    return std::clamp((1.0 - d) * (kTextureSize / 2.0 - 1.0) + 0.5, 0.0, 1.0);
}

SDL_FRect around(double x, double y, double halfWidth, double halfHeight) {
    return {static_cast<float>(x - halfWidth), static_cast<float>(y - halfHeight),
            static_cast<float>(2.0 * halfWidth), static_cast<float>(2.0 * halfHeight)};
}

Uint8 byte(double unit) {
    return static_cast<Uint8>(std::lround(255.0 * std::clamp(unit, 0.0, 1.0)));
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, SDL_Texture* title) : renderer_(renderer), title_(title) {
    // The disc is lit from the upper left: a touch darker towards the lower right.
    disc_ = makeTexture(renderer, [](double dx, double dy) {
        const double d = std::hypot(dx, dy);
        // Grey runs from 1 at the upper left, where (dx + dy)/2 + 0.3 clamps to 0, down to 0.86 at
        // the lower right; colour modulation tints it later.
        return Shade{1.0 - 0.14 * std::clamp((dx + dy) / 2.0 + 0.3, 0.0, 1.0), edge(d)};
    });
    gloss_ = makeTexture(renderer, [](double dx, double dy) {
        const double d = std::hypot(dx, dy);
        // White whose coverage peaks at 0.7 in the centre and falls to 0 at the unit circle.
        return Shade{1.0, 0.7 * std::pow(std::clamp(1.0 - d, 0.0, 1.0), 0.8)};
    });
    shadow_ = makeTexture(renderer, [](double dx, double dy) {
        const double d2 = dx * dx + dy * dy;
        // Black with coverage (1 - d²)², densest in the middle and dying out smoothly at the edge.
        const double fall = std::clamp(1.0 - d2, 0.0, 1.0);
        return Shade{0.0, fall * fall};
    });
}

Painter::~Painter() {
    // Only the three textures made here are destroyed; the title texture stays with the caller.
    for (SDL_Texture* t : {disc_, gloss_, shadow_}) {
        if (t != nullptr) SDL_DestroyTexture(t);
    }
}

void Painter::frame(double t) {
    background();
    title(titleAt(t));
    // All shadows go down before any disc, so no shadow is painted over a disc. With radius 33,
    // lift 0 gives half-width 33 and alpha 0.35; lift 1 gives 16.5 and alpha 0, which shadow()
    // skips.
    for (size_t i = 0; i < kColours; ++i) {
        const DiscPose pose = discAt(i, t);
        if (!pose.visible) continue;
        shadow(pose.x, pose.groundY, pose.radius * (1.0 - 0.5 * pose.lift),
               0.35 * (1.0 - pose.lift));
    }
    for (size_t i = 0; i < kColours; ++i) {
        const DiscPose pose = discAt(i, t);
        if (pose.visible) disc(pose.x, pose.y, pose.radius, i, 1.0);
    }
}

void Painter::background() {
    // Whatever the letterbox bars show, the same soft colour as the scene's edges.
    SDL_SetRenderDrawColor(renderer_, 246, 246, 244, 255);
    SDL_RenderClear(renderer_);
    const SDL_Color top{255, 249, 236, 255};
    const SDL_Color bottom{228, 241, 255, 255};
    const float w = cb::kFrameWidth;
    const float h = cb::kFrameHeight;
    const SDL_Vertex v[4] = {{{0, 0}, top, {0, 0}},
                             {{w, 0}, top, {0, 0}},
                             {{w, h}, bottom, {0, 0}},
                             {{0, h}, bottom, {0, 0}}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    // Two triangles (0,1,2 and 0,2,3) with no texture, so the texture coordinates are unused and
    // the colours blend from top to bottom of the frame.
    SDL_RenderGeometry(renderer_, nullptr, v, 4, order, 6);
}

void Painter::shadow(double x, double y, double halfWidth, double alpha) {
    if (shadow_ == nullptr || alpha <= 0.0) return;
    SDL_SetTextureAlphaMod(shadow_, byte(alpha));
    // A flat ellipse 2.2 × halfWidth wide and 0.56 × halfWidth tall, centred on the ground line.
    const SDL_FRect r = around(x, y, halfWidth * 1.1, halfWidth * 0.28);
    SDL_RenderCopyF(renderer_, shadow_, nullptr, &r);
}

void Painter::disc(double x, double y, double radius, size_t colour, double alpha) {
    if (disc_ == nullptr) return;
    const Rgb rim = rimOf(colour);
    const Rgb fill = kPalette[colour];
    // Modulation is state on the shared texture, so it is set before each copy. The rim colour
    // fills the full radius and the fill colour covers 88% of it: at radius 33 the ring is about 4
    // pixels wide.
    SDL_SetTextureAlphaMod(disc_, byte(alpha));
    SDL_SetTextureColorMod(disc_, rim.r, rim.g, rim.b);
    const SDL_FRect outer = around(x, y, radius, radius);
    SDL_RenderCopyF(renderer_, disc_, nullptr, &outer);
    SDL_SetTextureColorMod(disc_, fill.r, fill.g, fill.b);
    const double inner = radius * 0.88;
    const SDL_FRect body = around(x, y, inner, inner);
    SDL_RenderCopyF(renderer_, disc_, nullptr, &body);
    if (gloss_ != nullptr) {
        // The highlight sits up and to the left, where the disc is lit, and fades with the disc at
        // 0.75 × alpha.
        SDL_SetTextureAlphaMod(gloss_, byte(0.75 * alpha));
        const SDL_FRect shine =
            around(x - 0.32 * radius, y - 0.38 * radius, 0.36 * radius, 0.22 * radius);
        SDL_RenderCopyF(renderer_, gloss_, nullptr, &shine);
    }
}

void Painter::title(const TitlePose& pose) {
    if (pose.alpha <= 0.0) return;
    if (title_ != nullptr) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(title_, nullptr, nullptr, &w, &h);
        // Fit a picture of any size into the space above the discs.
        const double fit = std::min({1.0, 900.0 / std::max(w, 1), 260.0 / std::max(h, 1)});
        const double s = fit * pose.scale;
        SDL_SetTextureAlphaMod(title_, byte(pose.alpha));
        const SDL_FRect r = around(pose.centreX, pose.centreY, w * s / 2.0, h * s / 2.0);
        SDL_RenderCopyF(renderer_, title_, nullptr, &r);
        return;
    }
    constexpr double kPitch = 11.0;
    // Each dot is a disc whose diameter equals the pitch, so neighbouring dots of a letter touch,
    // and the scale moves and sizes them together.
    for (const Dot& dot : titleDots(kPitch)) {
        disc(pose.centreX + dot.x * pose.scale, pose.centreY + dot.y * pose.scale,
             0.5 * kPitch * pose.scale, dot.colour, pose.alpha);
    }
}

}  // namespace intro
