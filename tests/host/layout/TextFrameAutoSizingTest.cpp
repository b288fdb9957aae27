// Auto-sized text frames: the three settings, and the frame growing and shrinking with its
// text as commands change it, about the point it keeps, undone with the change.

#include "GeometryTestFixture.h"

#include "compose/TextMetric.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "text/ITextFrameAutoSizing.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

namespace {

UIDRef TextContentOf(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    return UIDRef(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID);
}

ICommand* IntCommand(ClassID cls, const UIDRef& item, int32 value)
{
    ICommand* command = CmdUtils::CreateCommand(cls);
    InterfacePtr<IIntData> data(command, IID_IINTDATA);
    if (data) data->Set(value);
    if (command) command->SetItemList(UIDList(item));
    return command;
}

ICommand* ShrinksCommand(const UIDRef& item, bool16 shrinks)
{
    ICommand* command = CmdUtils::CreateCommand(kSetAutoSizingShrinksCmdBoss);
    InterfacePtr<IBoolData> data(command, IID_IBOOLDATA);
    if (data) data->Set(shrinks);
    if (command) command->SetItemList(UIDList(item));
    return command;
}

// The spline's path in its own space.
PMRect Path(const UIDRef& frame)
{
    InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
    return geometry ? geometry->GetPathBoundingBox() : PMRect();
}

double Wide(const char* text)
{
    double width = 0.0;
    for (const char* c = text; *c; ++c) width += TextMetric::CharWidth(*c, TextMetric::kDefaultPointSize);
    return width;
}

const double kLine = TextMetric::LineHeight(TextMetric::kDefaultPointSize);

}  // namespace

class TextFrameAutoSizingTest : public GeometryTest {
protected:
    // A 300 by 200 frame holding `text`, without undo steps.
    UIDRef Frame(const char* text, const PMRect& bounds = PMRect(36, 36, 336, 236))
    {
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, bounds, text).Build();
        fStory = builder.GetStory(0);
        return builder.GetFrame(0);
    }

    ErrorCode Set(const UIDRef& frame, int32 type, int32 point, bool16 shrinks)
    {
        // The spline names its text frame as well as the multi-column item does.
        if (ErrorCode e = Run(ShrinksCommand(frame, shrinks)); e != kSuccess) return e;
        if (ErrorCode e = Run(IntCommand(kSetAutoSizingReferencePointCmdBoss, frame, point)); e != kSuccess) return e;
        return Run(IntCommand(kSetAutoSizingTypeCmdBoss, TextContentOf(frame), type));
    }

    ErrorCode Insert(int32 at, const char* text)
    {
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        return Run(commands->InsertCmd(at, boost::make_shared<WideString>(text)));
    }

    UIDRef fStory;
};

TEST_F(TextFrameAutoSizingTest, TheSettingsSizeTheFrameAboutThePointItKeeps)
{
    // "word word" on one line, 14.4 high; the frame is 300 by 200 at (0, 0) of its own space
    // (-150, -100, 150, 100).
    const double words = Wide("word word");
    struct Case {
        int32 fType, fPoint;
        bool16 fShrinks;
        PMRect fPath;
    } cases[] = {
        {ITextFrameAutoSizing::kHeightOnly, 0, kTrue, PMRect(-150, -100, 150, -100 + kLine)},
        {ITextFrameAutoSizing::kHeightOnly, 7, kTrue, PMRect(-150, 100 - kLine, 150, 100)},
        {ITextFrameAutoSizing::kHeightOnly, 0, kFalse, PMRect(-150, -100, 150, 100)},
        {ITextFrameAutoSizing::kWidthOnly, 4, kTrue, PMRect(-words / 2, -100, words / 2, 100)},
        {ITextFrameAutoSizing::kHeightAndWidth, 8, kTrue, PMRect(150 - words, 100 - kLine, 150, 100)},
        {ITextFrameAutoSizing::kHeightAndWidth, 0, kFalse, PMRect(-150, -100, 150, 100)},
        {ITextFrameAutoSizing::kOff, 0, kTrue, PMRect(-150, -100, 150, 100)},
    };
    for (const Case& c : cases) {
        const UIDRef frame = Frame("word word");
        ASSERT_EQ(Set(frame, c.fType, c.fPoint, c.fShrinks), kSuccess);
        EXPECT_EQ(Path(frame), c.fPath) << "type " << c.fType << " point " << c.fPoint << " shrinks " << c.fShrinks;
    }
}

TEST_F(TextFrameAutoSizingTest, TheFrameFollowsItsTextAndUndoTakesBothBack)
{
    const UIDRef frame = Frame("word", PMRect(36, 36, 136, 86));
    const std::string plain = Dump();
    ASSERT_EQ(Set(frame, ITextFrameAutoSizing::kHeightOnly, 0, kTrue), kSuccess);
    EXPECT_EQ(Path(frame).Height(), kLine);
    const std::string sized = Dump();
    EXPECT_NE(sized.find("auto-size 1 keeps 0 shrinks"), std::string::npos) << sized;

    // "word " is 29.4 wide: three a line in 100 points, so 21 words take seven lines.
    std::string more;
    for (int32 i = 0; i < 20; ++i) more += " word";
    ASSERT_EQ(Insert(4, more.c_str()), kSuccess);
    EXPECT_EQ(Path(frame).Height(), 7 * kLine);
    EXPECT_EQ(Path(frame).Top(), -25) << "the top edge stays";
    InterfacePtr<IMultiColumnTextFrame> text(TextContentOf(frame), IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    EXPECT_EQ(text->GetTextSpan(), story->TotalLength()) << "nothing overset";

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), sized);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Path(frame).Height(), 7 * kLine);

    // Without shrinking the frame keeps what it grew to.
    ASSERT_EQ(Run(ShrinksCommand(frame, kFalse)), kSuccess);
    InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->DeleteCmd(4, static_cast<int32>(more.size()))), kSuccess);
    EXPECT_EQ(Path(frame).Height(), 7 * kLine);
    ASSERT_EQ(Run(ShrinksCommand(frame, kTrue)), kSuccess);
    EXPECT_EQ(Path(frame).Height(), kLine) << "setting shrinking sizes the frame at once";

    for (int32 i = 0; i < 5; ++i) ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), plain);
}

TEST_F(TextFrameAutoSizingTest, BadSettingsFailAndChangeNothing)
{
    const UIDRef frame = Frame("word");
    const std::string before = Dump();
    EXPECT_EQ(Run(IntCommand(kSetAutoSizingTypeCmdBoss, frame, 4)), kFailure);
    EXPECT_EQ(Run(IntCommand(kSetAutoSizingTypeCmdBoss, frame, -1)), kFailure);
    EXPECT_EQ(Run(IntCommand(kSetAutoSizingReferencePointCmdBoss, frame, 9)), kFailure);
    EXPECT_EQ(Run(IntCommand(kSetAutoSizingTypeCmdBoss, Page(0), 1)), kFailure) << "a page is no text frame";
    EXPECT_EQ(Dump(), before);
}

TEST_F(TextFrameAutoSizingTest, OnlyTheLastFrameOfAThreadFollowsTheText)
{
    std::string text;
    for (int32 i = 0; i < 20; ++i) text += "word ";
    DocumentBuilder builder;
    fDocument = builder.Pages(2)
                    .TextFrame(0, PMRect(0, 0, 100, 50), text.c_str())
                    .ThreadedFrame(1, PMRect(0, 0, 100, 20))
                    .Build();
    ASSERT_EQ(Set(builder.GetFrame(0), ITextFrameAutoSizing::kHeightOnly, 0, kTrue), kSuccess);
    EXPECT_EQ(Path(builder.GetFrame(0)).Height(), 50) << "the first frame passes its text on";
    ASSERT_EQ(Set(builder.GetFrame(1), ITextFrameAutoSizing::kHeightOnly, 0, kTrue), kSuccess);
    // The first frame shows three lines of three words; the last takes the other 11 words
    // and the final mark: four lines.
    EXPECT_EQ(Path(builder.GetFrame(1)).Height(), 4 * kLine);
}
