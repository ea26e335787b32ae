// The palette: colours, selection, sounds and the three pictures of every button.
#include <filesystem>

#include "palette/palette.h"
#include "running_book.h"

namespace fs = std::filesystem;

namespace cb {
namespace {

// Buttons are numbered 1 to 12 and map to form().palette[0] through [11].
class Palette : public RunningBook {
  protected:
    PictureBox& button(int position) { return *form().palette[position - 1]; }
    // In the middle of the button.
    void click(int position) { clickAt(button(position).Left() + 40, button(position).Top() + 40); }
    void hover(int position) { moveTo(button(position).Left() + 40, button(position).Top() + 40); }
    // The pictures loaded since the last look, as "BOJE2_05".
    std::vector<std::string> loaded() {
        std::vector<std::string> out;
        // Strips the extension: "BOJE2_05.JPG" becomes "BOJE2_05". A name with no dot stays whole,
        // because substr given npos takes the rest of the string.
        for (const std::string& file : loads()) out.push_back(file.substr(0, file.find('.')));
        return out;
    }
    // Whether a button now shows the picture of that file.
    bool shows(int position, const std::string& file) {
        return RunningBook::shows(button(position), file + ".JPG");
    }
};

TEST_F(Palette, AClickSetsTheColourPlaysItsSoundAndReloadsAllTwelve) {
    click(2);
    EXPECT_EQ(state().CurrentColor, rgb(52, 204, 103));
    EXPECT_EQ(state().PaletteSelected, (std::array<int16_t, 12>{0, 1}));
    // The effect is the first platform call, made before any of the twelve reloads.
    EXPECT_EQ(platform.log.front(), "effect " + state().AssetRoot + "\\SOUND\\ZELENA.WAV");
    // The clicked button loads its BOJE3 picture and every other button loads its BOJE1 picture.
    EXPECT_EQ(loaded(), (std::vector<std::string>{"BOJE1_01", "BOJE3_02", "BOJE1_03", "BOJE1_04",
                                                  "BOJE1_05", "BOJE1_06", "BOJE1_07", "BOJE1_08",
                                                  "BOJE1_09", "BOJE1_10", "BOJE1_11", "BOJE1_12"}));
    EXPECT_TRUE(shows(2, "BOJE3_02"));
    click(2);  // again: the sound again and twelve loads again
    EXPECT_EQ(loaded().size(), 12u);
    click(11);
    EXPECT_EQ(state().CurrentColor, rgb(30, 30, 30));
    EXPECT_EQ(state().PaletteSelected,
              (std::array<int16_t, 12>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(Palette, EveryButtonHasItsColourAndSound) {
    // The colours are listed in button order, and button p uses index p - 1.
    const uint32_t colours[12] = {rgb(255, 0, 0),     rgb(52, 204, 103),  rgb(255, 255, 0),
                                  rgb(0, 204, 255),   rgb(255, 102, 0),   rgb(204, 51, 255),
                                  rgb(178, 178, 178), rgb(255, 255, 255), rgb(204, 103, 51),
                                  rgb(0, 0, 255),     rgb(30, 30, 30),    rgb(255, 0, 255)};
    const char* sounds[12] = {"CRVENA", "ZELENA",    "ZUTA",  "SVPLAVA", "ORANZ", "LJUBICASTA",
                              "SIVA",   "TAMNOZUTA", "BRAON", "PLAVA",   "CRNA",  "PINK"};
    for (int p = 1; p <= 12; ++p) {
        // The log is cleared before each click, so entry 0 belongs to this click alone.
        platform.clearLog();
        click(p);
        EXPECT_EQ(state().CurrentColor, colours[p - 1]) << p;
        EXPECT_EQ(platform.entries("effect ").at(0),
                  "effect " + state().AssetRoot + "\\SOUND\\" + sounds[p - 1] + ".WAV");
    }
}

TEST_F(Palette, WithEffectsOffAClickIsSilent) {
    state().SoundEnabled = 0;
    click(5);
    EXPECT_TRUE(platform.entries("effect").empty());
    EXPECT_EQ(state().CurrentColor, rgb(255, 102, 0));
}

TEST_F(Palette, HoverLightsTheButtonAndPutsItsNeighboursBack) {
    hover(5);
    // A hover lights the button with its BOJE2 picture and puts both neighbours back to BOJE1.
    EXPECT_EQ(loaded(), (std::vector<std::string>{"BOJE2_05", "BOJE1_04", "BOJE1_06"}));
    hover(6);  // straight onto the next button: orange goes back through purple's handler
    EXPECT_EQ(loaded(), (std::vector<std::string>{"BOJE2_06", "BOJE1_05", "BOJE1_07"}));
    EXPECT_TRUE(shows(5, "BOJE1_05"));
    EXPECT_TRUE(shows(6, "BOJE2_06"));
    hover(1);
    hover(12);
    // The end buttons have only one neighbour each: button 1 puts back 2, and button 12 puts back
    // 11.
    EXPECT_EQ(loaded(), (std::vector<std::string>{"BOJE2_01", "BOJE1_02", "BOJE2_12", "BOJE1_11"}));
}

TEST_F(Palette, TheSelectedButtonKeepsItsLookUnderThePointer) {
    click(3);
    // This call throws away the twelve loads made by the click.
    loaded();
    hover(3);
    hover(4);
    // The selected button 3 keeps BOJE3, both when it is hovered and when button 4's hover puts it
    // back.
    EXPECT_EQ(loaded(), (std::vector<std::string>{"BOJE3_03", "BOJE1_02", "BOJE1_04", "BOJE2_04",
                                                  "BOJE3_03", "BOJE1_05"}));
    // Before any click no flag is set, although red is the paint colour.
    state().PaletteSelected.fill(0);
    hover(1);
    EXPECT_EQ(loaded().front(), "BOJE2_01");
}

TEST_F(Palette, AButtonMovedFromItsPlaceShowsNoHover) {
    // With the button moved to (261, 600), a pointer over its new place loads nothing.
    button(4).move(261, 600);
    moveTo(270, 610);
    EXPECT_TRUE(loaded().empty());
}

TEST_F(Palette, AMissingPictureStopsTheReloadButNotTheNewColour) {
    // Removing the fifth BOJE1 picture stops the reload at that file: five loads are logged, while
    // the colour and the selection flag are already set.
    fs::remove(book.file("PICTURE/BOJE1_05.JPG"));
    click(9);
    EXPECT_EQ(state().CurrentColor, rgb(204, 103, 51));
    EXPECT_EQ(state().PaletteSelected[8], 1);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"BOJE1_01", "BOJE1_02", "BOJE1_03", "BOJE1_04",
                                                  "BOJE1_05"}));
    EXPECT_FALSE(shows(9, "BOJE3_09"));  // the buttons after the missing file keep their look
}

}  // namespace
}  // namespace cb
