// Text frames: columns and insets shape the columns, and the frame-list companion tells
// which frame and column show each index of a threaded story.

#include "GeometryTestFixture.h"

#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextColumns.h"
#include "layout/ITextFrameColumn.h"
#include "layout/ITextInset.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

#include <vector>

namespace {

UIDRef TextContent(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    return UIDRef(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID);
}

std::vector<UIDRef> Columns(const UIDRef& frame)
{
    const UIDRef text = TextContent(frame);
    InterfacePtr<IHierarchy> hierarchy(text, IID_IHIERARCHY);
    std::vector<UIDRef> columns;
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i)
        columns.push_back(UIDRef(text.GetDataBase(), hierarchy->GetChildUID(i)));
    return columns;
}

ICommand* ColumnsCommand(const UIDRef& item, int32 count)
{
    ICommand* command = CmdUtils::CreateCommand(kChangeNumOfColumnsCmdBoss);
    InterfacePtr<ITextColumns> data(command, IID_ITEXTCOLUMNS);
    if (data) data->SetNumberOfColumns(count);
    if (command) command->SetItemList(UIDList(item));
    return command;
}

ICommand* InsetCommand(const UIDRef& item, const PMRect& inset)
{
    ICommand* command = CmdUtils::CreateCommand(kSetTextInsetCmdBoss);
    InterfacePtr<ITextInset> data(command, IID_ITEXTINSET);
    if (data) data->SetInset(inset);
    if (command) command->SetItemList(UIDList(item));
    return command;
}

// (start, span) pairs of each column of `frame`.
std::vector<std::pair<int32, int32>> Shown(const UIDRef& frame)
{
    std::vector<std::pair<int32, int32>> shown;
    for (const UIDRef& column : Columns(frame)) {
        InterfacePtr<ITextFrameColumn> data(column, IID_ITEXTFRAMECOLUMN);
        shown.emplace_back(data->GetTextStart(), data->GetTextSpan());
    }
    return shown;
}

using Ranges = std::vector<std::pair<int32, int32>>;

}  // namespace

TEST_F(GeometryTest, ColumnsShareTheTextAreaLessInsets)
{
    DocumentBuilder builder;
    fDocument = builder.TextFrame(0, PMRect(36, 36, 360, 236), "text").Build();
    const UIDRef frame = builder.GetFrame(0);
    ASSERT_EQ(Columns(frame).size(), 1u);
    EXPECT_EQ(Bounds(Columns(frame)[0]), PMRect(36, 36, 360, 236));

    const std::string before = Dump();
    ASSERT_EQ(Run(ColumnsCommand(frame, 3)), kSuccess);
    ASSERT_EQ(Run(InsetCommand(Columns(frame)[1], PMRect(6, 10, 6, 10))), kSuccess) << "a column names its frame";
    // 324 wide less 12 of insets, less two 12 point gutters: three columns of 96.
    const std::vector<UIDRef> columns = Columns(frame);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(Bounds(columns[0]), PMRect(42, 46, 138, 226));
    EXPECT_EQ(Bounds(columns[1]), PMRect(150, 46, 246, 226));
    EXPECT_EQ(Bounds(columns[2]), PMRect(258, 46, 354, 226));
    InterfacePtr<ITextFrameColumn> middle(columns[1], IID_ITEXTFRAMECOLUMN);
    EXPECT_EQ(middle->GetColumnIndex(), 1);
    EXPECT_EQ(middle->GetColumnBounds(), PMRect(-48, -90, 48, 90)) << "in the frame's inner space";
    const std::string after = Dump();
    EXPECT_NE(after.find("insets 6 10 6 10\n"), std::string::npos) << after;
    EXPECT_NE(after.find("columns 3 gutter 12\n"), std::string::npos) << after;

    // Two steps, each undone and redone.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Dump(), after);

    EXPECT_EQ(Run(ColumnsCommand(frame, 0)), kFailure);
    EXPECT_EQ(Run(InsetCommand(frame, PMRect(-1, 0, 0, 0))), kFailure);
    EXPECT_EQ(Run(ColumnsCommand(Page(0), 2)), kFailure) << "a page has no text";
}

TEST_F(GeometryTest, BreaksShareAThreadOutAmongFramesAndColumns)
{
    // Frame 1 has two columns; the text breaks to its second column, to frame 2, and then
    // once more after frame 2's last column, so "gh" and the final mark are overset.
    const std::u16string text =
        u"ab\x1C"
        u"cd\x1D"
        u"ef\x1D"
        u"gh";
    DocumentBuilder builder;
    fDocument = builder.Pages(2)
                    .TextFrame(0, PMRect(36, 36, 336, 236), WideString(text))
                    .ThreadedFrame(1, PMRect(36, 36, 336, 236))
                    .Build();
    const UIDRef first = builder.GetFrame(0), second = builder.GetFrame(1);
    ASSERT_EQ(Run(ColumnsCommand(first, 2)), kSuccess);
    InterfacePtr<IFrameListCompanion> companion(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
    ASSERT_TRUE(companion);

    const int32 frames[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, -1, -1, -1};
    for (int32 at = 0; at < 12; ++at) EXPECT_EQ(companion->GetFrameIndex(at), frames[at]) << "index " << at;
    EXPECT_EQ(companion->GetFrameIndex(-1), -1);
    EXPECT_EQ(Shown(first), (Ranges{{0, 3}, {3, 3}}));
    EXPECT_EQ(Shown(second), (Ranges{{6, 3}}));
    EXPECT_EQ(companion->GetColumnUID(4), Columns(first)[1].GetUID());
    EXPECT_EQ(companion->GetColumnUID(10), kInvalidUID);

    InterfacePtr<IMultiColumnTextFrame> secondText(TextContent(second), IID_IMULTICOLUMNTEXTFRAME);
    EXPECT_EQ(secondText->GetTextStart(), 6);
    EXPECT_EQ(secondText->GetTextSpan(), 3);

    // A frame break in the first column skips the second: it shows nothing where frame 2 begins.
    InterfacePtr<ITextModelCmds> commands(builder.GetStory(0), IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->InsertCmd(1, boost::make_shared<WideString>(std::u16string_view(u"\x1D")))), kSuccess);
    EXPECT_EQ(Shown(first), (Ranges{{0, 2}, {2, 0}}));
    EXPECT_EQ(Shown(second), (Ranges{{2, 2}})) << "its one column ends at the column break";
}

TEST_F(GeometryTest, ASingleFrameShowsTheWholeStory)
{
    DocumentBuilder builder;
    fDocument = builder.TextFrame(0, PMRect(36, 36, 336, 236), WideString(std::u16string_view(u"one\x1Ctwo"))).Build();
    const UIDRef frame = builder.GetFrame(0);
    InterfacePtr<IMultiColumnTextFrame> text(TextContent(frame), IID_IMULTICOLUMNTEXTFRAME);
    EXPECT_EQ(text->GetTextStart(), 0);
    EXPECT_EQ(text->GetTextSpan(), 4) << "up to the break out of its one column; what follows is overset";

    DocumentBuilder plain;
    plain.TextFrame(0, PMRect(36, 36, 336, 236), "one\rtwo").Build();
    InterfacePtr<IMultiColumnTextFrame> whole(TextContent(plain.GetFrame(0)), IID_IMULTICOLUMNTEXTFRAME);
    EXPECT_EQ(whole->GetTextSpan(), 8) << "every character, the final mark too";
    InterfacePtr<IFrameListCompanion> companion(plain.GetStory(0), IID_IFRAMELISTCOMPANION);
    EXPECT_EQ(companion->GetFrameIndex(7), 0);
    EXPECT_EQ(companion->GetFrameIndex(8), -1);
}
