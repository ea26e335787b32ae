/*
 * Switches the twelve palette buttons between their normal, hover and selected pictures, and
 * handles a click on one. Selection lives in form.state.PaletteSelected, one flag per position
 * with 1 meaning selected. Every picture choice reads those flags, so a selected button keeps its
 * selected look under the pointer. Positions run from 1 to 12.
 */
#include "palette/palette.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/image.h"
#include "screen/form.h"
#include "screen/layout.h"
#include "sound/effects.h"

namespace cb {

namespace {

static_assert(kPalette.size() == kPaletteControls.size());

// Each button's top edge in the layout: a button shows its hover picture only there.
constexpr std::array<int, kPalette.size()> kPaletteTops = [] {
    std::array<int, kPalette.size()> tops{};
    for (size_t i = 0; i < tops.size(); ++i) tops[i] = layoutOf(kPaletteControls[i]).top;
    return tops;
}();

// "\PICTURE\BOJE<look>_<NN>.JPG": look 1 normal, 2 hover, 3 selected.
std::string pictureOf(int look, int position) {
    char name[32];
    std::snprintf(name, sizeof name, "\\PICTURE\\BOJE%d_%02d.JPG", look, position);
    return name;
}

bool selected(const Form& form, int position) {
    return form.state.PaletteSelected[position - 1] == 1;
}

}  // namespace

void gasi_boje_3_faze(Form& form) {
    form.state.PaletteSelected.fill(0);
}

void LoadPaletteResting(Form& form, int position) {
    form.loadPicture(*form.palette[position - 1],
                     pictureOf(selected(form, position) ? 3 : 1, position));
}

void LoadAllPaletteResting(Form& form) {
    for (int p = 1; p <= 12; ++p) LoadPaletteResting(form, p);
}

// Clearing every flag and then reloading all twelve buttons puts the previously selected one back
// to normal, wherever it was.
void PaletteClick(Form& form, int position) {
    form.state.CurrentColor = kPalette[position - 1].colour;
    PlayEffect(form, kPalette[position - 1].sound);
    gasi_boje_3_faze(form);
    form.state.PaletteSelected[position - 1] = 1;
    LoadAllPaletteResting(form);
}

void PaletteMouseMove(Form& form, int position) {
    // Hover shows only while the button sits at its layout top. Resetting both neighbours
    // afterwards clears the hover of an adjacent button the pointer has just left.
    if (form.palette[position - 1]->Top() != kPaletteTops[position - 1]) return;
    form.loadPicture(*form.palette[position - 1],
                     pictureOf(selected(form, position) ? 3 : 2, position));
    if (position > 1) LoadPaletteResting(form, position - 1);
    if (position < 12) LoadPaletteResting(form, position + 1);
}

}  // namespace cb
