// The keyboard shortcuts, the exit dialog and the information panel.
#include "panels/panels.h"
#include "platform/errors.h"
#include "running_book.h"

namespace cb {
namespace {

using Files = std::vector<std::string>;

class Panels : public RunningBook {
  protected:
    // The exit dialog counts as shown only when its panel and both of its buttons are visible, so
    // a dialog with a button missing fails the check.
    bool exitDialogShown() {
        return form().Izlaz.Visible() && form().Da.Visible() && form().Ne.Visible();
    }
    // The information panel needs all four of its boxes visible, with both links and the close
    // button.
    bool infoPanelShown() {
        return form().Registered.Visible() && form().visit_site.Visible() &&
               form().Firma.Visible() && form().Zatvori.Visible();
    }
    // Frozen means both together: the canvas disabled and the paper button hidden. Either one
    // alone does not count.
    bool mainFrozen() { return !form().Slika.Enabled() && !form().Papir.Visible(); }
    // Hides the boxes of both panels directly, without running No or Close. It touches only
    // visibility, so the canvas stays as the last shortcut left it.
    void closeAll() {
        for (PictureBox* b : {&form().Izlaz, &form().Da, &form().Ne, &form().Registered,
                              &form().visit_site, &form().Firma, &form().Zatvori})
            b->setVisible(false);
    }
};

TEST_F(Panels, EveryReceiverRunsEachShortcutOnceOnBothScreens) {
    std::vector<PictureBox*> receivers = {nullptr};  // the window itself
    for (PictureBox* b : {&form().Slika, &form().MoreImages, &form().MuteWave, &form().MusicOn,
                          &form().Rubber, &form().Papir, &form().kapljica, &form().olovka})
        receivers.push_back(b);
    for (PictureBox* b : form().palette) receivers.push_back(b);
    // 21 receivers: the window, the eight named main-screen controls and the twelve palette boxes.
    ASSERT_EQ(receivers.size(), 21u);
    for (int screen : {0, 1}) {
        // MoreImages is clicked once before the second pass and never clicked back, so every
        // receiver of that pass is tried with the gallery showing.
        if (screen == 1) click(form().MoreImages);
        for (PictureBox* r : receivers) {
            // On the gallery the main-screen controls are hidden; a key reaching one of them
            // (it kept the focus) still runs the shortcut.
            window().setFocus(r);
            key('X');
            EXPECT_TRUE(exitDialogShown()) << (r ? r->name() : "window");
            closeAll();
            window().setFocus(r);
            key('R');
            EXPECT_TRUE(infoPanelShown()) << (r ? r->name() : "window");
            closeAll();
            // The print count is read again for each receiver because prints pile up. Exactly one
            // more print proves the shortcut ran once, not twice or never.
            const size_t printed = platform.printed.size();
            window().setFocus(r);
            key('P');
            EXPECT_EQ(platform.printed.size(), printed + 1) << (r ? r->name() : "window");
        }
    }
}

// Only Ctrl alone on a fresh press runs a shortcut. No modifier, Shift, Ctrl+Shift, Ctrl+Alt and
// repeated Ctrl presses must all do nothing.
TEST_F(Panels, OtherMasksRepeatsAndOtherReceiversDoNothing) {
    for (int mask : {0, kShiftMask, kCtrlMask | kShiftMask, kCtrlMask | kAltMask})
        for (int k : {'P', 'X', 'R'}) window().keyPressed(k, mask, false);
    for (int k : {'P', 'X', 'R'}) key(k, kCtrlMask, /*repeat=*/true);
    click(form().MoreImages);
    // Gallery boxes, Back, the panel boxes and PrintPict are each given the focus in turn, and
    // none of them passes the keys on to the shortcuts.
    for (PictureBox* r : {form().Galerija[4], &form().Back, &form().Izlaz, &form().Registered,
                          &form().Da, &form().PrintPict}) {
        window().setFocus(r);
        for (int k : {'P', 'X', 'R'}) key(k);
    }
    EXPECT_FALSE(form().Izlaz.Visible());
    EXPECT_FALSE(form().Registered.Visible());
    EXPECT_TRUE(platform.printed.empty());
    // Nothing was saved either, so none of these keys printed by another route.
    EXPECT_TRUE(platform.entries("save ").empty());
}

TEST_F(Panels, OneNoClosesADialogOpenedTwiceAndEitherPanelUnfreezes) {
    key('X');
    // The dialog is opened a second time while already open, and a single No below must still
    // close it.
    key('X');
    EXPECT_TRUE(exitDialogShown());
    EXPECT_TRUE(mainFrozen());
    click(form().Ne);
    EXPECT_FALSE(form().Izlaz.Visible());
    EXPECT_FALSE(mainFrozen());
    // The paper button, hidden while frozen, comes back.
    EXPECT_TRUE(form().Papir.Visible());

    // With no box focused, the keys go to the window itself.
    window().setFocus(nullptr);
    key('R');
    key('X');
    // Both panels can be open at the same time.
    EXPECT_TRUE(infoPanelShown() && exitDialogShown());
    click(form().Ne);  // the info panel is still shown, the screen is live again
    EXPECT_TRUE(infoPanelShown());
    // Closing one panel unfreezes the screen even though the other is still up.
    EXPECT_FALSE(mainFrozen());
    click(form().Zatvori);
    EXPECT_FALSE(form().Registered.Visible());
}

TEST_F(Panels, ButtonsLightUnderThePointerAndRestOverTheirPanel) {
    key('X');
    // Called only to clear the log, so that the loads compared below are those made by the
    // hovering.
    loads();
    moveOver(form().Da);
    moveOver(form().Izlaz);  // on the way from Yes to No
    moveOver(form().Ne);
    // Traced: over Da, YES2 lights Yes. Over the panel, both buttons go back to rest, YES1 then
    // NO1. Over Ne, NO2 lights No.
    EXPECT_EQ(loads(), (Files{"YES2.JPG", "YES1.JPG", "NO1.JPG", "NO2.JPG"}));
    click(form().Ne);
    key('X');  // the pictures are not reset on opening
    EXPECT_TRUE(shows(form().Ne, "NO2.JPG"));
    click(form().Ne);

    key('R');
    loads();
    moveOver(form().Zatvori);
    moveOver(form().Firma);
    moveOver(form().visit_site);
    moveOver(form().Registered);
    // Moving from button to button lights each one in turn (CLOSE2, CTRLRFRM2, VISIT2) without
    // resting the last. All three rest only once the pointer reaches the panel.
    EXPECT_EQ(loads(), (Files{"CLOSE2.JPG", "CTRLRFRM2.JPG", "VISIT2.JPG", "CLOSE1.JPG",
                              "CTRLRFRM1.JPG", "VISIT1.JPG"}));
}

TEST_F(Panels, ALinkMinimisesTheWindowThenOpensTheParentsPage) {
    key('R');
    // Clears the log so that it holds only what the two link clicks do.
    platform.clearLog();
    click(form().visit_site);
    click(form().Firma);
    // On Windows the folder starts with its drive: "file:///C:/...".
    std::string parent = book.dir().parent_path().generic_string();
    // A POSIX path already starts with '/'. Only a drive-letter path gets one added, which gives
    // the three slashes after "file:".
    if (parent.front() != '/') parent.insert(0, "/");
    // The space in the book folder's name is written as %20 in the expected URL.
    const std::string dir = "file://" + parent + "/my%20book/PARENTS/";
    EXPECT_EQ(platform.log,
              (std::vector<std::string>{"minimize window", "open " + dir + "index.html",
                                        "minimize window", "open " + dir + "maker.html"}));
    EXPECT_TRUE(infoPanelShown());  // the panel stays open for the parent's return
}

TEST_F(Panels, YesEndsTheProgramWhateverFailsOnTheWay) {
    click(form().MusicOn);
    // Music is switched on first, so quitting has music to stop.
    platform.musicAvailable = false;  // the music cannot be stopped
    platform.restoreFails = true;     // nor the display mode restored
    key('X');
    // Cleared after opening the dialog, so the log holds only what Yes does.
    platform.clearLog();
    // Yes ends the program by throwing ProgramEnd rather than returning.
    EXPECT_THROW(click(form().Da), ProgramEnd);
    // Each step is still tried in this order even though the first two fail, and exit comes last.
    EXPECT_EQ(platform.log, (std::vector<std::string>{"music stop", "restore display mode",
                                                      "remove filter 1", "exit"}));
}

}  // namespace
}  // namespace cb
