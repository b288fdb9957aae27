// Fitting a text frame to its text: heights follow the text's depth through insets, strokes,
// multiples and limits; an overset frame grows within its maximum (or to its page's bottom
// margin) and settles near the least height that holds the text; a frame that cannot be
// fitted fails with the document as it was; justification and a single line's width too.

#include "ModelHostTest.h"

#include "ITBGeometryFacade.h"
#include "TBFitBoxToText.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/ITextColumns.h"
#include "layout/ITextInset.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextFrameVerticalJustification.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kLine = 14.4;  // a line of 12-point text

// Lines are parted by a carriage return with none at the end, so the depth is count times kLine
// whatever the frame's width: Lines(3) gives three paragraphs, 43.2 deep. A count of 0 gives an
// empty string.
std::string Lines(int32 count)
{
    std::string text;
    for (int32 i = 0; i < count; ++i) text += i ? "\rline" : "line";
    return text;
}

// There are no returns here, so the frame's or column's width decides how many lines the words
// take. Each word, the last one too, is followed by a space.
std::string FitBoxToTextWords(int32 count)
{
    std::string text;
    for (int32 i = 0; i < count; ++i) text += "word ";
    return text;
}

// A frame without graphic frame data yields a reference with kInvalidUID, which callers must not
// take for a text content.
UIDRef TextContentOf(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    return UIDRef(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID);
}

// Takes over the caller's reference to the command, which is released on return, so callers must
// not touch the command afterwards. The global error code is reset because a code left standing
// would make later commands fail; the outcome reaches the test through the return value alone.
ErrorCode Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// The bounds are those of the path in the frame's own coordinates, so a stroke's weight does not
// enter into them. Without geometry the rectangle is empty and Height gives 0.
PMRect Path(const UIDRef& frame)
{
    InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
    return geometry ? geometry->GetPathBoundingBox() : PMRect();
}

// Measured in spread coordinates, so that a frame that moved during a fitting shows up, which
// Path's inner coordinates are not meant to tell.
PMRect PageBounds(const UIDRef& frame)
{
    return Utils<IGeometryFacade>()->GetItemBounds(frame, Transform::SpreadCoordinates(), Geometry::kPathBounds);
}

double Height(const UIDRef& frame)
{
    return ToDouble(Path(frame).Height());
}

// Each test builds its document, through Frame or with a builder of its own, prepares it with the
// command helpers, then runs the fitting and compares heights, codes or dumps. Calling Frame again
// starts a new document, so frames obtained earlier are no longer the ones Dump describes.
class TBFitBoxToTextTest : public ModelHostTest {
protected:
    TBFitBoxToTextTest() : ModelHostTest("fitboxtotext") {}

    // A frame on page 1 (its bounds in the page's space) holding `text`, without undo steps.
    UIDRef Frame(const PMRect& bounds, const std::string& text)
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, bounds, text.c_str()).Build();
        EXPECT_NE(fDocument, UIDRef::gNull);
        return builder.GetFrame(0);
    }

    // PMRect's order is left, top, right, bottom, so PMRect(3, 1, 2, 1) adds 5 to the width and 2
    // to the height. The data pointer holds a reference of its own, and the one to the command
    // goes to Process.
    static ErrorCode Insets(const UIDRef& frame, const PMRect& insets)
    {
        ICommand* command = CmdUtils::CreateCommand(kSetTextInsetCmdBoss);
        InterfacePtr<ITextInset> data(command, IID_ITEXTINSET);
        data->SetInset(insets);
        command->SetItemList(UIDList(frame));
        return Process(command);
    }
    static ErrorCode Justify(const UIDRef& frame, int32 value)
    {
        ICommand* command = CmdUtils::CreateCommand(kSetFrameVertJustifyCmdBoss);
        InterfacePtr<IIntData> data(command, IID_IINTDATA);
        data->Set(value);
        command->SetItemList(UIDList(frame));
        return Process(command);
    }
    // The weight is set first, and its failure is returned at once, so kSuccess means that both
    // commands went through.
    static ErrorCode Stroke(const UIDRef& frame, double weight, IGraphicStyle::StrokeAlignment alignment)
    {
        Utils<IGraphicAttributeUtils> utils;
        if (ErrorCode e = Process(utils->CreateStrokeWeightCmd(UIDList(frame), weight)); e != kSuccess) return e;
        return Process(utils->CreateStrokeAlignmentCmd(UIDList(frame), alignment));
    }
    static ErrorCode Columns(const UIDRef& frame, int32 count)
    {
        ICommand* command = CmdUtils::CreateCommand(kChangeNumOfColumnsCmdBoss);
        InterfacePtr<ITextColumns> data(command, IID_ITEXTCOLUMNS);
        data->SetNumberOfColumns(count);
        command->SetItemList(UIDList(frame));
        return Process(command);
    }

    // The flag starts at -1, a value apart from 0 (text still overset) and 1 (text fits), so a
    // test can tell that a fitting returned without writing it.
    struct Result {
        ErrorCode fCode = kFailure;
        PMString fMessage;
        int16 fFits = -1;
    };
    // Zero means "not wanted" for each number: a maximum is set only when positive, a minimum of 0
    // raises nothing and a multiple of 0 does not round. CanFit must say yes first, so a frame
    // that is expected to be refused cannot go through this helper.
    static Result Fit(const UIDRef& frame, int32 options, double min = 0.0, double max = 0.0, double multiple = 0.0)
    {
        TBFitBoxToText fitting(frame, options, Transform::TransformOrigin());
        fitting.SetMinHeight(min);
        if (max > 0.0) fitting.SetMaxHeight(max);
        fitting.SetFittingMultiple(multiple);
        int16 canFit = 0;
        PMString message;
        EXPECT_EQ(fitting.CanFit(canFit, message), kSuccess);
        EXPECT_EQ(canFit, 1);
        Result result;
        result.fCode = fitting.Fit(result.fMessage, &result.fFits);
        return result;
    }
    // Builds a new fitting object for each question and only asks it, so the answer reflects the
    // frame's present size and the frame is left alone.
    static bool IsOverset(const UIDRef& frame)
    {
        return TBFitBoxToText(frame, 0, Transform::TransformOrigin()).IsOverset() != kFalse;
    }

    // The least height in steps of 0.25 at which the frame shows all its text, worked out by
    // resizing it in a sequence that is then aborted.
    static double BruteForceHeight(const UIDRef& frame, double most)
    {
        IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
        double found = -1.0;
        // The width is read once and kept for all the steps, because another width would break the
        // lines elsewhere and change the depth being looked for.
        const PMReal width = Path(frame).Width();
        // Going upwards makes the first height that holds the text the least one. Steps of 0.25
        // are exact in binary, so the sum does not drift. If no height up to `most` will do, the
        // result stays -1, which the caller has to check.
        for (double h = 0.25; h <= most && found < 0.0; h += 0.25) {
            Utils<ITBGeometryFacade>()->ResizeItems(UIDList(frame), Transform::InnerCoordinates(),
                                                    Geometry::kPathBounds, Transform::TransformOrigin(),
                                                    Geometry::ResizeValue::To(width, h), kFalse);
            if (!IsOverset(frame)) found = h;
        }
        // Reached whether or not a height was found, as the loop has no early return. Aborting
        // takes back every trial resize, so the fitting under test starts from the original frame.
        CmdUtils::AbortCommandSequence(sequence);
        return found;
    }

    std::string Dump() const { return DocumentDumper::Dump(fDocument); }

    // The document built last; Dump and the undo checks work on this one.
    UIDRef fDocument;
};

}  // namespace

// Rounding to the multiple comes before the limits, and the limits win: 43.2 becomes 48 for a
// multiple of 12, then 80 with that minimum, though 80 is no multiple of 12, or 46 with that
// maximum. At 46 the text still fits; at 30 it does not, yet the fitting succeeds and only the
// flag says so.
TEST_F(TBFitBoxToTextTest, AFrameTakesTheDepthOfItsTextThroughInsetsMultiplesAndLimits)
{
    // Three lines are 43.2 deep.
    struct Case {
        const char* fName;
        double fTopInset, fBottomInset, fMin, fMax, fMultiple;
        double fHeight;
        int16 fFits;
    } cases[] = {
        {"depth", 0, 0, 0, 0, 0, 3 * kLine, 1},
        {"insets", 5, 2, 0, 0, 0, 3 * kLine + 7, 1},
        {"multiple of 12 turns 50 into 60", 3.4, 3.4, 0, 0, 12, 60, 1},
        {"multiple then the minimum", 0, 0, 80, 0, 12, 80, 1},
        {"multiple then the maximum", 0, 0, 0, 46, 12, 46, 1},
        {"a maximum below the text", 0, 0, 0, 30, 0, 30, 0},
    };
    for (const Case& c : cases) {
        const UIDRef frame = Frame(PMRect(36, 36, 236, 336), Lines(3));
        ASSERT_EQ(Insets(frame, PMRect(0, c.fTopInset, 0, c.fBottomInset)), kSuccess);
        // Taken after the insets are set and just before the fitting, so any shift found later is
        // the fitting's own.
        const PMRect placed = PageBounds(frame);
        const Result result = Fit(frame, 0, c.fMin, c.fMax, c.fMultiple);
        EXPECT_EQ(result.fCode, kSuccess) << c.fName << ": " << result.fMessage.GetUTF8String();
        EXPECT_NEAR(Height(frame), c.fHeight, 1e-6) << c.fName;
        EXPECT_EQ(result.fFits, c.fFits) << c.fName;
        EXPECT_EQ(PageBounds(frame).LeftTop(), placed.LeftTop()) << c.fName << ": the top-left corner stays";
    }
}

TEST_F(TBFitBoxToTextTest, AnOversetFrameSettlesOnTheMultipleThatHoldsItsTextNextToTheBruteForceFit)
{
    // Every frame starts 20 high, room for one line, so all the cases begin overset. A width of
    // 100 holds three words a line: ten words take four lines, 57.6 deep, for which the
    // brute-force search gives 57.75 and a multiple of ten gives 60.
    struct Case {
        int32 fWords;
        double fWidth;
    } cases[] = {{10, 100}, {23, 150}, {30, 90}, {7, 60}};
    for (const Case& c : cases) {
        const UIDRef frame = Frame(PMRect(36, 36, 36 + c.fWidth, 56), FitBoxToTextWords(c.fWords));
        ASSERT_TRUE(IsOverset(frame));
        const double brute = BruteForceHeight(frame, 200.0);
        ASSERT_GT(brute, 0.0) << c.fWords;

        // Unrounded, within a point of the brute-force height.
        Result result = Fit(frame, 0, 0.0, 200.0, 0.0);
        ASSERT_EQ(result.fCode, kSuccess) << result.fMessage.GetUTF8String();
        EXPECT_EQ(result.fFits, 1);
        EXPECT_NEAR(Height(frame), brute, 1.0) << c.fWords;
        // Besides counting the undo steps, this puts the frame back to its overset height of 20,
        // from which the rounded fitting has to start.
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
        EXPECT_NEAR(Height(frame), 20.0, 1e-9) << "one undo step";

        // Rounded: a multiple of ten that holds the text, and the one below would not.
        result = Fit(frame, 0, 0.0, 200.0, 10.0);
        ASSERT_EQ(result.fCode, kSuccess);
        const double height = Height(frame);
        // The small addition guards against a height a hair under a multiple: 59.9999999999 would
        // otherwise leave a remainder of nearly 10 instead of nearly 0.
        EXPECT_NEAR(std::fmod(height + 1e-9, 10.0), 0.0, 1e-6) << height;
        EXPECT_FALSE(IsOverset(frame)) << c.fWords;
        EXPECT_GT(height, brute - 1e-9);
        // The next lower multiple must be under the least height that holds the text: with 57.75
        // needed, 60 passes because 50 is too small, while 70 would not.
        EXPECT_LT(height - 10.0, brute) << c.fWords;
    }
}

TEST_F(TBFitBoxToTextTest, TextThatFitsNowhereFailsWithTheDocumentAsItWasOrStopsAtTheMaximum)
{
    // A hundred lines are deeper than the spread's pasteboard.
    const UIDRef frame = Frame(PMRect(36, 36, 236, 136), Lines(100));
    ASSERT_EQ(Justify(frame, Text::kVJBottom), kSuccess);
    // Empties the history left by the justification command, so that the undo count below speaks
    // of the fitting alone.
    CmdUtils::DiscardHistory(fDocument.GetDataBase());
    // Taken with the bottom justification already set, so the comparison also shows that a failed
    // fitting puts it back.
    const std::string before = Dump();

    Result result = Fit(frame, 0);
    EXPECT_EQ(result.fCode, kTBFitOversetErr);
    EXPECT_NE(result.fMessage.GetUTF8String().find("does not fit"), std::string::npos)
        << result.fMessage.GetUTF8String();
    EXPECT_EQ(Dump(), before) << "justification and size back";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), 0);
    // The fitting is not run through Process, which would reset the code, so this shows that the
    // failure leaves no global error behind.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    // Same frame, same text: a maximum turns the failure into a success that stops at 300 with the
    // flag at 0. The hundred lines are 1440 deep.
    result = Fit(frame, 0, 0.0, 300.0);
    EXPECT_EQ(result.fCode, kSuccess);
    EXPECT_EQ(result.fFits, 0);
    EXPECT_NEAR(Height(frame), 300.0, 1e-9);
}

TEST_F(TBFitBoxToTextTest, GrowingToThePageBottomStopsAtTheMarginAndFailsBelowIt)
{
    // The page is 792 high with a bottom margin of 36: a frame from 600 has 156 to grow.
    UIDRef frame = Frame(PMRect(36, 600, 236, 620), Lines(20));
    // Twenty lines are 288 deep, more than the 156 between 600 and the margin at 756, so the frame
    // stops there and its text stays overset without an error.
    Result result = Fit(frame, TBFitBoxToText::kFitGrowToPageBottom);
    EXPECT_EQ(result.fCode, kSuccess) << result.fMessage.GetUTF8String();
    EXPECT_EQ(result.fFits, 0);
    EXPECT_NEAR(Height(frame), 156.0, 1e-9);

    // Text that fits in that room is fitted to it.
    frame = Frame(PMRect(36, 600, 236, 620), Lines(5));
    result = Fit(frame, TBFitBoxToText::kFitGrowToPageBottom);
    EXPECT_EQ(result.fCode, kSuccess);
    EXPECT_EQ(result.fFits, 1);
    EXPECT_NEAR(Height(frame), 5 * kLine, 1e-9);

    // This frame starts at 760, already under the margin at 756, so there is no room to grow into
    // and the fitting has to fail rather than shrink or move it.
    frame = Frame(PMRect(36, 760, 236, 780), Lines(5));
    const std::string before = Dump();
    result = Fit(frame, TBFitBoxToText::kFitGrowToPageBottom);
    EXPECT_EQ(result.fCode, kTBFitPageDepthErr);
    EXPECT_FALSE(result.fMessage.IsEmpty());
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBFitBoxToTextTest, StrokesTakeRoomInsideTheFrame)
{
    struct Case {
        IGraphicStyle::StrokeAlignment fAlignment;
        // What a stroke of 2 adds to the height, top and bottom together: its whole weight twice
        // when inside, half of it twice when centered, nothing when outside.
        double fAdded;
    } cases[] = {
        {IGraphicStyle::kStrokeInside, 4}, {IGraphicStyle::kStrokeCentered, 2}, {IGraphicStyle::kStrokeOutside, 0}};
    for (const Case& c : cases) {
        const UIDRef frame = Frame(PMRect(36, 36, 236, 336), Lines(3));
        ASSERT_EQ(Stroke(frame, 2.0, c.fAlignment), kSuccess);
        ASSERT_EQ(Fit(frame, 0).fCode, kSuccess);
        EXPECT_NEAR(Height(frame), 3 * kLine + c.fAdded, 1e-6) << c.fAlignment;
    }
}

TEST_F(TBFitBoxToTextTest, BottomJustificationIsSetAsideForTheFittingAndComesBack)
{
    const UIDRef frame = Frame(PMRect(36, 36, 236, 336), Lines(3));
    ASSERT_EQ(Justify(frame, Text::kVJBottom), kSuccess);
    ASSERT_EQ(Fit(frame, 0).fCode, kSuccess);
    EXPECT_NEAR(Height(frame), 3 * kLine, 1e-6) << "fitted to the text, not to the justified lines";
    // The setting is read from the frame's text content, whereas Justify was given the frame
    // itself.
    InterfacePtr<ITextFrameVerticalJustification> justification(TextContentOf(frame),
                                                                IID_ITEXTFRAMEVERTICALJUSTIFICATION);
    EXPECT_EQ(justification->GetVerticalJustification(), Text::kVJBottom);
}

TEST_F(TBFitBoxToTextTest, OnlyWhenOversetLeavesAFrameThatShowsItsTextAlone)
{
    const UIDRef frame = Frame(PMRect(36, 36, 236, 336), Lines(3));
    const std::string before = Dump();
    const Result result = Fit(frame, TBFitBoxToText::kFitOnlyWhenOverset);
    EXPECT_EQ(result.fCode, kSuccess);
    // The -1 is the value Result starts with: the frame is 300 high for 43.2 of text, so the
    // fitting returns before it reports anything.
    EXPECT_EQ(result.fFits, -1) << "not even the flag is touched";
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), 0);
}

TEST_F(TBFitBoxToTextTest, AOneLineFrameTakesItsLinesWidthAndHeight)
{
    // "word word": 29.4 for "word " and 26.4 for the last word.
    UIDRef frame = Frame(PMRect(36, 36, 336, 136), "word word");
    ASSERT_EQ(Insets(frame, PMRect(3, 1, 2, 1)), kSuccess);
    ASSERT_EQ(Fit(frame, TBFitBoxToText::kFitSingleLine).fCode, kSuccess);
    // 55.8 of text, 3 and 2 of inset at the sides and the 0.0005 that the fitting adds make
    // 60.8005. The tolerance is finer than that addition, so leaving it out would fail the test.
    EXPECT_NEAR(ToDouble(Path(frame).Width()), 29.4 + 26.4 + 5 + 0.0005, 1e-6);
    EXPECT_NEAR(Height(frame), kLine + 2 + 0.0005, 1e-6);
    EXPECT_FALSE(IsOverset(frame));

    // An empty story's line has no width: only the height changes.
    frame = Frame(PMRect(36, 36, 336, 136), "");
    ASSERT_EQ(Fit(frame, TBFitBoxToText::kFitSingleLine).fCode, kSuccess);
    // The width stays at the 300 the frame was built with, while the height still takes the one
    // line and the addition.
    EXPECT_NEAR(ToDouble(Path(frame).Width()), 300.0, 1e-9);
    EXPECT_NEAR(Height(frame), kLine + 0.0005, 1e-6);
}

TEST_F(TBFitBoxToTextTest, SeveralColumnsShrinkUntilTheTextWouldOverflowAndSettleOnTheDeepestColumn)
{
    // Two columns of three words a line: thirty words are ten lines, five in each column.
    const UIDRef frame = Frame(PMRect(36, 36, 236, 336), FitBoxToTextWords(30));
    ASSERT_EQ(Columns(frame, 2), kSuccess);
    const Result result = Fit(frame, 0);
    EXPECT_EQ(result.fCode, kSuccess) << result.fMessage.GetUTF8String();
    EXPECT_EQ(result.fFits, 1);
    // All ten lines, 144 deep, fit the first column of the 300-high frame at the start, so its
    // depth alone would give 144; the shrinking has to go on until both columns are filled, at 72.
    EXPECT_NEAR(Height(frame), 5 * kLine, 1e-6);

    // A multiple that rounds the next candidate back up to the same height ends there: the
    // first column still holds all ten lines at 200, so every smaller candidate is 200 again.
    const UIDRef rounded = Frame(PMRect(36, 36, 236, 336), FitBoxToTextWords(30));
    ASSERT_EQ(Columns(rounded, 2), kSuccess);
    EXPECT_EQ(Fit(rounded, 0, 0.0, 0.0, 100.0).fCode, kSuccess);
    // The 144 of the first column round up to 200, and the fitting must end there instead of
    // trying the same height for ever.
    EXPECT_NEAR(Height(rounded), 200.0, 1e-6);
    EXPECT_FALSE(IsOverset(rounded));
}

TEST_F(TBFitBoxToTextTest, OnlyTheLastFrameOfAThreadCanBeFitted)
{
    DocumentBuilder builder;
    fDocument = builder.Pages(2)
                    .TextFrame(0, PMRect(36, 36, 236, 100), FitBoxToTextWords(40).c_str())
                    .ThreadedFrame(1, PMRect(36, 36, 236, 100))
                    .Build();
    ASSERT_NE(fDocument, UIDRef::gNull);
    PMString message;
    int16 canFit = -1;
    // A frame that is not the last of its thread is a plain "no": the call succeeds and only the
    // flag is 0. Starting the flag at -1 proves that it was written.
    EXPECT_EQ(TBFitBoxToText(builder.GetFrame(0), 0, Transform::TransformOrigin()).CanFit(canFit, message), kSuccess);
    EXPECT_EQ(canFit, 0);
    ASSERT_EQ(TBFitBoxToText(builder.GetFrame(1), 0, Transform::TransformOrigin()).CanFit(canFit, message), kSuccess);
    EXPECT_EQ(canFit, 1);

    // A frame without text has nothing to fit to: the internal error, by code and message.
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef page(fDocument.GetDataBase(), pages->GetNthPageUID(0));
    const UIDRef graphic = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(300, 300, 350, 350));
    ASSERT_NE(graphic, UIDRef::gNull);
    TBFitBoxToText fitting(graphic, 0, Transform::TransformOrigin());
    canFit = -1;
    // Unlike the threaded frame, this one makes the call itself fail, and the flag is still set to
    // 0.
    EXPECT_EQ(fitting.CanFit(canFit, message), kTBUnhandledExceptionErr);
    EXPECT_EQ(canFit, 0);
    EXPECT_NE(message.GetUTF8String().find("TBFitBoxToText"), std::string::npos) << message.GetUTF8String();
    // Emptied so that the text checked at the end can only come from Fit, which is called here
    // although CanFit refused.
    message.clear();
    EXPECT_EQ(fitting.Fit(message), kTBUnhandledExceptionErr);
    EXPECT_FALSE(message.IsEmpty());
}

TEST_F(TBFitBoxToTextTest, AnInlineFrameIsFittedWhereItsAnchorHoldsIt)
{
    // A text frame of three lines anchored inline at the start of another story.
    std::u16string host = u"x";
    // The host story is "x" at index 0 and the object replacement character at index 1, the place
    // where the frame is to be anchored.
    host += kTextChar_ObjectReplacement;
    DocumentBuilder builder;
    fDocument = builder.Pages(1)
                    .TextFrame(0, PMRect(36, 36, 336, 336), WideString(host))
                    .TextFrame(0, PMRect(400, 400, 500, 600), Lines(3).c_str())
                    .Build();
    ASSERT_NE(fDocument, UIDRef::gNull);
    // The builder numbers frames and stories in the order they were added: frame 1 is the one to
    // be anchored, story 0 is the host.
    const UIDRef frame = builder.GetFrame(1);
    ICommand* anchor = CmdUtils::CreateCommand(kChangeILGCmdBoss);
    InterfacePtr<IRangeData> range(anchor, IID_IRANGEDATA);
    InterfacePtr<IUIDData> target(anchor, IID_IUIDDATA);
    // Starts at index 1, matching the replacement character put into the host text; the index
    // checked at the end depends on this.
    range->Set(1, 1, 0);
    target->Set(frame);
    anchor->SetItemList(UIDList(builder.GetStory(0)));
    ASSERT_EQ(Process(anchor), kSuccess);

    const Result result = Fit(frame, 0);
    EXPECT_EQ(result.fCode, kSuccess) << result.fMessage.GetUTF8String();
    EXPECT_NEAR(Height(frame), 3 * kLine, 1e-6);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    // The parent of an anchored frame is the inline item that the story owns. Had the fitting
    // moved the frame out to the spread, its parent would have no IOwnedItem and the pointer would
    // be null.
    InterfacePtr<IOwnedItem> owner(fDocument.GetDataBase(), hierarchy->GetParentUID(), IID_IOWNEDITEM);
    ASSERT_TRUE(owner) << "still anchored";
    EXPECT_EQ(owner->GetTextIndex(), 1);
}
