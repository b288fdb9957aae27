// Text layout as the composer lays it out: a frame's columns are its parcels with the text
// each shows, the story's composed lines are walked with their depths and run widths, and a
// frame's vertical justification moves its lines, through an undoable command.

#include "../StartedHostTest.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "compose/TextMetric.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ITextColumns.h"
#include "layout/ITextFrameColumn.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/IParcel.h"
#include "text/IParcelList.h"
#include "text/IParcelListComposer.h"
#include "text/ITextFrameVerticalJustification.h"
#include "text/ITextModel.h"
#include "text/ITextParcelList.h"
#include "text/IWaxStrand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const double kLine = TextMetric::LineHeight(TextMetric::kDefaultPointSize);  // 14.4
const double kWord = 29.4;  // "word " at 12 points; "word" alone is 26.4

// Each word adds five characters, the trailing space included, so Words(30) is 150 long and its
// story 151 with the final mark.
std::string Words(int32 count)
{
    std::string text;
    for (int32 i = 0; i < count; ++i) text += "word ";
    return text;
}

UIDRef TextContentOf(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    return UIDRef(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID);
}

// Takes over the reference to the command it is given and releases it on return. The global error
// code is set back to success so that a refusal one check expects does not carry over into the
// next command.
ErrorCode Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Only prepares the command; the caller passes it on to Process. The value is not checked here, so
// the tests can send one that is out of range and see the command itself refuse it.
ICommand* Justify(const UIDRef& item, int32 value)
{
    ICommand* command = CmdUtils::CreateCommand(kSetFrameVertJustifyCmdBoss);
    InterfacePtr<IIntData> data(command, IID_IINTDATA);
    if (data) data->Set(value);
    if (command) command->SetItemList(UIDList(item));
    return command;
}

ICommand* Columns(const UIDRef& item, int32 count)
{
    ICommand* command = CmdUtils::CreateCommand(kChangeNumOfColumnsCmdBoss);
    InterfacePtr<ITextColumns> data(command, IID_ITEXTCOLUMNS);
    if (data) data->SetNumberOfColumns(count);
    if (command) command->SetItemList(UIDList(item));
    return command;
}

// Gives the caller an iterator of its own, or null if the story has no wax strand. Tests ask for a
// new one after each change instead of keeping one across it.
std::unique_ptr<IWaxIterator> Lines(const UIDRef& story)
{
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    InterfacePtr<IWaxStrand> wax(static_cast<IWaxStrand*>(text->QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND)));
    return std::unique_ptr<IWaxIterator>(wax ? wax->NewWaxIterator() : nullptr);
}

class TextLayoutTest : public StartedHostTest {
protected:
    TextLayoutTest() : StartedHostTest("textlayout") {}

    // A frame on page 1 holding `text`, without undo steps.
    UIDRef Frame(const PMRect& bounds, const std::string& text)
    {
        // Every call builds another document and points fDocument and fStory at it, so it has to
        // run before a test uses either of them.
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, bounds, text.c_str()).Build();
        fStory = builder.GetStory(0);
        return builder.GetFrame(0);
    }

    UIDRef fDocument;
    UIDRef fStory;
};

}  // namespace

// Follows the same composed text from three sides: the parcels with their text ranges, a parcel
// that belongs to another frame, and the lines with their depths.
TEST_F(TextLayoutTest, AFramesParcelsAreItsColumnsWithTheTextEachShows)
{
    // Two columns 94 wide take three words a line and six lines of 14.4 each in 100 points:
    // the first shows 90 characters, the second the other 60 and the final mark.
    DocumentBuilder builder;
    fDocument = builder.Pages(1)
                    .TextFrame(0, PMRect(0, 0, 200, 100), Words(30).c_str())
                    .TextFrame(0, PMRect(0, 300, 100, 400), "other")
                    .Build();
    ASSERT_NE(fDocument, UIDRef::gNull);
    const UIDRef frame = builder.GetFrame(0);
    // Three words need 29.4 + 29.4 + 26.4 = 85.2 of the 94 points, and a fourth would bring it to
    // 114.6. Six lines take 86.4 of the 100 points, and a seventh would need 100.8.
    ASSERT_EQ(Process(Columns(frame, 2)), kSuccess);
    InterfacePtr<IParcelList> parcels(TextContentOf(frame), IID_IPARCELLIST);
    InterfacePtr<ITextParcelList> text(parcels, IID_ITEXTPARCELLIST);
    InterfacePtr<IParcelListComposer> composer(parcels, IID_IPARCELLISTCOMPOSER);
    ASSERT_TRUE(parcels && text && composer);
    ASSERT_EQ(parcels->GetParcelCount(), 2);
    // Index 2 is one past the last parcel and gives an invalid key instead of failing.
    EXPECT_FALSE(parcels->GetNthParcelKey(2).IsValid());

    struct Expected {
        int32 fStart, fSpan;
    } expected[] = {{0, 90}, {90, 61}};
    for (int32 i = 0; i < 2; ++i) {
        const ParcelKey key = parcels->GetNthParcelKey(i);
        EXPECT_EQ(parcels->GetParcelIndex(key), i);
        InterfacePtr<IParcel> parcel(parcels->QueryParcel(key));
        ASSERT_TRUE(parcel);
        EXPECT_EQ(parcel->GetParcelKey(), key);
        InterfacePtr<ITextFrameColumn> column(parcel, IID_ITEXTFRAMECOLUMN);
        EXPECT_EQ(parcel->GetBounds(), column->GetColumnBounds());
        InterfacePtr<IParcelList> list(parcel->QueryParcelList());
        // Compares UIDs because the question is whether both are the same object, not whether the
        // two interface pointers are equal.
        EXPECT_EQ(::GetUID(list.get()), ::GetUID(parcels.get()));
        EXPECT_EQ(text->GetTextStart(key), expected[i].fStart) << i;
        EXPECT_EQ(text->GetTextSpan(key), expected[i].fSpan) << i;
        EXPECT_TRUE(composer->RecomposeThru(key));
    }
    EXPECT_EQ(text->GetTextStart(), 0);
    EXPECT_EQ(text->GetTextSpan(), 151);
    EXPECT_FALSE(text->GetFirstDamagedParcel().IsValid()) << "composed whenever asked";

    // Another frame's parcel is none of this list's.
    InterfacePtr<IParcelList> otherParcels(TextContentOf(builder.GetFrame(1)), IID_IPARCELLIST);
    // The key is the first in its own list, so it would pass for a parcel of this frame if keys
    // were told apart by position alone.
    const ParcelKey foreign = otherParcels->GetNthParcelKey(0);
    EXPECT_EQ(parcels->GetParcelIndex(foreign), -1);
    EXPECT_FALSE(InterfacePtr<IParcel>(parcels->QueryParcel(foreign)));
    EXPECT_FALSE(composer->RecomposeThru(foreign));
    EXPECT_EQ(text->GetTextStart(foreign), -1);

    // The lines: the last of the first column lies six lines down, the next line starts the
    // second column again at its top.
    InterfacePtr<IWaxStrand> wax(text->QueryWaxStrand());
    ASSERT_TRUE(wax);
    // Eighteen words fill the six lines of the first column; the other twelve make four lines in
    // the second, the last of which also holds the final mark.
    EXPECT_EQ(wax->GetLineCount(), 10);
    std::unique_ptr<IWaxIterator> lines(wax->NewWaxIterator());
    InterfacePtr<IParcel> first(parcels->QueryParcel(parcels->GetNthParcelKey(0)));
    // Any index within a line finds it: 89 is the last character of the line that starts at 75.
    // Asking by index also sets the place from which GetNextWaxLine goes on.
    const WaxLine* line = lines->GetFirstWaxLine(89);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetTextIndex(), 75);
    EXPECT_EQ(line->GetTextSpan(), 15);
    EXPECT_NEAR(ToDouble(line->GetYPosition() - first->GetBounds().Top()), 6 * kLine, 1e-9);
    EXPECT_EQ(line->GetParcelUID(), parcels->GetNthParcelKey(0).GetColumnUID());
    line = lines->GetNextWaxLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetTextIndex(), 90);
    // The first column's top serves for the second column too, as both start at the same height.
    EXPECT_NEAR(ToDouble(line->GetYPosition() - first->GetBounds().Top()), kLine, 1e-9);
    EXPECT_EQ(line->GetFrameUID(), TextContentOf(frame).GetUID());
    EXPECT_TRUE(lines->GetFirstWaxLine(150)) << "the final mark's line";
    // The story is 151 long, so 150 is its last index and 151 already lies outside.
    EXPECT_FALSE(lines->GetFirstWaxLine(151));
    EXPECT_FALSE(lines->GetNextWaxLine());
}

TEST_F(TextLayoutTest, RunsSplitWhereAttributesChangeAndSpacesEndingALineTakeNoRoom)
{
    // The second word at 24 points: a run of its own, twice as wide.
    InterfacePtr<IPMUnknown> size = TestAttributes::PointSize(24.0);
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 400, 100), "word word").Run(5, 4, {size});
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    std::unique_ptr<IWaxIterator> lines = Lines(builder.GetStory(0));
    ASSERT_TRUE(lines);
    const WaxLine* line = lines->GetFirstWaxLine(0);
    ASSERT_TRUE(line);
    // A lower bound only: the 24-point range covers 5 to 8, so the final mark at 9 may have a run
    // of its own.
    ASSERT_GE(line->GetRunCount(), 2);
    EXPECT_EQ(line->GetNthRun(0)->GetTextIndex(), 0);
    EXPECT_EQ(line->GetNthRun(0)->GetSpan(), 5);
    EXPECT_NEAR(ToDouble(line->GetNthRun(0)->GetWidth()), kWord, 1e-9);
    EXPECT_EQ(line->GetNthRun(1)->GetTextIndex(), 5);
    EXPECT_EQ(line->GetNthRun(1)->GetSpan(), 4);
    EXPECT_NEAR(ToDouble(line->GetNthRun(1)->GetWidth()), 2 * 26.4, 1e-9);
    EXPECT_FALSE(line->GetNthRun(line->GetRunCount()));
    EXPECT_NEAR(ToDouble(line->GetHeight()), 2 * kLine, 1e-9) << "the taller text sets the line";

    // Three words in 60 points: "word word " then "word"; the space ending the first line hangs.
    Frame(PMRect(0, 0, 60, 100), "word word word");
    // Assigning the new iterator destroys the old one, so the line has to be fetched again before
    // it is used.
    lines = Lines(fStory);
    line = lines->GetFirstWaxLine(0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetTextSpan(), 10);
    PMReal width = 0.0;
    for (int32 r = 0; r < line->GetRunCount(); ++r) width += line->GetNthRun(r)->GetWidth();
    // Together the runs come to 55.8 and not 58.8, although the line's span of 10 includes its
    // last space: the space is counted as text but adds no width.
    EXPECT_NEAR(ToDouble(width), kWord + 26.4, 1e-9);
    line = lines->GetNextWaxLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetTextIndex(), 10);
    EXPECT_FALSE(lines->GetNextWaxLine());
}

// The three lines leave 100 - 43.2 = 56.8 points free. Each setting distributes that space
// differently, and the test checks the wax lines, the dump and the composed lines that are drawn.
TEST_F(TextLayoutTest, VerticalJustificationMovesTheLinesAndIsUndoneWithItsCommand)
{
    // Three one-word paragraphs, 43.2 deep, in a column 100 high starting at the frame's top.
    const UIDRef frame = Frame(PMRect(0, 0, 200, 100), "a\rb\rc");
    InterfacePtr<IParcelList> parcels(TextContentOf(frame), IID_IPARCELLIST);
    InterfacePtr<IParcel> parcel(parcels->QueryParcel(parcels->GetNthParcelKey(0)));
    const double top = ToDouble(parcel->GetBounds().Top());
    // Reads the depths from a new iterator on every call, so each result shows the layout as it is
    // at that moment. They are measured from the parcel's top and rounded to one decimal.
    const auto depths = [&] {
        std::unique_ptr<IWaxIterator> lines = Lines(fStory);
        std::string out;
        for (const WaxLine* line = lines->GetFirstWaxLine(0); line; line = lines->GetNextWaxLine()) {
            char number[32];
            std::snprintf(number, sizeof number, "%s%.1f", out.empty() ? "" : " ",
                          ToDouble(line->GetYPosition()) - top);
            out += number;
        }
        return out;
    };
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(depths(), "14.4 28.8 43.2");

    // Bottom adds all 56.8 to each line, so 14.4 becomes 71.2. Centre adds half, 28.4. Justified
    // keeps the first line and widens both gaps by 28.4, giving 57.2 and 100.0.
    struct Case {
        int32 fValue;
        const char* fDepths;
        const char* fDumped;
        double fLastBottom;
    } cases[] = {
        {Text::kVJBottom, "71.2 85.6 100.0", " vertically bottom", 100.0},
        {Text::kVJCenter, "42.8 57.2 71.6", " vertically centre", 71.6},
        {Text::kVJJustify, "14.4 57.2 100.0", " vertically justified", 100.0},
    };
    for (const Case& c : cases) {
        // The spline names its text frame as well as the multi-column item does.
        ASSERT_EQ(Process(Justify(c.fValue == Text::kVJCenter ? TextContentOf(frame) : frame, c.fValue)), kSuccess);
        EXPECT_EQ(depths(), c.fDepths) << c.fValue;
        EXPECT_NE(DocumentDumper::Dump(fDocument).find(c.fDumped), std::string::npos) << c.fValue;
        InterfacePtr<IFrameListCompanion> companion(fStory, IID_IFRAMELISTCOMPANION);
        const K2Vector<IFrameListCompanion::ComposedLine> composed = companion->GetComposedLines(0);
        ASSERT_EQ(composed.size(), 3u);
        EXPECT_NEAR(ToDouble(composed[2].fInnerBounds.Bottom()), top + c.fLastBottom, 1e-9)
            << "what is drawn moves too";
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(depths(), "14.4 28.8 43.2");
        // The whole dump is compared, so an undo that restored the lines but left some trace of
        // the setting in the document would fail.
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
        ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(depths(), c.fDepths);
        // Back to the top, so that the next case starts from the state in before. Otherwise its
        // undo would lead to this case's setting and the comparison would fail.
        ASSERT_EQ(Process(Justify(frame, Text::kVJTop)), kSuccess);
    }

    // A value out of range and a frame without text change nothing.
    ASSERT_EQ(Process(Justify(frame, Text::kVJBottom)), kSuccess);
    const std::string bottomed = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(Process(Justify(frame, 4)), kFailure);
    EXPECT_EQ(Process(Justify(frame, -1)), kFailure);
    const UIDRef graphic = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(frame), PMRect(0, 300, 50, 350));
    ASSERT_NE(graphic, UIDRef::gNull);
    // Taken after the graphic frame is added, since its creation changes the dump by itself.
    const std::string withGraphic = DocumentDumper::Dump(fDocument);
    UIDList both(frame);
    both.Append(graphic.GetUID());
    ICommand* mixed = Justify(frame, Text::kVJCenter);
    // Replaces the list that Justify set. The text frame comes first in it, so a command that
    // changed items one by one before meeting the graphic frame would already have centred it.
    mixed->SetItemList(both);
    EXPECT_EQ(Process(mixed), kFailure);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), withGraphic) << "the text frame keeps its bottom";
    EXPECT_NE(withGraphic.find(" vertically bottom"), std::string::npos);
    EXPECT_NE(bottomed.find(" vertically bottom"), std::string::npos);
}
