// The draw pass: marked widgets draw once at idle, in tree order, with what needs drawing;
// one widget's faults stay with it; the window's scale shows in its draw.

#include "CanvasTestFixture.h"

#include "objectmodel/Utils.h"
#include "ui/EventDispatcher.h"
#include "ui/IEvent.h"
#include "ui/IWidgetUtils.h"
#include "user/ModifierKeys.h"

namespace {

using DrawPassTest = CanvasTest;

// The complete draw of canvas A. The update region is left, top, right, bottom, while rectpath is
// x, y, width, height: (10,10,110,60) and "10 10 100 50" are the same box. The frame is stroked
// half a line width inside it, at 10.5 with size 99 by 49, so the 1-point line stays within the
// clip. The three gsaves are matched by three grestores.
const char* const kCanvasADraw =
    "window \"Canvases\" scale 1\n"
    "draw 0x78101 update (10,10,110,60)\n"
    "gsave\n"
    "rectpath 10 10 100 50\n"
    "clip\n"
    "gsave\n"
    "rgb 0.9 0.9 0.9\n"
    "rectpath 10 10 100 50\n"
    "fill\n"
    "rgb 0 0 0\n"
    "linewidth 1\n"
    "rectpath 10.5 10.5 99 49\n"
    "stroke\n"
    "gsave\n"
    "font \"Interface Small\" 10\n"
    "rgb 0 0 0\n"
    "text 14 54 \"Canvas\"\n"
    "grestore\n"
    "icon 0x16401 1 16x16 at 90 14\n"
    "grestore\n"
    "grestore\n";

TEST_F(DrawPassTest, AnOwnerDrawnViewDumpsTheSameDrawEveryTime)
{
    OpenCanvases();
    // Two runs with nothing changed between them: state left over from the first draw would show
    // up as a difference in the second.
    for (int run = 0; run < 2; ++run) {
        Widget(kCanvasAWidget)->Invalidate();
        IdlePump::RunUntilQuiet();
        EXPECT_EQ(LastDraw(), kCanvasADraw) << "run " << run;
    }
    // There is no Invalidate here: disabling the widget must mark it for redraw by itself, and its
    // icon then draws dimmed.
    Widget(kCanvasAWidget)->Disable();
    IdlePump::RunUntilQuiet();
    EXPECT_NE(LastDraw().find("icon 0x16401 1 16x16 at 90 14 dimmed\n"), std::string::npos);
}

TEST_F(DrawPassTest, MarkedWidgetsDrawOnceAtIdleWithTheRegionMarked)
{
    OpenCanvases();
    IControlView* a = Widget(kCanvasAWidget);
    IControlView* b = Widget(kCanvasBWidget);
    // The two rectangles overlap. Their union is drawn as pieces that do not: the whole of the
    // first, then what the second adds, split at y = 40 into (40,30,60,40) beside it and
    // (30,40,60,50) below it. Marking the first again adds nothing.
    const PMRect first(20, 20, 40, 40), second(30, 30, 60, 50);
    a->Invalidate(&first);
    a->Invalidate(&second);
    // No rectangle means the whole box. B is marked between A's marks, yet draws after A because
    // the pass follows the tree.
    b->Invalidate();
    a->Invalidate(&first);
    EXPECT_TRUE(CanvasDraws().empty()) << "nothing draws before idle";
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(CanvasDraws(), (std::vector<std::string>{"0x78101 (20,20,40,40) (40,30,60,40) (30,40,60,50) depth 0",
                                                       "0x78102 (10,70,110,120) depth 0"}))
        << "once each, in tree order";

    // Draws without waiting for idle: the two draws from before plus this one make three.
    EXPECT_TRUE(b->ForceRedraw(nullptr, kTrue));
    EXPECT_EQ(CanvasDraws().size(), 3u) << "drawn at once";

    CanvasDraws().clear();
    b->Hide();
    b->Invalidate();
    IdlePump::RunUntilQuiet();
    EXPECT_TRUE(CanvasDraws().empty()) << "a hidden widget draws nothing";
    // The return value tells whether anything was drawn, so a hidden widget answers false and the
    // last draw gives the reason.
    EXPECT_FALSE(b->ForceRedraw(nullptr, kTrue)) << "and says so when asked to draw now";
    EXPECT_TRUE(CanvasDraws().empty());
    EXPECT_EQ(LastDraw(), "not drawn 0x78102: it does not show\n");
}

// As the host does, an event's handlers draw nothing themselves: what they asked to redraw now
// is drawn once when the event is done, its invalidations with it; other marks wait for idle. A
// tracking loop's poll of the mouse shows what was asked so far.
TEST_F(DrawPassTest, RedrawsAskedForNowWhileAnEventIsHandledDrawOnceAsItEnds)
{
    OpenCanvases();
    IControlView* canvas = Widget(kRedrawingCanvasWidget);
    ASSERT_TRUE(canvas);
    canvas->Invalidate();
    // Sends one button press with the given keys to the canvas. Its handler logs "pressed" and
    // "handled" around its work, so the place of a draw among these lines shows when it happened.
    const auto press = [canvas](uint32 keys) {
        HostEvent event = HostEvent::Mouse(IEvent::kLButtonDn, canvas->ViewToGlobal(PMPoint(10, 10)), keys, 1);
        EventDispatcher::Dispatch(&event);
    };
    // Its name, then the pieces of its box it was asked to draw.
    const auto drawsOfCanvas = [] {
        // Keeps what stands before the first space. Lines without one, such as "pressed", come
        // through whole, because substr up to npos takes everything.
        std::vector<std::string> draws;
        for (const std::string& draw : CanvasDraws()) draws.push_back(draw.substr(0, draw.find(' ')));
        return draws;
    };
    press(0);
    // The draw comes after "handled" and once: the redraw waited for the handler to finish.
    EXPECT_EQ(drawsOfCanvas(), (std::vector<std::string>{"pressed", "handled", "0x78107"}));
    EXPECT_NE(LastDraw().find("draw 0x78107 "), std::string::npos);
    EXPECT_EQ(LastDraw().find("draw 0x78102 "), std::string::npos) << "B's mark waits for idle";
    CanvasDraws().clear();
    // B alone is left for idle. A second 0x78107 here would mean that the canvas's mark had
    // outlived its own draw.
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(CanvasDraws(), (std::vector<std::string>{"0x78102 (10,70,110,120) depth 0"}))
        << "the canvas's own invalidation went with its draw";

    CanvasDraws().clear();
    // With shift held the canvas draws once between "pressed" and "handled", at the handler's poll
    // of the mouse, and once more as the event ends.
    press(ModifierKeys::kShift);
    EXPECT_EQ(drawsOfCanvas(), (std::vector<std::string>{"pressed", "0x78107", "handled", "0x78107"}));

    CanvasDraws().clear();
    EXPECT_TRUE(canvas->ForceRedraw(nullptr, kTrue));
    EXPECT_EQ(CanvasDraws().size(), 1u) << "outside an event a redraw now draws at once";
}

TEST_F(DrawPassTest, AWidgetThatThrowsOrLeavesSavesOpenSpoilsNoOther)
{
    OpenCanvases();
    // One canvas throws in the middle of its draw, the next leaves its graphics state saved, and
    // the drop target after them behaves. The order matters: each fault has a later widget that it
    // could spoil.
    CanvasBehaviours()[kCanvasAWidget] = CanvasBehaviour::kThrow;
    CanvasBehaviours()[kCanvasBWidget] = CanvasBehaviour::kLeaveSaved;
    for (WidgetID id : {kCanvasAWidget, kCanvasBWidget, kDropTargetWidget}) Widget(id)->Invalidate();
    IdlePump::RunUntilQuiet();

    // All three are reached with their full boxes: the exception does not end the pass.
    EXPECT_EQ(CanvasDraws(),
              (std::vector<std::string>{"0x78101 (10,10,110,60) depth 0", "0x78102 (10,70,110,120) depth 0",
                                        "0x78104 (120,70,220,120) depth 0"}));
    const std::string drawn = LastDraw();
    // Both the exception and the save it left open are reported against A, before B's draw begins.
    EXPECT_NE(drawn.find("gsave\ngrestore\nfault 0x78101: the draw threw: the canvas broke\n"
                         "fault 0x78101: 1 gsave(s) left open\ndraw 0x78102"),
              std::string::npos)
        << drawn;
    // B's open saves are closed before the next widget starts; otherwise its translate by 500
    // would carry over and move the drop target's drawing.
    EXPECT_NE(drawn.find("gsave\ngsave\ntranslate 500 500\ngrestore\nfault 0x78102: 2 gsave(s) left open\n"
                         "draw 0x78104"),
              std::string::npos)
        << drawn;
    EXPECT_EQ(drawn.find("error"), std::string::npos) << "the next widget's restores find its own saves";
}

TEST_F(DrawPassTest, AWindowsDisplayScaleReachesItsWidgetsAndItsDraw)
{
    OpenCanvases();
    Window()->SetDisplayScale(2);
    Widget(kCanvasAWidget)->Invalidate();
    IdlePump::RunUntilQuiet();
    // The scale is in the window line, the first of the draw, hence the prefix test.
    EXPECT_EQ(LastDraw().rfind("window \"Canvases\" scale 2\ndraw 0x78101 ", 0), 0u) << LastDraw();
    Utils<IWidgetUtils> widgets;
    ASSERT_TRUE(widgets);
    // A widget has no scale of its own here: it answers with its window's, and a null view gets
    // the plain scale of 1.
    EXPECT_EQ(widgets->GetDisplayScale(Widget(kCanvasAWidget)), PMReal(2));
    EXPECT_EQ(widgets->GetDisplayScale(nullptr), PMReal(1));
}

}  // namespace
