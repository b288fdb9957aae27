// Adornments in the layout draw pass: page-item adornments at their stages and priorities,
// global text adornments over each composed line, and the adornment under a point.

#include "AdornmentTestPlugIn.h"
#include "DrawingTest.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "drawing/LayoutDrawing.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IObjectStyle.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "layout/ISwatchList.h"
#include "layout/PageItemAdornmentUtils.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformUtils.h"
#include "objectmodel/IClassIDData.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

namespace {

// Each test builds fDocument before it uses Spread() or Layer(), which read it without a check.
// Adornments are attached by command, as in the program, and then leave two traces to compare: the
// call log of the test plug-in and the paints the port recorded.
class AdornmentDrawingTest : public DrawingTest {
protected:
    // The call log is one static list for the whole process, so entries of an earlier test would
    // still be in it.
    void SetUp() override
    {
        DrawingTest::SetUp();
        AdornmentCalls().clear();
    }
    UIDRef Spread() const
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        return UIDRef(fDocument.GetDataBase(), spreads->GetNthSpreadUID(0));
    }
    // New frames go under the page's parent in the hierarchy, not under the page itself.
    UIDRef Layer() const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    }
    // The asserts need a function that returns nothing, and a failed one leaves this helper, not
    // the test that called it.
    static void Adorn(const UIDRef& item, ClassID adornment)
    {
        // The command carries two inputs: the item list says what to adorn, the class ID which
        // adornment to attach. Both must be in place before it is processed.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddPageItemAdornmentCmdBoss, UIDList(item)));
        ASSERT_TRUE(command);
        InterfacePtr<IClassIDData> data(command, IID_ICLASSIDDATA);
        data->Set(adornment);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // Takes what a Create...Cmd call returned directly, so a command that could not be made fails
    // here instead of being processed as null.
    static void Process(ICommand* made)
    {
        InterfacePtr<ICommand> command(made);
        ASSERT_TRUE(command);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // The paints as "operation" or "text:what was shown", in order.
    std::vector<std::string> PaintOrder() const
    {
        std::vector<std::string> order;
        // The page-item adornments show their own name and stage as text, so keeping the string
        // tells whose paint it is and at which stage. Other paints are told apart by operation
        // alone.
        for (const IDisplayList::Paint& paint : List()->GetPaints())
            order.push_back(paint.fOperation == "text" ? "text:" + paint.fText : paint.fOperation);
        return order;
    }

    // Empty until the test assigns the built document.
    UIDRef fDocument;
};

TEST_F(AdornmentDrawingTest, PageItemAdornmentsDrawAtTheirStagesByPriorityInTheItemsInnerSpace)
{
    fDocument = DocumentBuilder().Pages(1).Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    InterfacePtr<ICommand> red(
        SwatchUtils::CreateNewSwatchCmd(fDocument.GetDataBase(), PMString("Red"), {ISwatch::kRGB, {255, 0, 0}}));
    ASSERT_EQ(CmdUtils::ProcessCommand(red), kSuccess);
    // 100 wide and 50 high, with its bottom-left corner at 36, 86. The label's expected path
    // further down follows from that corner.
    const UIDRef box = FrameUtils::CreateSpline(Layer(), PMRect(36, 36, 136, 86));
    // The fill and the stroke are there as landmarks: the adornments' stages show as places
    // before, between and after these two paints.
    Process(ObjectStyleUtils::CreateSetFillSwatchCmd(UIDList(box), red->GetItemList()->GetRef(0).GetUID()));
    Process(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(UIDList(box), 2));
    // Listed out of draw order: the stages and then the priorities decide.
    Adorn(box, kOverAdornmentBoss);
    Adorn(box, kLabelAdornmentBoss);
    // Attaching the first two has already logged invalidations. Clearing here leaves those caused
    // by the third, which reach the two attached before it as well.
    AdornmentCalls().clear();
    Adorn(box, kBehindAdornmentBoss);
    // Stages come first, in rising order: 0x2, 0x20, 0x100. "over" asks for two stages and so
    // appears twice. At 0x100 it shares the stage with "label", which goes first because its
    // priority is 0 against 1.
    EXPECT_EQ(AdornmentCalls(), (std::vector<std::string>{"invalidate behind 0x2", "invalidate over 0x20",
                                                          "invalidate label 0x100", "invalidate over 0x100"}))
        << "each adornment of the item, at each of its stages, hears its look is to be drawn again";
    // Emptied again so that the first entry checked at the end comes from drawing, not from
    // attaching.
    AdornmentCalls().clear();

    LayoutDrawing::DrawSession session;
    LayoutDrawing::DrawSpread(Spread(), fPort, session);
    // The label gives two paints, its box ("fillrect") and then its text. That puts the box at
    // index 4 and its text at index 5, which the checks below rely on.
    EXPECT_EQ(PaintOrder(), (std::vector<std::string>{"text:behind 0x2", "fill", "text:over 0x20", "stroke", "fillrect",
                                                      "text:label 0x100", "text:over 0x100"}))
        << List()->Dump();

    // The label hangs below the frame's bottom-left corner, drawn in the mode it switched to
    // and switched back from.
    const IDisplayList::Paint& label = List()->GetPaints()[4];
    // The box is 30 x 8 from the corner 36, 86: 36 + 30 = 66 and 86 + 8 = 94.
    EXPECT_EQ(label.fPath, (std::vector<std::string>{"M 36 86", "L 66 86", "L 66 94", "L 36 94", "Z"}));
    EXPECT_EQ(label.fDrawingMode, 3);
    // The label's text follows its box within the same draw call, so mode 0 here shows that the
    // second exchange put the old mode back.
    EXPECT_EQ(List()->GetPaints()[5].fDrawingMode, 0);
    // Each save made during the pass was matched by a restore, so nothing of it carries over to
    // later drawing.
    EXPECT_EQ(List()->GetSaveDepth(), 0);
    EXPECT_EQ(AdornmentCalls()[0], "behind 0x2 0x800") << "on screen unless told otherwise";
}

// Screen pictures and PDF pages each tell the adornments what they draw for; printed pages
// hold only adornments that print.
TEST_F(AdornmentDrawingTest, TheDrawFlagsSayWhetherThePassIsForScreenOrPrint)
{
    fDocument = DocumentBuilder().Pages(1).Build();
    const UIDRef item = FrameUtils::CreateSpline(Layer(), PMRect(36, 36, 136, 86));
    // Attached in the opposite order to the one they draw in; the log below has "behind" first
    // because of its stage.
    Adorn(item, kLabelAdornmentBoss);
    Adorn(item, kBehindAdornmentBoss);
    AdornmentCalls().clear();

    LayoutDrawing::DrawSession session;
    LayoutDrawing::DrawSpread(Spread(), fPort, session);
    std::string error;
    // The same session serves the screen pass and the PDF, and the log is not cleared between
    // them, so one list holds both passes in order.
    ASSERT_TRUE(LayoutDrawing::WritePDF(fDocument, LayoutDrawing::GetAllPages(fDocument), false, fSandbox / "out.pdf",
                                        session, error))
        << error;
    // Two entries from the screen pass (0x800), then one from the PDF (0x200). "behind" is missing
    // from the second because its WillPrint answers false.
    EXPECT_EQ(AdornmentCalls(),
              (std::vector<std::string>{"behind 0x2 0x800", "label 0x100 0x800", "label 0x100 0x200"}));
    // Writing the PDF draws with other flags. If they stayed in the session, the next screen pass
    // through it would tell adornments it was printing.
    EXPECT_EQ(session.GetDrawFlags(), kDrawScreenExtras) << "the session is left as it was";
}

// The layout leaves a hidden item out, with its adornments but for those that draw for it.
TEST_F(AdornmentDrawingTest, AHiddenItemShowsOnlyAdornmentsThatDrawForHiddenItems)
{
    fDocument = DocumentBuilder().Pages(1).Build();
    const UIDRef item = FrameUtils::CreateSpline(Layer(), PMRect(36, 36, 136, 86));
    for (ClassID adornment : {kLabelAdornmentBoss, kOverAdornmentBoss, kBehindAdornmentBoss}) Adorn(item, adornment);
    // Hidden after the adornments are attached, and the log is cleared after both, so
    // invalidations do not mix with the draw calls.
    ASSERT_EQ(Utils<IPageItemVisibilityFacade>()->Hide(UIDList(item)), kSuccess);
    AdornmentCalls().clear();

    LayoutDrawing::DrawSession session;
    LayoutDrawing::DrawSpread(Spread(), fPort, session);
    // All three are attached, but WillDraw answers true for "behind" alone.
    EXPECT_EQ(AdornmentCalls(), std::vector<std::string>{"behind 0x2 0x800"});
    EXPECT_EQ(PaintOrder(), std::vector<std::string>{"text:behind 0x2"}) << "no fill or stroke of the item itself";
}

// Global text adornments: over each line the frame shows, after its text, the lower priority
// first, at the glyphs the composer placed.
TEST_F(AdornmentDrawingTest, TextAdornmentsDrawOverEachComposedLineAtItsGlyphs)
{
    DocumentBuilder builder;
    // The markers (U+FEFF) stand at index 3, right after "Oak", and at index 33, right after
    // "shade". The 100 point wide frame makes the text wrap, so they fall on different lines.
    const WideString text(std::u16string_view(u"Oak\uFEFF desk lamp with a linen shade\uFEFF and brass foot"));
    fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 236), text).Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    InterfacePtr<IFrameListCompanion> composed(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
    const K2Vector<IFrameListCompanion::ComposedLine> lines = composed->GetComposedLines(0);
    ASSERT_GE(lines.size(), 3u) << "the fixture must wrap";
    // The search starts after the first marker, and the 4 skipped characters are added back: found
    // at 29 in the rest, so 33 in the story.
    const int32 second = text.Substring(4).IndexOf(0xFEFF) + 4;
    ASSERT_GE(second, lines[1].fStart) << "the second marker stands on a later line";
    // One box per character, looked up below by index in the story.
    K2Vector<PMRect> boxes;
    composed->GetCharBounds(0, text.Length(), &boxes);

    LayoutDrawing::DrawSession session;
    LayoutDrawing::DrawSpread(Spread(), fPort, session);

    // The tint (0.2, under the text) over every line, then the bars (0.6, over it) where the
    // line has a marker, each between its frame's begin and end.
    std::vector<std::string> expected{"tint begin"}, barCalls{"bars begin"};
    // Repeats the plug-in's choice of lines from the composed ranges. The tint logs each line, the
    // bars those that hold a marker, and the bar calls are gathered apart because they come after
    // the tint has ended.
    for (const auto& line : lines) {
        char start[16];
        // Must give the same text as the plug-in's Hex(), since whole strings are compared.
        std::snprintf(start, sizeof start, "0x%x", static_cast<unsigned>(line.fStart));
        expected.push_back(std::string("tint line ") + start + " 0x800");
        // A line covers fStart up to, but not including, fStart + fSpan, so a marker on the
        // boundary counts for the later line alone.
        const bool marked = (3 >= line.fStart && 3 < line.fStart + line.fSpan) ||
                            (second >= line.fStart && second < line.fStart + line.fSpan);
        if (marked) barCalls.push_back(std::string("bars line ") + start + " 0x800");
    }
    expected.push_back("tint end");
    barCalls.push_back("bars end");
    // The tint finishes the whole frame before the bars begin, rather than the two taking turns
    // line by line.
    expected.insert(expected.end(), barCalls.begin(), barCalls.end());
    EXPECT_EQ(AdornmentCalls(), expected);

    const std::vector<std::string> order = PaintOrder();
    const auto firstText =
        std::find_if(order.begin(), order.end(), [](const std::string& p) { return p.rfind("text:", 0) == 0; });
    // The two adornments paint by different operations: the tint uses fillrect, the bars fill a
    // path. So "fill" finds the first bar.
    const auto firstBar = std::find(order.begin(), order.end(), "fill");
    ASSERT_NE(firstText, order.end());
    ASSERT_NE(firstBar, order.end());
    // Looks at what comes before the first text. Anything but a tint rectangle there fails the
    // test.
    EXPECT_TRUE(std::all_of(order.begin(), firstText, [](const std::string& p) { return p == "fillrect"; }))
        << "the tint is drawn before the text";
    EXPECT_GT(firstBar, firstText) << "the bars after it";
    std::vector<IDisplayList::Paint> bars;
    for (const IDisplayList::Paint& paint : List()->GetPaints())
        if (paint.fOperation == "fill") bars.push_back(paint);
    // Fixes the count before bars[0] and bars[1] are used below. It also shows that nothing else
    // in this drawing fills a path.
    ASSERT_EQ(bars.size(), 2u);
    // Lines are drawn from the top, so the first bar belongs to the marker at 3 and the second to
    // the later one.
    for (const auto& [bar, at] : {std::pair{bars[0], 3}, std::pair{bars[1], second}}) {
        const PMRect& box = boxes[at];
        ASSERT_FALSE(bar.fElements.empty());
        // Element 0 of a bar's path is its top-left corner and element 2 the corner opposite,
        // whose second coordinate is the bottom. Positions went through the glyph matrices, hence
        // the tolerance.
        EXPECT_NEAR(bar.fElements[0].fPoints[0], ToDouble(box.Left()), 1e-6) << at;
        EXPECT_NEAR(bar.fElements[0].fPoints[1], ToDouble(box.Top()), 1e-6) << at;
        EXPECT_NEAR(bar.fElements[2].fPoints[1], ToDouble(box.Bottom()), 1e-6) << at;
        EXPECT_TRUE(bar.fClipped) << "the bars keep to their frame";
    }

    // What the lines cover, with the two points the tint claims above each.
    InterfacePtr<IHierarchy> spline(builder.GetFrame(0), IID_IHIERARCHY);
    // The ink is asked of the spline's first child, which holds the text, not of the spline the
    // builder returns.
    const UIDRef frame(fDocument.GetDataBase(), spline->GetChildUID(0));
    const PMRect ink = LayoutDrawing::GetTextInkBounds(frame, session);
    // The tint's 2 points win over the bars' outset of 1 at the top; the two are not added up.
    EXPECT_EQ(ink.Top(), boxes[0].Top() - 2);
    EXPECT_EQ(ink.Left(), boxes[0].Left() - 1) << "the bars' outset on the first line, which has a marker";
    // No outset at the bottom: the tint moves the top alone, and the bars add nothing to a line
    // without a marker.
    EXPECT_EQ(ink.Bottom(), boxes[text.Length() - 1].Bottom());
}

TEST_F(AdornmentDrawingTest, APointOnTheLayoutAnswersTheTopmostAdornmentUnderIt)
{
    fDocument = DocumentBuilder().Pages(1).Build();
    const UIDRef a = FrameUtils::CreateSpline(Layer(), PMRect(36, 36, 136, 86));  // label 36,86 - 66,94
    const UIDRef b = FrameUtils::CreateSpline(Layer(), PMRect(50, 40, 150, 90));  // label 50,90 - 80,98
    // b is the later sibling and so is drawn over a. The labels overlap from 50, 90 to 66, 94.
    for (const UIDRef& item : {a, b}) {
        Adorn(item, kLabelAdornmentBoss);
        Adorn(item, kOverAdornmentBoss);
    }
    InterfacePtr<IHierarchy> spread(Spread(), IID_IHIERARCHY);
    // The hit test takes pasteboard points, while the cases are written in the coordinates the
    // frames were made with.
    const PMMatrix toPasteboard = InnerToPasteboardMatrix(spread.get());
    const auto hitAt = [&](double x, double y) {
        PageItemAdornmentUtils::AdornmentHit hit;
        // An empty UID stands for "no hit", so misses and hits can share one table. The checks
        // inside are EXPECTs because an ASSERT cannot leave a function that returns a value.
        if (!PageItemAdornmentUtils::HitTest(Spread(), toPasteboard.Transform(PMPoint(x, y)), hit)) return UID();
        EXPECT_EQ(hit.fAdornment, kLabelAdornmentBoss);
        EXPECT_EQ(hit.fDrawOrder, kAdornmentAfterShape);
        return hit.fItem.GetUID();
    };
    const struct {
        double fX, fY;
        UID fExpected;
        const char* fWhat;
    } cases[] = {
        {40, 88, a.GetUID(), "a's label alone"},
        {55, 92, b.GetUID(), "both labels: the one drawn later"},
        {100, 60, UID(), "inside the frames: adornments that answer no hit"},
        {200, 200, UID(), "nothing there"},
    };
    for (const auto& c : cases) EXPECT_EQ(hitAt(c.fX, c.fY), c.fExpected) << c.fWhat;
    // The point 55, 92 lies in both labels. With b hidden the answer must pass on to a, not turn
    // into a miss.
    ASSERT_EQ(Utils<IPageItemVisibilityFacade>()->Hide(UIDList(b)), kSuccess);
    EXPECT_EQ(hitAt(55, 92), a.GetUID()) << "a hidden item's adornments are not hit";
}

TEST_F(AdornmentDrawingTest, PaintedBoundsReachOverAdornmentsAndPrintedBoundsAsTheyAnswer)
{
    fDocument = DocumentBuilder().Pages(1).Build();
    const UIDRef item = FrameUtils::CreateSpline(Layer(), PMRect(36, 36, 136, 86));
    Adorn(item, kLabelAdornmentBoss);
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    const PMMatrix toPasteboard = InnerToPasteboardMatrix(hierarchy.get());
    // The item's own bounds, without adornments. The label is already attached here and must not
    // show in them, or the 8 points added below would count twice.
    const PMRect own = PageItemUtils::GetPasteboardBounds(item);
    Adorn(item, kBehindAdornmentBoss);
    PMRect painted = own;
    // The label hangs 8 points below the item. It is 30 wide under an item 100 wide and starts at
    // the same left edge, so the sides do not change.
    painted.Bottom(own.Bottom() + 8);
    painted.Left(own.Left() - 3);  // what the behind adornment adds to the content's ink
    EXPECT_EQ(PageItemAdornmentUtils::GetPaintedBounds(item, toPasteboard), painted);
    // Printing adds nothing: the label hands the item's bounds back unchanged, and "behind" does
    // not print, so its 3 points drop out.
    EXPECT_EQ(PageItemAdornmentUtils::GetPrintedBounds(item, toPasteboard), own);
}

}  // namespace
