// Start-up, the asset check and shutdown, run on the in-memory platform over a real copy
// of the book.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "book_copy.h"
#include "platform/errors.h"
#include "platform/memory/memory_platform.h"
#include "platform/paths.h"
#include "shell/asset_check.h"
#include "shell/program.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace cb {
namespace {

// Unlike the running book, the constructor only points the platform at the copy and does not
// start. Each test can therefore damage the copy or set platform failures first.
class Startup : public testing::Test {
  protected:
    Startup() { platform.directory = book.dir().string(); }

    // Runs the start-up sequence; returns false when the program ended inside it.
    bool start() {
        // Only ProgramEnd is caught; any other exception escapes and fails the test.
        try {
            app.start();
            return true;
        } catch (const ProgramEnd&) {
            return false;
        }
    }
    // The program logs its folder in upper case, so expected paths are built the same way.
    std::string upperDir() const { return upperCase(book.dir().string()); }
    // One "measure " log entry is written per asset file the check measured.
    size_t measured() const { return platform.entries("measure ").size(); }

    cbtest::BookCopy book;
    MemoryPlatform platform;
    ColouringBook app{platform};
    // A reference into the program, so reads after start see the state it left.
    const ProgramState& state = app.form.state;
};

TEST_F(Startup, RunsEveryStepInOrderAndLeavesTheInitialState) {
    const float t0 = platform.clock;
    ASSERT_TRUE(start());

    const std::vector<std::string> expected = {
        "install filter", "chdir " + upperDir(), "hide window",
        "start " + upperDir() + "\\COLORS.EXE", "show window"};
    std::vector<std::string> firstSteps;
    // Measure entries are skipped because the check runs between these steps. The first five other
    // entries must be the steps, in order. rfind at position 0 is a prefix test.
    for (const std::string& line : platform.log)
        if (line.rfind("measure", 0) != 0 && firstSteps.size() < expected.size())
            firstSteps.push_back(line);
    EXPECT_EQ(firstSteps, expected);
    // All 147 files of the asset check were measured.
    EXPECT_EQ(measured(), 147u);
    EXPECT_EQ(platform.entries("display mode"),
              std::vector<std::string>{"display mode 1024x768x32"});

    // Three seconds with the window hidden, then three more at full screen.
    EXPECT_GE(platform.timeOf("show window") - platform.timeOf("start "), 3.0f);
    // Both waits together take at least six seconds of the platform clock.
    EXPECT_GE(platform.clock - t0, 6.0f);
    EXPECT_GE(platform.clock - platform.timeOf("display mode"), 3.0f);

    EXPECT_TRUE(platform.windowVisible);
    EXPECT_TRUE(platform.fullScreen);
    EXPECT_NE(platform.filter, nullptr);
    // The hook holds 1 once the filter is installed. It matches the "remove filter 1" seen at
    // shutdown.
    EXPECT_EQ(state.KeyboardHook, 1u);
    EXPECT_EQ(state.CurrentColor, rgb(255, 0, 0));
    EXPECT_EQ(state.FillMode, True);
    EXPECT_EQ(state.MusicOff, 1);
    EXPECT_EQ(state.MusicPlaying, 0);
    EXPECT_EQ(state.SoundFlag, 1);
    EXPECT_EQ(state.SoundEnabled, 1);
    EXPECT_EQ(state.ActiveScreen, 0);
    EXPECT_EQ(state.CurrentPicture, 1);
    // All twelve palette flags start at zero: no palette box is selected.
    EXPECT_EQ(state.PaletteSelected, (std::array<int16_t, 12>{}));
    // AppDir keeps the folder as given with a trailing backslash. AssetRoot is the same folder
    // upper-cased, without it.
    EXPECT_EQ(state.AppDir, book.dir().string() + "\\");
    EXPECT_EQ(state.AssetRoot, upperDir());
}

TEST_F(Startup, AtStartOnlyTheMainScreenIsShownAndTheCanvasHasFocus) {
    ASSERT_TRUE(start());
    std::vector<std::string> shown;
    for (const auto& b : app.form.window.boxes())
        if (b->Visible()) shown.push_back(b->name());
    EXPECT_EQ(shown.size(), 20u);
    for (const char* name : {"Slika", "MoreImages", "Rubber", "Papir", "MuteWave", "MusicOn",
                             "olovka", "kapljica", "PaletaCrvena", "PaletaPink"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name;
    EXPECT_EQ(app.form.window.focus(), &app.form.Slika);
}

TEST_F(Startup, AMissingIntroStopsTheSequenceButTheWindowIsShown) {
    fs::remove(book.file("COLORS.EXE"));
    ASSERT_TRUE(start());
    // Nothing was measured, so the asset check comes after the intro, and a missing intro skips
    // it.
    EXPECT_EQ(measured(), 0u);
    EXPECT_TRUE(platform.entries("display mode").empty());
    // Colour, sound and picture are set later in the sequence, so they keep their zero values.
    EXPECT_EQ(state.CurrentColor, 0u);
    EXPECT_EQ(state.SoundEnabled, 0);
    EXPECT_EQ(state.CurrentPicture, 0);
    // The existing comment holds: FillMode is already True.
    EXPECT_EQ(state.FillMode, True);  // set before the intro was started
    EXPECT_TRUE(platform.windowVisible);
}

TEST_F(Startup, ARefusedDisplayModeEndsTheSequenceWithoutTheSecondWait) {
    platform.displayRefuses = true;
    ASSERT_TRUE(start());
    // The check and the colour setup ran before the display mode was asked for.
    EXPECT_EQ(measured(), 147u);
    EXPECT_EQ(state.CurrentColor, rgb(255, 0, 0));
    EXPECT_FALSE(platform.fullScreen);
    // Under half a second passed after the refused mode, so the second three-second wait was
    // skipped.
    EXPECT_LT(platform.clock - platform.timeOf("display mode"), 0.5f);
}

TEST_F(Startup, AFailedFilterIsNotAnError) {
    platform.filterInstalls = false;
    ASSERT_TRUE(start());
    // A failed install leaves the hook at 0.
    EXPECT_EQ(state.KeyboardHook, 0u);
    EXPECT_TRUE(platform.fullScreen);
    QuitProgram(app.form);
    // With the hook at 0, quitting does not try to remove a filter.
    EXPECT_TRUE(platform.entries("remove filter").empty());
}

TEST_F(Startup, BothWaitsHandleEvents) {
    std::vector<float> pressed;
    // The canvas sits at 30,29, so a window press at 100,100 reaches it as 70,71.
    app.form.Slika.MouseDown = [&](const MouseArgs& a) {
        pressed.push_back(platform.clock);
        EXPECT_EQ(a.x, 70.0f);
        EXPECT_EQ(a.y, 71.0f);
    };
    const float t0 = platform.clock;
    // One press falls in the hidden wait, at one second. The other falls in the full-screen wait,
    // at four and a half.
    for (double at : {1.0, 4.5})
        platform.at(t0 + at, [](InputSink& s) {
            s.buttonPressed(100, 100, kLeftButton, kLeftButton);
            s.buttonReleased(100, 100, kLeftButton, 0);
        });
    ASSERT_TRUE(start());
    ASSERT_EQ(pressed.size(), 2u);
    // The first press was handled before the window was shown.
    EXPECT_LT(pressed[0], platform.timeOf("show window"));
    // The second press was handled after the display mode was set.
    EXPECT_GT(pressed[1], platform.timeOf("display mode"));
}

TEST_F(Startup, TheWaitEndsAcrossMidnight) {
    // 86399 seconds is one second short of a day. Half a second later the scheduled event sets the
    // clock back to 0.5.
    platform.clock = 86399.0f;
    platform.at(86399.5, [&](InputSink&) { platform.clock = 0.5f; });  // the clock wraps
    WaitSeconds(app.form);
    // The wait ends on the wrapped clock, between 2 and 3, instead of waiting for the clock to
    // climb past the old start time.
    EXPECT_GE(platform.clock, 2.0f);
    EXPECT_LT(platform.clock, 3.0f);
}

// The asset check's cases: each damages the copy, then starts.
TEST_F(Startup, AByteAddedToTheLastCheckedFileEndsTheProgramAfterMeasuringAll) {
    // Appending a byte changes the size of the last file on the list, so every file is measured
    // before the mismatch ends the program.
    std::ofstream(book.file("PICTURE/ZVUCNIK2.JPG"), std::ios::app) << 'x';
    EXPECT_FALSE(start());
    EXPECT_EQ(measured(), 147u);
    EXPECT_EQ(platform.log.back(), "exit");
    // The keyboard filter is removed just before exit.
    EXPECT_EQ(platform.log[platform.log.size() - 2], "remove filter 1");
    // Start-up ended before the display mode and the colour were set.
    EXPECT_TRUE(platform.entries("display mode").empty());
    EXPECT_EQ(state.CurrentColor, 0u);
}

TEST_F(Startup, AMissingFirstFileEndsTheProgramBeforeMeasuringAnyOther) {
    fs::remove(book.file("PICTURE/01.GIF"));
    EXPECT_FALSE(start());
    // The first file on the list is missing, so the check stops after a single measurement.
    EXPECT_EQ(measured(), 1u);
    EXPECT_EQ(platform.log.back(), "exit");
}

TEST_F(Startup, LowerCaseNamesAndMissingSoundsDoNotStopStartUp) {
    // A lower-case folder and file name still pass the check.
    fs::rename(book.file("PICTURE"), book.file("picture"));
    fs::rename(book.file("picture/GLAVNA.JPG"), book.file("picture/glavna.jpg"));
    // Sounds and music are removed entirely, and the check still measures its 147 files.
    fs::remove_all(book.file("SOUND"));
    fs::remove_all(book.file("MUSIC"));
    ASSERT_TRUE(start());
    EXPECT_EQ(measured(), 147u);
    EXPECT_TRUE(platform.fullScreen);
}

TEST_F(Startup, AFolderAtTheRootKeepsItsSeparator) {
    // At the filesystem root no intro exists, so start ends early. Its result is ignored here.
    platform.directory = "/";
    start();  // no book there: the intro is missing and the sequence stops
    // The root keeps its single separator: no second slash is added.
    EXPECT_EQ(state.AppDir, "/");
    EXPECT_EQ(state.AssetRoot, "/");
}

TEST_F(Startup, TerminationRestoresTheDesktopAndEnds) {
    ASSERT_TRUE(start());
    platform.clearLog();
    // A termination request throws ProgramEnd out of the window.
    EXPECT_THROW(app.form.window.terminateRequested(), ProgramEnd);
    // The filter goes twice: once as the window unloads, once more on the way out (which
    // changes nothing then).
    EXPECT_EQ(platform.log, (std::vector<std::string>{"restore display mode", "remove filter 1",
                                                      "hide window", "remove filter 1", "exit"}));
    EXPECT_FALSE(platform.fullScreen);
}

TEST_F(Startup, AFailedRestoreStillEndsOnTermination) {
    ASSERT_TRUE(start());
    // Restoring the display mode will fail from here on.
    platform.restoreFails = true;
    platform.clearLog();
    EXPECT_THROW(app.form.window.terminateRequested(), ProgramEnd);
    // The window was not unloaded, but the keyboard is released all the same.
    EXPECT_EQ(platform.log,
              (std::vector<std::string>{"restore display mode", "remove filter 1", "exit"}));
}

// Spot checks of positions in the check list, the first and last included.
TEST(AssetCheckList, HasTheCheckOrder) {
    EXPECT_EQ(AssetCheckList.front().path, "\\PICTURE\\01.GIF");
    EXPECT_EQ(AssetCheckList[25].path, "\\PICTURE\\GALERIJA1BELE_01.JPG");
    EXPECT_EQ(AssetCheckList[74].path, "\\PICTURE\\GALERIJA1ZUTE_81.JPG");
    EXPECT_EQ(AssetCheckList[77].path, "\\PICTURE\\GLAVNA.JPG");
    EXPECT_EQ(AssetCheckList[129].path, "\\PICTURE\\00.GIF");
    EXPECT_EQ(AssetCheckList.back().path, "\\PICTURE\\ZVUCNIK2.JPG");
}

}  // namespace
}  // namespace cb
