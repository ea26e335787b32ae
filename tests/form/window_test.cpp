// The window's layout and the routing of input to its boxes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/memory/memory_platform.h"
#include "screen/form.h"

namespace cb {
namespace {

// A bare Form over the memory platform, never started, so each test can put recorders in place of
// box handlers.
class WindowTest : public testing::Test {
  protected:
    MemoryPlatform platform;
    Form form{platform};
    Window& window = form.window;
    // Log lines written by the recording handlers, in the order the events arrived.
    std::vector<std::string> events;

    // Replaces four handlers of the box with recorders. Each one copies the box name into its
    // lambda and logs the event with box-relative coordinates and the button.
    void record(PictureBox& box) {
        box.MouseDown = [&, name = box.name()](const MouseArgs& a) {
            events.push_back(name + " down " + std::to_string(int(a.x)) + "," +
                             std::to_string(int(a.y)) + " b" + std::to_string(a.button));
        };
        box.MouseMove = [&, name = box.name()](const MouseArgs& a) {
            events.push_back(name + " move " + std::to_string(int(a.x)) + "," +
                             std::to_string(int(a.y)) + " b" + std::to_string(a.button));
        };
        box.Click = [&, name = box.name()] { events.push_back(name + " click"); };
        box.KeyDown = [&, name = box.name()](int key, int modifiers) {
            events.push_back(name + " key " + std::to_string(key) + "/" +
                             std::to_string(modifiers));
        };
    }
    // A click: a press with the button held, then a release with no buttons held.
    void press(int x, int y, int button = kLeftButton) {
        window.buttonPressed(x, y, button, button);
        window.buttonReleased(x, y, button, 0);
    }
};

TEST_F(WindowTest, TheLayoutHasEveryControlAtItsPlace) {
    // The form holds 54 boxes in all, shown or hidden.
    EXPECT_EQ(window.boxes().size(), 54u);
    // The canvas covers 30,29 to 779,628, 750 by 600 pixels.
    const Rect canvas = form.Slika.place();
    EXPECT_EQ(canvas.x, 30);
    EXPECT_EQ(canvas.y, 29);
    EXPECT_EQ(canvas.w, 750);
    EXPECT_EQ(canvas.h, 600);
    EXPECT_EQ(form.palette[11]->Left(), 932);
    EXPECT_EQ(form.Galerija[0]->name(), "Galerija1");
    EXPECT_EQ(form.Galerija[24]->Left(), 96);
}

TEST_F(WindowTest, CanvasCornersAndTheFirstPixelPastThem) {
    record(form.Slika);
    std::vector<std::string> background;
    window.MouseMove = [&](const MouseArgs& a) {
        background.push_back(std::to_string(int(a.x)) + "," + std::to_string(int(a.y)));
    };
    press(30, 29);
    press(779, 628);
    // One pixel past the bottom-right corner no box is hit, so the move goes to the window's own
    // MouseMove.
    EXPECT_EQ(window.boxAt(780, 629), nullptr);
    window.pointerMoved(780, 629, 0);
    // The corners map to 0,0 and 749,599 in canvas coordinates. Each press ends in a click because
    // the release lands inside the box.
    EXPECT_EQ(events, (std::vector<std::string>{"Slika down 0,0 b1", "Slika click",
                                                "Slika down 749,599 b1", "Slika click"}));
    EXPECT_EQ(background, std::vector<std::string>{"780,629"});
}

// The built-in cursors belong to the form that decoded them: they go with it, and nothing of
// one form is left behind for the next one made in the same process.
TEST(FormCursors, GoWithTheirForm) {
    MemoryPlatform platform;
    // A weak_ptr watches the cursor image without keeping it alive.
    std::weak_ptr<const Image> drop;
    {
        Form form(platform);
        drop = form.Slika.cursor().image;
        ASSERT_FALSE(drop.expired());
    }
    // The cursor image was freed together with its form.
    EXPECT_TRUE(drop.expired());
    Form second(platform);
    // A second form decodes its own cursor.
    EXPECT_TRUE(second.Slika.cursor().image);
}

TEST_F(WindowTest, TheTopOfTheStackingOrderTakesTheMouse) {
    // Both panels and a Yes button are shown, so their overlap tests the stacking order.
    for (PictureBox* b : {&form.Izlaz, &form.Da, &form.Ne, &form.Registered}) b->setVisible(true);
    EXPECT_EQ(window.boxAt(370, 410), &form.Da);     // over the exit panel
    EXPECT_EQ(window.boxAt(320, 270), &form.Izlaz);  // exit panel over the info panel
    EXPECT_EQ(window.boxAt(200, 200), &form.Slika);
    form.Da.setVisible(false);
    // With Da hidden, the panel under it takes the point.
    EXPECT_EQ(window.boxAt(370, 410), &form.Izlaz);
}

TEST_F(WindowTest, ADisabledBoxPassesTheMouseToTheWindow) {
    record(form.Slika);
    int windowMoves = 0;
    window.MouseMove = [&](const MouseArgs&) { ++windowMoves; };
    // A disabled canvas gets neither down, click nor move; the window receives the move.
    form.Slika.setEnabled(false);
    press(100, 100);
    window.pointerMoved(100, 100, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(windowMoves, 1);
}

TEST_F(WindowTest, APressCapturesTheMouseUntilRelease) {
    record(form.Slika);
    record(form.MoreImages);
    // The press lands on Slika at 70,71 and captures the mouse for it.
    window.buttonPressed(100, 100, kLeftButton, kLeftButton);
    // While captured, moves stay with Slika in its own coordinates, even past its edges. 900,300
    // gives 870,271, and 10,5 gives -20,-24.
    window.pointerMoved(900, 300, kLeftButton);  // over MoreImages, but captured
    window.pointerMoved(10, 5, kLeftButton);
    window.buttonReleased(10, 5, kLeftButton, 0);  // outside: no click
    // After the release, capture ends and the move reaches MoreImages at 68,59.
    window.pointerMoved(900, 300, 0);
    EXPECT_EQ(events,
              (std::vector<std::string>{"Slika down 70,71 b1", "Slika move 870,271 b1",
                                        "Slika move -20,-24 b1", "MoreImages move 68,59 b0"}));
}

TEST_F(WindowTest, KeysGoToTheFocusedBoxAndAPressMovesTheFocus) {
    record(form.Slika);
    record(form.MoreImages);
    std::vector<int> windowKeys;
    window.KeyDown = [&](int key, int) { windowKeys.push_back(key); };
    // Slika holds the focus at first. 'P' is logged as 80, and modifier 2 is kCtrlMask.
    window.keyPressed('P', kCtrlMask, false);
    // A click on MoreImages moves the focus to it.
    press(900, 300);
    window.keyPressed('X', kCtrlMask, false);
    form.MoreImages.setVisible(false);  // a hidden box loses the focus to the window
    // The focus has fallen back to the window, so only the window's KeyDown sees 'R'.
    window.keyPressed('R', kCtrlMask, false);
    EXPECT_EQ(events, (std::vector<std::string>{"Slika key 80/2", "MoreImages down 68,59 b1",
                                                "MoreImages click", "MoreImages key 88/2"}));
    EXPECT_EQ(windowKeys, std::vector<int>{'R'});
}

TEST_F(WindowTest, AFailingHandlerEndsOnlyItself) {
    int after = 0;
    // The throw in MouseDown is contained by the window, and the Click of the same press still
    // runs.
    form.Slika.MouseDown = [](const MouseArgs&) { throw std::runtime_error("no file"); };
    form.Slika.Click = [&] { ++after; };
    press(100, 100);
    EXPECT_EQ(after, 1);
}

TEST_F(WindowTest, TheFrameShowsTheBuiltInPicturesAtTheirBoxes) {
    // Composes every visible box over the background into one frame.
    const Image& frame = window.composeAll();
    auto same = [&](const PictureBox& box, int x, int y) {
        // Where a box higher in the stacking order covers this one, that one shows.
        if (window.boxAt(box.Left() + x, box.Top() + y) != &box) return true;
        // Frame pixels are opaque, so the picture's pixel has its alpha set before comparing.
        return frame.at(box.Left() + x, box.Top() + y) == (box.picture()->at(x, y) | 0xFF000000);
    };
    for (const auto& b : window.boxes()) {
        if (!b->Visible()) continue;
        ASSERT_TRUE(b->picture()) << b->name();
        // Only the area covered by both the box and its picture is sampled: corner, middle and far
        // corner.
        const int w = std::min(b->Width(), b->picture()->width);
        const int h = std::min(b->Height(), b->picture()->height);
        EXPECT_TRUE(same(*b, 0, 0) && same(*b, w / 2, h / 2) && same(*b, w - 1, h - 1))
            << b->name();
    }
    // Between the boxes the window's background shows.
    const Picture& bg = window.background();
    // Two points that no box covers on either screen.
    EXPECT_EQ(frame.at(5, 5), bg->at(5, 5) | 0xFF000000);
    EXPECT_EQ(frame.at(1020, 700), bg->at(1020, 700) | 0xFF000000);
}

TEST_F(WindowTest, OnlyWhatChangedIsPresentedAndIdleDrawsNothing) {
    // The first render presents once; its count is the baseline.
    window.render();
    const int first = platform.presents;
    // A second of idle events with nothing changed presents nothing.
    window.doEvents(1.0);
    EXPECT_EQ(platform.presents, first);  // nothing changed
    form.canvas().at(10, 10) = 0xFFFF0000;
    // A changed canvas pixel must be announced through canvasChanged before the next event pass
    // presents it.
    form.canvasChanged(10, 10);
    window.doEvents(0);
    EXPECT_EQ(platform.presents, first + 1);
    // Canvas 10,10 appears at window 40,39 because the canvas sits at 30,29.
    EXPECT_EQ(platform.frame->at(40, 39), 0xFFFF0000u);
}

TEST_F(WindowTest, TimersTickAtTheirIntervalWhileEnabled) {
    int ticks = 0;
    form.tmrRepeat.Tick = [&] { ++ticks; };
    form.tmrRepeat.setEnabled(true);
    const float t0 = platform.clock;
    // Each long wait ends early at the next tick. Four ticks in two seconds put the interval at
    // half a second.
    for (int i = 0; i < 4; ++i) window.doEvents(10);  // each wait ends at the next tick
    EXPECT_EQ(ticks, 4);
    EXPECT_FLOAT_EQ(platform.clock, t0 + 2.0f);
    form.tmrRepeat.setEnabled(false);
    // A disabled timer does not tick, even over a full interval.
    window.doEvents(2);
    EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace cb
