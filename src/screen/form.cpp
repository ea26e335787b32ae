/*
 * Builds the window from the layout table, binds the named boxes and the palette and gallery
 * arrays, and gives the canvas an image of its own, seeded from the canvas box's built-in page. It
 * also serves asset paths, pictures and cached built-in cursors to the handlers. The order of
 * construction matters: buildWindow runs in the laidOut initializer, after window and before the
 * box references, because box() throws for a name not yet added.
 */
#include "screen/form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/picture_codec.h"

namespace cb {

Picture builtinPicture(std::string_view name) {
    const std::span<const uint8_t> bytes = builtinFile(name);
    // No bytes for the name gives a null picture, so that box is left without one.
    if (bytes.empty()) return nullptr;
    return std::make_shared<const Image>(
        decodePicture(bytes.data(), bytes.size(), std::string(name)));
}

namespace {

// Builds the boxes of the layout table, top of the stacking order first.
bool buildWindow(Window& window, const Form& form) {
    // Boxes are added in table order, so the first row (Papir) ends up on top.
    for (const ControlLayout& c : kLayout) {
        PictureBox& b =
            window.addBox(std::string(c.name), {c.left, c.top, c.width, c.height}, c.focus);
        b.setVisible(c.shownAtStart);
        if (!c.builtinPicture.empty()) b.setPicture(builtinPicture(c.builtinPicture));
        b.setCursor(form.builtinCursor(c.cursor));
    }
    return true;
}

}  // namespace

Form::Form(Platform& p)
    : platform(p),
      window(p),
      laidOut(buildWindow(window, *this)),
      Papir(box("Papir")),
      Rubber(box("Rubber")),
      olovka(box("olovka")),
      kapljica(box("kapljica")),
      PrintPict(box("PrintPict")),
      Back(box("Back")),
      Ne(box("Ne")),
      Da(box("Da")),
      Izlaz(box("Izlaz")),
      Zatvori(box("Zatvori")),
      Firma(box("Firma")),
      visit_site(box("visit_site")),
      Registered(box("Registered")),
      MoreImages(box("MoreImages")),
      MuteWave(box("MuteWave")),
      MusicOn(box("MusicOn")),
      Slika(box("Slika")),
      tmrRepeat(window.addTimer()) {
    // palette follows kPaletteControls, not table order: palette[0] is PaletaCrvena, the table's
    // last palette row. Galerija[i] is "Galerija" plus i+1, so Galerija[0] is Galerija1.
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = &box(kPaletteControls[i]);
    for (size_t i = 0; i < Galerija.size(); ++i)
        Galerija[i] = &box("Galerija" + std::to_string(i + 1));
    for (PictureBox* b : {&Papir, &Rubber, &olovka, &kapljica, &Slika}) b->backColour = 0xFFFFFFFF;

    window.setBackground(builtinPicture(kMainBackground));
    window.cursor = builtinCursor(CursorKind::Arrow);
    tmrRepeat.intervalSeconds = kRepeatTimerSeconds;

    // The canvas keeps an image of its own, starting as its built-in page.
    canvas_ = std::make_shared<Image>(kCanvasWidth, kCanvasHeight);
    // Slika still shows its built-in page here; it is copied into canvas_ before the box is
    // pointed at canvas_.
    setCanvasPicture(Slika.picture());
    Slika.setPicture(canvas_);
    window.setFocus(&Slika);
}

void Form::setCanvasPicture(Picture picture) {
    canvasPicture_ = std::move(picture);
    Image& c = *canvas_;
    // Pixels start opaque white; copied pixels get full alpha, and a larger picture is clipped to
    // the canvas size.
    std::fill(c.pixels.begin(), c.pixels.end(), 0xFFFFFFFF);
    if (canvasPicture_) {
        const Image& p = *canvasPicture_;
        for (int y = 0; y < std::min(p.height, c.height); ++y)
            for (int x = 0; x < std::min(p.width, c.width); ++x)
                c.at(x, y) = p.at(x, y) | 0xFF000000;
    }
    // The whole canvas, rows 0 to kCanvasHeight - 1, is redrawn.
    canvasChanged(0, c.height - 1);
}

void WaitSeconds(Form& form) {
    const int Pause = 3;
    const double Start = form.window.now();
    // The window's clock runs on across midnight, so the wait always ends.
    for (double t = Start; t < Start + Pause; t = form.window.now())
        form.window.doEvents(Start + Pause - t);
}

PictureBox& Form::box(std::string_view name) const {
    for (const auto& b : window.boxes())
        if (b->name() == name) return *b;
    throw std::logic_error("no control " + std::string(name));
}

std::string Form::asset(std::string_view relative) const {
    return state.AssetRoot + std::string(relative);
}

void Form::loadPicture(PictureBox& target, std::string_view relative) {
    target.setPicture(platform.loadPicture(asset(relative)));
}

void Form::loadBackground(std::string_view relative) {
    window.setBackground(platform.loadPicture(asset(relative)));
}

Cursor Form::builtinCursor(CursorKind kind) const {
    Cursor& c = cursors_[static_cast<size_t>(kind)];
    // A kind whose picture comes back null is decoded again on every call.
    if (!c.image) {
        const CursorResource r = cursorResource(kind);
        c = {builtinPicture(r.file), r.hotX, r.hotY};
    }
    return c;
}

}  // namespace cb
