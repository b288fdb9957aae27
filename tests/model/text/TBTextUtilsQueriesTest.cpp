// What lies where: occurrences of a field before a position, per story and per frame, the
// fields of page items with their pages, the table cell of a text index and the size of
// its container, and formatted text copied into another place.

#include "FieldStoryBuilder.h"
#include "ModelHostTest.h"
#include "TextProjectFixture.h"
#include "TBProject.h"

#include "ITBTextUtils.h"
#include "TBProjectProductField.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/AttributeBossList.h"
#include "text/IItemStrand.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttributeUtils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"

#include <boost/make_shared.hpp>

#include <string>

namespace {

// Builds small documents whose fields, tables and anchored frames stand at known text indexes,
// then asks the ITBTextUtils service and the static TBTextUtils functions about those indexes. A
// test of the first fixture hands its DocumentBuilder to Build, which keeps the document and the
// first story, and reaches further stories and frames through the builder. Two more fixtures
// follow: one adds a project so that markers resolve to products and fields, the other widens
// selections in a document local to its test.
class TBTextUtilsQueriesTest : public ModelHostTest {
protected:
    TBTextUtilsQueriesTest() : ModelHostTest("textqueries") {}

    // Has to run before fStory is used. A failed ASSERT leaves just this function, so the tests
    // wrap the call in ASSERT_NO_FATAL_FAILURE; without that they would go on with a null story.
    void Build(DocumentBuilder& builder)
    {
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    int32 Instance(int32 at, const char* name, bool inFrame = false)
    {
        Utils<ITBTextUtils> utils;
        const Text::StoryRange range(at, at + 1);
        return inFrame ? utils->GetTagInstanceInFrame(::GetUIDRef(fStory), range, PMString(name))
                       : utils->GetTagInstance(::GetUIDRef(fStory), range, PMString(name));
    }

    std::string Text(ITextModel* story) const
    {
        return DocumentDumper::EscapeText(story->GetText(0, story->TotalLength()));
    }

    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
};

}  // namespace

TEST_F(TBTextUtilsQueriesTest, TheInstanceCountsEarlierFieldsOfTheSameName)
{
    // "[a] [b] [a] [A] [a]": the fields start at 0, 4, 8, 12 and 16.
    DocumentBuilder builder;
    builder.Pages(1);
    AddStory(builder, u"[a] [b] [a] [A] [a]", {"a", "b", "a", "A", "a"}, 36);
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    // The field at the position counts itself, so the one at 8 is number 2. Names are compared
    // with case: the A at 12 is number 1 and is passed over when 16 gives 3. Index 17 is the
    // content of the last field and gives the same 3 as its start marker.
    struct Case {
        int32 at;
        const char* name;
        int32 instance;
    } cases[] = {{0, "a", 1}, {4, "b", 1}, {8, "a", 2}, {16, "a", 3}, {12, "A", 1}, {17, "a", 3}};
    for (const Case& c : cases) EXPECT_EQ(Instance(c.at, c.name), c.instance) << c.at << " " << c.name;
}

TEST_F(TBTextUtilsQueriesTest, TheInstanceInAFrameCountsOnlyThatFrame)
{
    // 12 pt text in frames one line high and 20 wide: two fields ("a " is 9 points) a frame.
    DocumentBuilder threaded;
    threaded.Pages(2)
        .TextFrame(0, PMRect(0, 0, 20, 15),
                   WideString(std::u16string_view(u"\uFEFFa\uFEFF \uFEFFa\uFEFF \uFEFFa\uFEFF \uFEFFa\uFEFF")))
        .ThreadedFrame(1, PMRect(0, 0, 20, 15));
    for (int32 f = 0; f < 4; ++f) {
        // The attribute laid on the U+FEFF character makes it a marker. Field f starts at f * 4
        // and ends two characters later, so the last one has its markers at 12 and 14.
        threaded.Run(f * 4, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "a")});
        threaded.Run(f * 4 + 2, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "a")});
    }
    ASSERT_NO_FATAL_FAILURE(Build(threaded));
    // The first frame shows the fields at 0 and 4, the second those at 8 and 12. The field at 12
    // is thus fourth in the story but second in its frame.
    EXPECT_EQ(Instance(12, "a"), 4);
    EXPECT_EQ(Instance(8, "a", true), 1);
    EXPECT_EQ(Instance(12, "a", true), 2);
    EXPECT_EQ(Instance(4, "a", true), 2);
}

TEST_F(TBTextUtilsQueriesTest, FieldsOfPageItemsWithTheirPages)
{
    DocumentBuilder builder;
    builder.Pages(2);
    AddStory(builder, u"x[price] [name]", {"price", "name"}, 36);
    builder.TextFrame(1, PMRect(36, 36, 300, 136), WideString(std::u16string_view(u"\uFEFFsku\uFEFF")));
    builder.Run(0, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "sku")});
    builder.Run(4, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "sku")});
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    Utils<ITBTextUtils> utils;

    UIDList items(fDocument.GetDataBase());
    items.Append(builder.GetFrame(0).GetUID());
    items.Append(builder.GetFrame(1).GetUID());
    // names receives three strings for a field, pages and bounds one entry. Three fields give nine
    // names against three pages, and the name of field i is at 3 * i + 2.
    K2Vector<PMString> names;
    K2Vector<int32> pages;
    K2Vector<PMRect> bounds;
    ASSERT_EQ(utils->GetFields2(items, names, pages, bounds), kSuccess);
    // Fields from the end of each story towards its start.
    std::string joined;
    for (const PMString& name : names) joined += name.GetUTF8String() + "|";
    EXPECT_EQ(joined, "DS|K1|name|DS|K1|price|DS|K1|sku|");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], 0);
    EXPECT_EQ(pages[2], 1);
    // "x" (6 points) stands before "price" on the first line of a frame at 36, 36 of its page.
    EXPECT_NEAR(ToDouble(bounds[1].Left()), 36.0 + 6.0, 1e-9);
    EXPECT_NEAR(ToDouble(bounds[1].Top()), 36.0, 1e-9);

    // Grouped, the frames' text is still walked whole by GetFields2 but not by GetFields,
    // whose unresolved fields would be left out anyway.
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(UIDList(builder.GetFrame(0))));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    names.clear();
    // The command's item list, read after processing, stands for the new group. The group holds
    // the first frame alone, so name and price remain: two fields of three strings make the 6
    // below.
    ASSERT_EQ(utils->GetFields2(*group->GetItemList(), names, pages, bounds), kSuccess);
    EXPECT_EQ(names.size(), 6u);
    K2Vector<TBProjectProductField> fields;
    EXPECT_EQ(utils->GetFields(items, fields), kSuccess);
    EXPECT_TRUE(fields.empty());

    K2Vector<PMString> untouched{PMString("keep")};
    // An empty item list is a success, and the entry put into names beforehand is still there, so
    // a caller cannot rely on this call to empty its lists.
    EXPECT_EQ(utils->GetFields2(UIDList(fDocument.GetDataBase()), untouched, pages, bounds), kSuccess);
    EXPECT_EQ(untouched.size(), 1u);
}

TEST_F(TBTextUtilsQueriesTest, TheCellOrFrameHoldingAnIndexGivesItsSize)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 200, 20), "x").ThreadedFrame(0, PMRect(0, 40, 150, 90));
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 1, 2, 3);
    ASSERT_NE(table, UIDRef::gNull);
    Utils<ITBTextUtils> utils;
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(1, 2), model, start, length));

    int32 column = -1, row = -1;
    InterfacePtr<ITableModel> found(utils->QueryTablePos(fStory, start, column, row));
    EXPECT_EQ(::GetUIDRef(found), table);
    // GridAddress takes the row first, QueryTablePos hands back the column first. The cell at row
    // 1, column 2 has two different numbers, so swapped results would show.
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
    // Index 0 lies in the main text: the answer is null and column keeps its 7, so the returned
    // table must be tested before the position is used.
    column = row = 7;
    EXPECT_EQ(utils->QueryTablePos(fStory, 0, column, row), nullptr);
    EXPECT_EQ(column, 7);

    PMPoint size;
    // Inside a table the container is the cell, here one row of 18 points high. Outside, it is the
    // frame that shows the index, 200 by 20 for the x.
    ASSERT_TRUE(utils->ComputeContainerDimensions(fStory, start, size));
    EXPECT_GT(ToDouble(size.X()), 0.0);
    EXPECT_NEAR(ToDouble(size.Y()), 18.0, 1e-9);
    ASSERT_TRUE(utils->ComputeContainerDimensions(fStory, 0, size));
    EXPECT_EQ(size, PMPoint(200, 20));
    // The table's rows went on to the second frame and the final mark is overset: the last frame.
    ASSERT_TRUE(utils->ComputeContainerDimensions(fStory, 2, size));
    EXPECT_EQ(size, PMPoint(150, 50));
}

// Every index of every cell finds its table and cell, also when a table grew after another
// was made (its new cells' text then follows the other table's).
TEST_F(TBTextUtilsQueriesTest, EveryCellIndexFindsItsTableAndCell)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 400, 400), "ab");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    const UIDRef first = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 1, 2, 2);
    const UIDRef second = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 0, 1, 3);
    ASSERT_NE(first, UIDRef::gNull);
    ASSERT_NE(second, UIDRef::gNull);
    // The row joins the first table when the second already has its cells, so the first table's
    // cell text no longer lies in one piece. A search that took a table's text for one block would
    // go wrong on the new cells.
    ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(TableCommandUtils::CreateInsertRowsCmd(first, 1, 1))),
              kSuccess);
    InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
    Utils<ITBTextUtils> utils;
    for (const UIDRef& table : {first, second}) {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        for (const GridAddress& cell : model->GetCellsInArea(model->GetTotalArea())) {
            SCOPED_TRACE(std::to_string(cell.Row()) + "," + std::to_string(cell.Col()));
            int32 start = 0, length = 0;
            // The start is read anew for each cell, because the xy put into an earlier cell moves
            // the text behind it by two characters.
            ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(cell, model, start, length));
            ASSERT_EQ(CmdUtils::ProcessCommand(
                          InterfacePtr<ICommand>(commands->InsertCmd(start, boost::make_shared<WideString>("xy")))),
                      kSuccess);
            // With xy inserted, a cell that was empty holds x, y and its end mark, so these two
            // are its first and last index.
            for (const int32 at : {start, start + 2}) {
                int32 column = -1, row = -1;
                InterfacePtr<ITableModel> found(utils->QueryTablePos(fStory, at, column, row));
                EXPECT_EQ(::GetUIDRef(found), table);
                EXPECT_EQ(GridAddress(row, column), cell);
            }
        }
    }
    int32 column = 7, row = 7;
    // The last index of the main text and the index just past the whole story belong to no cell;
    // both give null and leave column at 7.
    EXPECT_EQ(utils->QueryTablePos(fStory, fStory->GetPrimaryStoryThreadSpan() - 1, column, row), nullptr);
    EXPECT_EQ(utils->QueryTablePos(fStory, fStory->TotalLength(), column, row), nullptr);
    EXPECT_EQ(column, 7);
}

TEST_F(TBTextUtilsQueriesTest, CopiedTextKeepsItsFormattingAndReplacesNothing)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 200, 100), "big small");
    builder.Run(0, 3, {TestAttributes::PointSize(20)});
    builder.TextFrame(0, PMRect(0, 120, 200, 200), "12345678");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    InterfacePtr<ITextModel> target(builder.GetStory(1), IID_ITEXTMODEL);
    Utils<ITBTextUtils> utils;

    // Only the start of the target range matters: the five characters go in at 2, and the 34567
    // that the range 2 to 7 covers stays, which gives 12big s345678.
    ASSERT_EQ(utils->CopyText(builder.GetStory(0), Text::StoryRange(0, 5), builder.GetStory(1), Text::StoryRange(2, 7)),
              kSuccess);
    EXPECT_EQ(Text(target), "12big s345678<000D>");
    InterfacePtr<ITextAttrRealNumber> size(static_cast<ITextAttrRealNumber*>(
        StyleUtils::QueryEffectiveAttribute(target, 3, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    ASSERT_TRUE(size);
    EXPECT_DOUBLE_EQ(ToDouble(size->Get()), 20.0);

    EXPECT_EQ(utils->InsertText(target, WideString("!"), 0), kSuccess);
    EXPECT_EQ(Text(target), "!12big s345678<000D>");
    EXPECT_NE(utils->InsertText(target, WideString("!"), 99), kSuccess);
    EXPECT_EQ(utils->CopyText(UIDRef::gNull, Text::StoryRange(0, 1), builder.GetStory(1), Text::StoryRange(0, 0)),
              kFailure);
}

// The copy keeps the formatting of the paragraphs the copied text ends and a copy of every
// frame anchored in it; undone, nothing of it stays.
TEST_F(TBTextUtilsQueriesTest, CopiedTextKeepsItsParagraphsAndAnchoredFrames)
{
    DocumentBuilder builder;
    // The anchor character stands at 4, behind big at 0 to 2 and the paragraph mark at 3. It is a
    // bare placeholder until Anchor hangs the third frame on it.
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 200, 100), WideString(std::u16string(u"big\r\uFFFCsmall")));
    builder.TextFrame(0, PMRect(0, 120, 200, 200), "12");
    builder.TextFrame(0, PMRect(0, 220, 40, 260), "inline");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    ASSERT_NO_FATAL_FAILURE(Anchor(builder.GetStory(0), builder.GetFrame(2), 4));
    InterfacePtr<ITextAttrRealNumber> space(static_cast<ITextAttrRealNumber*>(
        Utils<ITextAttributeUtils>()->CreateTextAttribute(kTextAttrSpaceBeforeBoss, IID_ITEXTATTRREALNUMBER)));
    space->Set(PMReal(12));
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(space);
    InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
    // Applied to the paragraph strand, the empty range at 0 is enough to format the whole first
    // paragraph, whose mark is at 3.
    InterfacePtr<ICommand> apply(commands->ApplyCmd(0, 0, list, kParaAttrStrandBoss));
    ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    InterfacePtr<ITextModel> target(builder.GetStory(1), IID_ITEXTMODEL);
    const std::string before = DocumentDumper::Dump(fDocument);

    // The sequence makes the copy a single undo step however many commands it runs, and it has to
    // be closed before Undo is called.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(Utils<ITBTextUtils>()->CopyText(builder.GetStory(0), Text::StoryRange(0, 10), builder.GetStory(1),
                                              Text::StoryRange(1, 1)),
              kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(Text(target), "1big<000D><FFFC>small2<000D>");
    InterfacePtr<ITextAttrRealNumber> copied(static_cast<ITextAttrRealNumber*>(
        StyleUtils::QueryEffectiveAttribute(target, 1, kTextAttrSpaceBeforeBoss, IID_ITEXTATTRREALNUMBER)));
    ASSERT_TRUE(copied);
    EXPECT_DOUBLE_EQ(ToDouble(copied->Get()), 12.0);
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(target->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    // The copy went in at 1 and the anchor character was at 4 in the source, so its copy stands at
    // 1 + 4 = 5. The strand gives the inline object there, whose one child is the copied frame.
    const UID inlineUID = owned->GetOwnedUID(5, kInlineBoss);
    ASSERT_TRUE(inlineUID.IsValid()) << DocumentDumper::DumpStory(builder.GetStory(1));
    InterfacePtr<IHierarchy> anchor(fDocument.GetDataBase(), inlineUID, IID_IHIERARCHY);
    ASSERT_EQ(anchor->GetChildCount(), 1);
    EXPECT_NE(anchor->GetChildUID(0), builder.GetFrame(2).GetUID()) << "a copy, the original stays where it hangs";
    InterfacePtr<IItemStrand> sourceOwned(
        static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    EXPECT_TRUE(sourceOwned->GetOwnedUID(4, kInlineBoss).IsValid());

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

namespace {

// Needs the project fixture because GetFields returns product and field objects, which a project
// has to supply; in the test above, without a project, its list stays empty.
class TBTextUtilsFieldsTest : public TextProjectFixture {
protected:
    TBTextUtilsFieldsTest() : TextProjectFixture("textfields") {}
};

}  // namespace

// GetFields reads only the text a selected frame shows itself: a group's nested frames give
// nothing, where GetFields2 reports their fields.
TEST_F(TBTextUtilsFieldsTest, GetFieldsLeavesOutTheTextOfFramesInsideASelectedGroup)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Price", "Name"}, {{"K1", "10", "Nut"}}));
    dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
    DocumentBuilder builder;
    builder.Pages(1);
    // Grows by 150 before each use, so the frames run from 186 to 286 and from 336 to 436 and do
    // not overlap.
    int32 top = 36;
    for (const char* field : {"Price", "Name"}) {
        top += 150;
        builder.TextFrame(0, PMRect(36, top, 300, top + 100), WideString(std::u16string_view(u"\uFEFFv\uFEFF")));
        builder.Run(0, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, field, "K1", "Catalogue")});
        builder.Run(2, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, field, "K1", "Catalogue")});
    }
    fDocument = builder.Build();
    ASSERT_NE(fDocument, UIDRef::gNull);
    Utils<ITBTextUtils> utils;
    // Writes the resolved fields as key and name in the order returned, and checks the return code
    // of the call on the way.
    const auto fieldNames = [&](const UIDList& items) {
        K2Vector<TBProjectProductField> fields;
        EXPECT_EQ(utils->GetFields(items, fields), kSuccess);
        std::string names;
        for (const TBProjectProductField& field : fields)
            names += field.GetProduct()->GetUniqueIdentifier().GetUTF8String() + ":" +
                     field.GetField()->GetName().GetUTF8String() + " ";
        return names;
    };
    UIDList frames(DB());
    frames.Append(builder.GetFrame(0).GetUID());
    frames.Append(builder.GetFrame(1).GetUID());
    EXPECT_EQ(fieldNames(frames), "K1:Price K1:Name ");

    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(frames));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    const UIDList grouped = *group->GetItemList();
    EXPECT_EQ(fieldNames(grouped), "");
    K2Vector<PMString> names;
    K2Vector<int32> pages;
    K2Vector<PMRect> bounds;
    ASSERT_EQ(utils->GetFields2(grouped, names, pages, bounds), kSuccess);
    EXPECT_EQ(names.size(), 6u) << "both nested frames' fields";
}

namespace {

class TBTextSelectionTest : public ModelHostTest {
protected:
    TBTextSelectionTest() : ModelHostTest("textselection") {}
};

TEST_F(TBTextSelectionTest, SelectionsWidenToWholeFields)
{
    // 0 start marker, 1-2 "ab", 3 end marker, 4 space, 5-6 "cd".
    DocumentBuilder builder;
    AddStory(builder, u"[ab] cd", {"Name"}, 36);
    const UIDRef document = builder.Build();
    ASSERT_NE(document, UIDRef::gNull);
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    // Ends are exclusive, so the whole field is 0 to 4. A caret in plain text grows by one
    // character to each side, from 5 to 4 and 6; at 0 nothing stands before it, which leaves 0 to
    // 1. In the last case the end at 6 is in plain text and stays, while the start moves to 0.
    const struct {
        const char* fName;
        RangeData fRange;
        RangeData fExpected;
    } cases[] = {
        {"a caret at 0", RangeData(0, 0), RangeData(0, 1)},
        {"a caret inside the field", RangeData(2, 2), RangeData(0, 4)},
        {"a caret in plain text", RangeData(5, 5), RangeData(4, 6)},
        {"a range inside the field", RangeData(1, 3), RangeData(0, 4)},
        {"a range from the field into plain text", RangeData(2, 6), RangeData(0, 6)},
    };
    for (const auto& c : cases) {
        RangeData range = c.fRange;
        TBTextUtils::FixupTextSelection(story.get(), range);
        EXPECT_EQ(range.Start(), c.fExpected.Start()) << c.fName;
        EXPECT_EQ(range.End(), c.fExpected.End()) << c.fName;
    }
    int32 position = 2;
    // The end of a tag is the index of its end marker, 3, and not the index behind it, unlike the
    // exclusive range ends above.
    TBTextUtils::MovePositionToEndOfTag(::GetUIDRef(story), position);
    EXPECT_EQ(position, 3);
    position = 2;
    TBTextUtils::MovePositionToStartOfTag(::GetUIDRef(story), position);
    EXPECT_EQ(position, 0);
    position = 5;
    TBTextUtils::MovePositionToStartOfTag(::GetUIDRef(story), position);
    EXPECT_EQ(position, 5) << "outside every field a position stays";
}

}  // namespace
