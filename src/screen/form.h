// The form: the window with its 54 boxes, the timer and the label, the program's state and
// the platform, as every handler of the program sees them.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fill/flood_fill.h"
#include "platform/platform.h"
#include "screen/layout.h"
#include "screen/program_state.h"
#include "screen/window.h"

namespace cb {

// The built-in files embedded into the program at build time (see cmake/embed_files.cmake).
std::span<const uint8_t> builtinFile(std::string_view name);
Picture builtinPicture(std::string_view name);

struct Label {
    ControlLayout layout;
    std::string Caption;
    bool Visible = false;
};

class Form;

// Three seconds in which every pending event is handled.
void WaitSeconds(Form& form);

// The names kept from the book's first design. The controls, the handlers named after them
// and the book's files keep the words they were first given: the layout table, the files of
// the book and the handlers all meet on these names. What each one is in the book, with the
// word's meaning in quotes:
//
// Controls of the main screen (the form's members and the layout's rows):
//   `Slika` ("picture"): the canvas, the page being coloured; its image is canvas().
//   `kapljica` ("droplet"): the drop tool's button; with the drop a click on the page fills
//       the area under it (FillMode True). Its canvas cursor is KANTICA8.ICO ("little can").
//   `olovka` ("pencil"): the pencil tool's button; the pencil draws on the page while the left
//       mouse button is held (FillMode False). Its canvas cursor is CETKA.ICO ("brush").
//   `Papir` ("paper"): the blank-page button: a wipe, then the blank page 00.GIF.
//   `Rubber`: the eraser: a wipe, then the current page again, uncoloured.
//   `MuteWave`: the speaker button, effects off and on; `MusicOn`: the music button.
//   `MoreImages`: the button that opens the gallery.
//   `Paleta<colour>` ("palette"): the twelve colour buttons, `palette` here in palette order:
//       Crvena red, Zelena green, Zuta yellow, SvPlava light blue, Oranz orange, Ljubicasta
//       purple, Siva grey, Tamnozuta dark yellow (it paints white), Braon brown, Plava blue,
//       Crna black, Pink pink. The same words name the colours' sounds (SOUND\CRVENA.WAV ...);
//       the fill plays SVPLAVA and the wipe LJUBICASTA.
// Controls of the gallery screen:
//   `Galerija1` to `Galerija25` ("gallery"): the 25 page thumbnails, `Galerija` here.
//   `Back`: back to the main screen.
// The panels laid over a screen:
//   `Registered`: the information panel (Ctrl+R); `Zatvori` ("close") closes it, `Firma`
//       ("company") opens the maker's page and `visit_site` the book's page for parents.
//   `Izlaz` ("exit"): the exit dialog (Ctrl+X); `Da` ("yes") ends the program, `Ne` ("no")
//       closes the dialog.
//   `PrintPict`: the notice shown for three seconds before a print (Ctrl+P) is sent.
// The two controls that are not boxes: `lblPlay`, a hidden label, and `tmrRepeat`, the timer
// that starts the tune again when it has ended.
//
// Handlers named in the same words:
//   `brisanje_slika` ("erasing the picture"): the wipe of the paper and the eraser: sweeps the
//       canvas white in one of eight patterns, then loads the blank page.
//   `gasi_boje_3_faze` ("switch off the colours' phase 3"): clears the palette's selection
//       flags; phase 3 is a button's selected look (BOJE3_NN.JPG).
//   `ugasi_glavni_ekran` / `upali_glavni_ekran` ("switch the main screen off / on"): hide and
//       show its twenty controls; `glavni_ekran_zamrznut` / `glavni_ekran_odmrznut` ("main
//       screen frozen / unfrozen"): deaf while a panel lies over it (the paper button hidden),
//       and live again.
//   `galerijski_ekran_zamrznut` / `galerijski_ekran_odmrznut` / `galerijski_ekran_ugasi`: the
//       same for the gallery screen ("switched off": hidden, the main background back).
//   `Prikazi_More_Images` ("show more images"): Back and the gallery's background;
//       `Galerijske_pozicije` ("gallery positions"): the thumbnails to their grid places;
//       `Prikaz_Prve_Galerije` ("showing the first gallery"): every thumbnail white and shown;
//       `mouse_move_galerija1_bele` ("... white"): the thumbnail lit last back to white.
//
// Files of the book named in the same words (in PICTURE\):
//   GLAVNA.JPG ("main"): the main screen's background; GALERIJA.JPG: the gallery's.
//   BOJE<look>_<NN>.JPG ("colours"): palette button NN; look 1 resting, 2 hover, 3 selected.
//   GALERIJA1BELE_NN.JPG / GALERIJA1ZUTE_NN.JPG ("white" / "yellow"): a thumbnail, plain / lit.
//   GUMICA ("rubber"), PAPIR, OLOVKA, KAPLJICA, ZVUCNIK ("loudspeaker"), MUZIKA ("music"):
//       the pictures of those buttons, 1 resting and 2 hover (for OLOVKA and KAPLJICA, 1 is
//       the chosen tool's look and 2 the other one's).
//   COLORS.EXE: the intro, the separate program the book starts at launch.
class Form {
    // Declared first: the boxes take their cursors from here while the window is laid out.
    mutable std::array<Cursor, kCursorKindCount> cursors_;

  public:
    explicit Form(Platform& platform);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Platform& platform;
    Window window;
    const bool laidOut;  // the boxes of the layout exist from here on
    ProgramState state;

    // The controls by name, in the layout's words.
    PictureBox& box(std::string_view name) const;
    PictureBox &Papir, &Rubber, &olovka, &kapljica, &PrintPict, &Back, &Ne, &Da, &Izlaz, &Zatvori,
        &Firma, &visit_site, &Registered, &MoreImages, &MuteWave, &MusicOn, &Slika;
    std::array<PictureBox*, kPaletteControls.size()> palette;  // palette order: PaletaCrvena first
    std::array<PictureBox*, 25> Galerija;                      // Galerija[0] is Galerija1
    Timer& tmrRepeat;
    Label lblPlay{kLabelLayout, "", false};

    // The canvas's own kept image, which the canvas box shows.
    Image& canvas() { return *canvas_; }
    // The picture the canvas was last loaded with; setting it replaces the whole image.
    const Picture& canvasPicture() const { return canvasPicture_; }
    void setCanvasPicture(Picture picture);
    void canvasChanged(int firstRow, int lastRow) { Slika.invalidateRows(firstRow, lastRow); }

    // A file of the book: AssetRoot followed by a relative path such as "\PICTURE\01.GIF".
    std::string asset(std::string_view relative) const;
    // Reads a picture file of the book into a box, anew on every call.
    void loadPicture(PictureBox& target, std::string_view relative);
    // Reads a picture file of the book as the window's background.
    void loadBackground(std::string_view relative);
    // A built-in cursor, decoded on first use and kept by this form.
    Cursor builtinCursor(CursorKind kind) const;

    // The fill's working memory, kept from one fill of the canvas to the next.
    FloodFiller& filler() { return filler_; }

  private:
    FloodFiller filler_{kCanvasWidth, kCanvasHeight};
    std::shared_ptr<Image> canvas_;
    Picture canvasPicture_;
};

}  // namespace cb
