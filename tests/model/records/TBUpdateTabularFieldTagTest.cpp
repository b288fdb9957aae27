// Tagged frames of a tabular field in table cells: a graphic cell's frame and a frame
// anchored in a cell's text are pointed at their row's tabular cell when a prototype table
// is populated, and the identifiers they carry read back.

#include "ModelHostTest.h"
#include "SizesTable.h"

#include "../project/TBTestProjects.h"
#include "ITBCommands.h"
#include "ITBTextUtils.h"
#include "ITBPageItemData.h"
#include "ITBTablePopulationData.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBTabularData.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"
#include "TBUpdateTabularFieldTag.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The no-translate flag keeps names such as "Sizes" literal, so comparisons see the same
// characters on both sides and no string table is consulted.
PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Takes over the caller's reference to the command, so the pointer passed in must not be used
// afterwards unless the caller holds a reference of its own. A null command counts as a failure
// instead of crashing the test.
ErrorCode Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The result is already saved. The global error code is cleared because a leftover error would
    // make the host refuse the commands that follow, and one failure would then spread through the
    // rest of the test.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

class TBTabularFrameTest : public ModelHostTest {
protected:
    TBTabularFrameTest() : ModelHostTest("tabframe") {}

    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the wrapper is
        // needed to stop here too before a half-built host is used.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The names "Shop", "P1" and "Sizes" must match those TaggedFrame writes into its tags,
        // since a tag refers to its project, record and field by name.
        fProject = InterfacePtr<ITBProject>(OpenTestProject(Text("Shop")), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        fRecord = new TBRecord(Text("P1"));
        fSizes = new TBField(Text("Sizes"), Text(""));
        fRecord->AddField(fSizes);
        dynamic_cast<TBProject*>(fProject.get())->AddRecord(fRecord);
        fDocument = fBuilder.TextFrame(0, PMRect(36, 36, 576, 756), "Sizes").Build();
        fStory = InterfacePtr<ITextModel>(fBuilder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    void TearDown() override
    {
        // The interfaces are let go before the base class tears down what they belong to, so the
        // base call has to stay last.
        fStory.reset();
        fProject.reset();
        ModelHostTest::TearDown();
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }

    // Sizes as the tabular field of SizesTable.h: rows S, M and L under a header. One reference.
    ITBTabularData* QuerySizesTable()
    {
        // The leading :: picks the free function. Without it the name would resolve to this
        // member, which takes no arguments. The caller receives the reference and has to adopt it,
        // as the tests do with kFalse or an InterfacePtr.
        return ::QuerySizesTable(fSizes, fDefinition.get(), fProject.get(), fRecord);
    }

    // A 20 x 10 frame on the first page, tagged with the Sizes field of P1.
    UIDRef TaggedFrame()
    {
        // The page is found by climbing from the text frame to the root of its hierarchy and going
        // down again: child 0 of the root holds the pages, and its first child is the page wanted.
        InterfacePtr<IHierarchy> textFrame(fBuilder.GetFrame(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spread(textFrame->QueryRoot());
        InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
        const UIDRef page(DB(), pages->GetChildUID(0));
        const UIDRef frame =
            FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(400, 400, 420, 410));
        // EXPECT is used because ASSERT can't return from a function that gives back a value. A
        // failed command is therefore reported and the frame is still returned.
        EXPECT_EQ(Process(Utils<ITBCommands>()->QueryTBSetPageItemDataCmd(frame, Text("Shop"), Text("P1"), Text("Sizes"),
                                                                       int16{0})),
                  kSuccess);
        return frame;
    }

    // The frame anchored at the start of the cell's text.
    UIDRef AnchorTaggedFrame(ITableModel* table, const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        EXPECT_TRUE(TBTextUtils::GetTableCellStartLength(cell, table, start, length));
        // The character goes in first because the command below addresses the same index, start,
        // and needs something there to carry the frame.
        EXPECT_TRUE(TBTextUtils::InsertText(fStory.get(), Text("\xEF\xBF\xBC"), start));
        const UIDRef frame = TaggedFrame();
        // The raw pointer keeps the creation reference for Process to take over, while range and
        // item hold references of their own. Using command after Process would be wrong.
        ICommand* command = CmdUtils::CreateCommand(kChangeILGCmdBoss, UIDList(::GetUIDRef(fStory.get())));
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> item(command, IID_IUIDDATA);
        range->Set(start, start, 0);
        item->Set(frame);
        EXPECT_EQ(Process(command), kSuccess);
        return frame;
    }

    // The page item anchored in the cell's text.
    UIDRef AnchoredIn(ITableModel* table, const GridAddress& cell) const
    {
        // Gives the null reference when the cell has no text range, when it doesn't hold exactly
        // one owned item, or when that item doesn't have exactly one child. A stray second frame
        // thus fails a comparison instead of being overlooked.
        int32 start = 0, length = 0;
        if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return UIDRef::gNull;
        InterfacePtr<IItemStrand> strand(
            static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList items;
        strand->CollectOwnedItems(start, length, &items);
        if (items.size() != 1) return UIDRef::gNull;
        // The owned item in the text is the anchor object, not the frame itself. The frame is the
        // anchor's single child, which is what AnchorTaggedFrame returned.
        InterfacePtr<IHierarchy> anchor(DB(), items[0].fUID, IID_IHIERARCHY);
        return anchor && anchor->GetChildCount() == 1 ? UIDRef(DB(), anchor->GetChildUID(0)) : UIDRef::gNull;
    }

    // The command as UTF-8, or "-" when there is none. A null frame gives "-" as well, tested
    // before the lookup, so a frame that wasn't found shows up as a readable mismatch.
    static std::string Command(const UIDRef& frame)
    {
        PMString command;
        if (!frame.GetDataBase() || !Utils<ITBUtils>()->GetComputedFieldCommand(frame, command)) return "-";
        return command.GetUTF8String();
    }

    InterfacePtr<ITBProject> fProject;
    // Plain pointers to objects handed on in SetUp. The tests use them only before TearDown lets
    // the project go.
    TBRecord* fRecord = nullptr;
    TBField* fSizes = nullptr;
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    // kTrue adds a reference for the newly made object, in contrast to kFalse elsewhere in these
    // tests, which adopts one that a query already counted.
    TBRefCountedPtr<TBFieldDefinition> fDefinition{new TBFieldDefinition, kTrue};
};

// Builds a one-row template, populates it inside one command sequence, checks the rows that result
// and then undoes the whole. The setup commands stay outside the sequence so that undo stops right
// after them.
TEST_F(TBTabularFrameTest, EachRepeatedRowsFramesShowTheirOwnRowAndTheTemplatesCountsGo)
{
    TBRefCountedPtr<ITBTabularData> sizes(QuerySizesTable(), kFalse);
    ASSERT_TRUE(sizes);
    // A header row, and a template row holding a tagged frame in a graphic cell and one
    // anchored in the text of the next cell.
    const UIDRef tableRef = TableUtils::CreateTable(::GetUIDRef(fStory.get()), 2, 2);
    // One header row and no footer, so row 1 is the only body row and serves as the template.
    ASSERT_EQ(Process(TableCommandUtils::CreateSetTableSectionsCmd(tableRef, 1, 0)), kSuccess);
    InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
    const UIDRef inCell = TaggedFrame();
    ASSERT_EQ(Process(CellContentUtils::CreateConvertToGraphicCellCmd(tableRef, GridAddress(1, 0), inCell)), kSuccess);
    const UIDRef anchored = AnchorTaggedFrame(table.get(), GridAddress(1, 1));
    // One placement from each of the two TaggedFrame calls. This is the starting value for the
    // count after population and the value undo must restore.
    ASSERT_EQ(fSizes->GetPlacedCount(), 2);
    // Taken after the setup and before the first population command. Taken any earlier, it could
    // not equal the document after the single undo.
    const std::string before = DocumentDumper::Dump(fDocument);

    InterfacePtr<ITBTablePopulationData> population(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    PMString message;
    // The sequence joins the commands of the population into one undo step, which the single Undo
    // below depends on.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(sizes->PopulateTableProtoype(table.get(), population.get(), message), 0) << message.GetUTF8String();
    CmdUtils::EndCommandSequence(sequence);

    ASSERT_EQ(table->GetTotalRows().count, 4) << "the header and a copy of the template per size";
    EXPECT_EQ(CellContentUtils::GetPageItem(table.get(), GridAddress(1, 0)), inCell) << "the template keeps its frame";
    EXPECT_EQ(AnchoredIn(table.get(), GridAddress(1, 1)), anchored);
    const char* const rows[] = {"S", "M", "L"};
    // Row 0 is the header, so body row n shows rows[n - 1]. Row 2, for example, expects
    // TABLESTR('0','M'): the first argument is the same throughout and the second follows the row.
    for (int32 row = 1; row < 4; ++row) {
        SCOPED_TRACE(row);
        const std::string expected = std::string("TABLESTR('0','") + rows[row - 1] + "')";
        const UIDRef cellFrame = CellContentUtils::GetPageItem(table.get(), GridAddress(row, 0));
        const UIDRef textFrame = AnchoredIn(table.get(), GridAddress(row, 1));
        EXPECT_EQ(Command(cellFrame), expected);
        EXPECT_EQ(Command(textFrame), expected);
        // The product template filled the specifier the relink made: a field frame of the
        // record that shows its row's cell.
        for (const UIDRef& frame : {cellFrame, textFrame}) {
            InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
            ASSERT_TRUE(tag);
            EXPECT_EQ(tag->GetType(), ITBPageItemData::kFieldFrame);
            EXPECT_EQ(tag->GetFieldName(), Text("Sizes"));
            EXPECT_EQ(tag->GetUniqueIdentifier(), Text("P1"));
        }
    }
    // The template's two counts go and three rows of two frames come: 2 - 2 + 6 = 6. Were the
    // template's counts kept, the result would be 8.
    EXPECT_EQ(fSizes->GetPlacedCount(), 6)
        << "each template frame is placed once less, and each frame of a row is placed as its cell";

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "one undo step takes the population back";
    // Both frames existed before the population, so their references are still valid after the
    // undo, and they have lost the commands it gave them.
    EXPECT_EQ(Command(inCell), "-");
    EXPECT_EQ(Command(anchored), "-");
    // The count is held by the field object of the project, so it is checked separately from the
    // document's dump.
    EXPECT_EQ(fSizes->GetPlacedCount(), 2);
}

// The field's placement in text goes when the update turns it into a specifier, unless the
// plug-in has switched placed-count tracking off for its own rebuilding.
TEST_F(TBTabularFrameTest, UpdatingAFieldInTextLowersItsCountOnlyWhileTracking)
{
    InterfacePtr<ITBTabularData> sizes(QuerySizesTable());
    ASSERT_TRUE(sizes);
    // The marker is made on its own and not applied to the story. ProcessTag gets it as the start
    // tag together with a null end tag.
    InterfacePtr<ITBTagBoundsAttrData> start(Utils<ITBTextMarkers>()->QueryAttribute(
        ITBTagBoundsAttrData::eFieldStart, Text("Shop"), Text("P1"), Text("Sizes"), 0));
    ASSERT_TRUE(start);
    Utils<ITBTagUtils> tags;
    for (const bool suspended : {true, false}) {
        // Set again on each pass so that the two passes don't depend on one another: suspended
        // leaves 1, tracking gives 1 - 1 = 0.
        fSizes->SetPlacedCount(1);
        if (suspended) tags->SuspendPlaceCountTracking();
        TBUpdateTabularFieldTag update(dynamic_cast<TBTabularData*>(sizes.get()), 0, Text("Sizes"), Text("R1"),
                                       nullptr);
        // The range 0 to 5 is as long as the word Sizes that the frame was built with.
        EXPECT_TRUE(update.ProcessTag(fStory.get(), 0, 5, start, nullptr, kFalse));
        // Has to match the suspension above before the next pass, or the tracking case would run
        // with tracking still off.
        if (suspended) tags->ResumePlaceCountTracking();
        EXPECT_EQ(fSizes->GetPlacedCount(), suspended ? 1 : 0) << (suspended ? "suspended" : "tracking");
    }
}

TEST_F(TBTabularFrameTest, AFramesTabularIdentifiersComeFromItsCommand)
{
    const UIDRef frame = TaggedFrame();
    // The outputs are passed in reverse: the command's second argument comes out first. For
    // TABLESTR('Price','M'), second is "M" and first is "Price".
    PMString second, first;
    EXPECT_FALSE(Utils<ITBTagUtils>()->GetTabularFieldChildIDs(frame, second, first)) << "no command";
    // An empty argument still counts as found, but a missing one doesn't: TABLESTR('a','')
    // succeeds and TABLESTR('a') fails, as does a command of another kind.
    const struct {
        const char* fCommand;
        bool fFound;
        const char* fFirst;
        const char* fSecond;
    } cases[] = {
        {"TABLESTR('Price','M')", true, "Price", "M"},
        {"TABLESTR('a','')", true, "a", ""},
        {"TABLESTR('a')", false, "", ""},
        {"SUM(1,2)", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fCommand);
        Utils<ITBUtils>()->SetComputedFieldCommand(frame, Text(c.fCommand));
        // Cleared so that IDs left from the previous case can't make this one pass.
        second = first = PMString();
        EXPECT_EQ(Utils<ITBTagUtils>()->GetTabularFieldChildIDs(frame, second, first), c.fFound ? kTrue : kFalse);
        // What the outputs hold after a miss is left open, so they are not compared.
        if (!c.fFound) continue;
        EXPECT_EQ(first, Text(c.fFirst));
        EXPECT_EQ(second, Text(c.fSecond));
    }

    // A field marker in text keeps its command with the marker's data.
    const std::u16string field{0xFEFF, u'x', 0xFEFF};
    // Inserted at 0, the three units take indexes 0, 1 and 2: start marker, content, end marker.
    // The attributes below have to sit on 0 and 2, and the command is then read and written
    // through index 0.
    ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), boost::make_shared<WideString>(field), 0));
    Utils<ITBTextMarkers> markers;
    ASSERT_TRUE(markers->ApplyCharAttribute(fStory.get(), 0, ITBTagBoundsAttrData::eFieldStart, Text("Shop"), Text("P1"),
                                            Text("Sizes"), 0, 1));
    ASSERT_TRUE(markers->ApplyCharAttribute(fStory.get(), 2, ITBTagBoundsAttrData::eFieldEnd, Text("Shop"), Text("P1"),
                                            Text("Sizes"), 0, 1));
    EXPECT_FALSE(Utils<ITBTagUtils>()->GetTabularFieldChildIDs(fStory.get(), 0, second, first)) << "no command yet";
    ASSERT_TRUE(Utils<ITBUtils>()->SetComputedContent(fStory.get(), 0, Text("TABLESTR('Price','L')")));
    second = first = PMString();
    ASSERT_TRUE(Utils<ITBTagUtils>()->GetTabularFieldChildIDs(fStory.get(), 0, second, first));
    EXPECT_EQ(first, Text("Price"));
    EXPECT_EQ(second, Text("L"));
}

// Keeps the frames handed to it with the cell being walked, and stops the walk at `stopAt`.
class FrameRecorder : public TBTagProcessor {
public:
    // With the default of -1 the recorder doesn't end a walk, since the number of frames is never
    // negative.
    explicit FrameRecorder(int32 stopAt = -1) : fStopAt(stopAt) {}

    // A nonzero answer lets the walk go on. Text tags and adorned stories are passed over without
    // being recorded.
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*, bool16) override
    {
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    // The frame is stored before the stop is tested, so the one that ends the walk is in the list
    // too. With stopAt 1, the first frame gives size 1 and the answer kFalse.
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData*) override
    {
        fFrames.push_back(frame);
        fCells.push_back(fCell);
        return static_cast<int32>(fFrames.size()) == fStopAt ? kFalse : kTrue;
    }

    // Written by the walk when its address is passed to CallTagProcessor, and copied at each
    // callback because the next cell overwrites it. In a walk not given the address it keeps its
    // initial value.
    GridAddress fCell;
    std::vector<UIDRef> fFrames;
    // Runs parallel to fFrames: entry i is the cell in which frame i was met.
    std::vector<GridAddress> fCells;

private:
    int32 fStopAt;
};

TEST_F(TBTabularFrameTest, TableWalksHandOnTheFramesOfGraphicCellsOnce)
{
    const UIDRef tableRef = TableUtils::CreateTable(::GetUIDRef(fStory.get()), 2, 2);
    InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
    const UIDRef first = TaggedFrame();
    const UIDRef second = TaggedFrame();
    const UIDRef untagged = TaggedFrame();
    // TaggedFrame always tags, so an untagged frame is made by clearing the data again.
    ASSERT_EQ(Process(Utils<ITBCommands>()->QueryClearPageItemDataCmd(untagged)), kSuccess);
    ASSERT_EQ(Process(CellContentUtils::CreateConvertToGraphicCellCmd(tableRef, GridAddress(0, 1), first)), kSuccess);
    ASSERT_EQ(Process(CellContentUtils::CreateConvertToGraphicCellCmd(tableRef, GridAddress(1, 0), untagged)), kSuccess);
    ASSERT_EQ(Process(CellContentUtils::CreateConvertToGraphicCellCmd(tableRef, GridAddress(1, 1), second)), kSuccess);

    // An untagged frame is the processor's too: it may be the one to tag it.
    FrameRecorder all;
    EXPECT_TRUE(Utils<ITBTableUtils>()->CallTagProcessor(table.get(), &all, nullptr, &all.fCell));
    // The order is row by row, not the order in which the frames were made: untagged was created
    // last but sits in (1, 0), ahead of second in (1, 1). Cell (0, 0) is still a text cell and
    // adds nothing.
    EXPECT_EQ(all.fFrames, (std::vector<UIDRef>{first, untagged, second}));
    EXPECT_EQ(all.fCells, (std::vector<GridAddress>{GridAddress(0, 1), GridAddress(1, 0), GridAddress(1, 1)}));

    // The table holds fields through its tagged graphic cells, whose text is empty.
    EXPECT_TRUE(Utils<ITBTextUtils>()->ContainsFieldSpecifier(table.get(), 0));
    // A table whose one cell holds an untagged frame, so neither text nor a tag can make the
    // answer true.
    const UIDRef plainRef = TableUtils::CreateTable(::GetUIDRef(fStory.get()), 1, 1);
    InterfacePtr<ITableModel> plain(plainRef, IID_ITABLEMODEL);
    const UIDRef lone = TaggedFrame();
    ASSERT_EQ(Process(Utils<ITBCommands>()->QueryClearPageItemDataCmd(lone)), kSuccess);
    ASSERT_EQ(Process(CellContentUtils::CreateConvertToGraphicCellCmd(plainRef, GridAddress(0, 0), lone)), kSuccess);
    EXPECT_FALSE(Utils<ITBTextUtils>()->ContainsFieldSpecifier(plain.get(), 0)) << "an untagged frame is no field";

    FrameRecorder stopping(1);
    EXPECT_FALSE(Utils<ITBTableUtils>()->CallTagProcessor(table.get(), &stopping, nullptr, nullptr))
        << "a stopped walk is no completed one";
    EXPECT_EQ(stopping.fFrames.size(), 1u) << "a callback answering 0 ends the walk";

    FrameRecorder story;
    TBTextUtils::ProcessTableModelInRange(fStory.get(), table.get(), &story, TBTextUtils::eAllButTablesInsideFields);
    // Unlike CallTagProcessor above, this walk leaves out the untagged frame, so two frames are
    // expected here and three there.
    EXPECT_EQ(story.fFrames, (std::vector<UIDRef>{first, second})) << "the story walk meets them too";
}

TEST_F(TBTabularFrameTest, OnlyFramesOfTheTabularFieldAreRelinkedAndApostrophesStayDoubledOnce)
{
    TBRefCountedPtr<ITBTabularData> sizes(QuerySizesTable(), kFalse);
    ASSERT_TRUE(sizes);
    // The relinking processor takes the concrete class, not the interface.
    auto* data = dynamic_cast<TBTabularData*>(sizes.get());
    ASSERT_TRUE(data);
    TBUpdateTabularFieldTag::CellIDMap cellIDs;
    // A static member, so it is shared by all instances and keeps its value until it is set again.
    // It must be set before a frame is processed, because the relink files the frame's IDs in
    // cellIDs under this address.
    TBUpdateTabularFieldTag::fGridAddress = GridAddress(3, 1);
    // The record ID is given as plain text with a single apostrophe. Doubling it is the
    // processor's work when it writes the command.
    TBUpdateTabularFieldTag relink(data, 2, Text("Sizes"), Text("Men's"), &cellIDs);

    const UIDRef frame = TaggedFrame();
    EXPECT_TRUE(relink.ProcessAdornedFrame(frame, nullptr)) << "no data: passed over";
    const UIDRef other = TaggedFrame();
    // Overwrites the Sizes tag from TaggedFrame, so the frame now belongs to the field Notes.
    ASSERT_EQ(Process(Utils<ITBCommands>()->QueryTBSetPageItemDataCmd(other, Text("Shop"), Text("P1"), Text("Notes"),
                                                                       int16{0})),
              kSuccess);
    InterfacePtr<ITBPageItemData> otherTag(other, IID_ITBPAGEITEMDATA);
    EXPECT_TRUE(relink.ProcessAdornedFrame(other, otherTag));
    EXPECT_EQ(Command(other), "-") << "a frame of another field stays as it was";
    // Neither the frame passed without data nor the one of another field may leave an entry.
    EXPECT_TRUE(cellIDs.empty());

    // A frame already showing a cell whose field ID holds an apostrophe.
    Utils<ITBUtils>()->SetComputedFieldCommand(frame, Text("TABLESTR('it''s','S')"));
    InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
    // The first pass reads 'it''s' as it's and writes it doubled again, with 'S' replaced by
    // 'Men''s'. The second pass meets its own output: if the ID weren't undoubled on reading, it
    // would grow to 'it''''s'.
    for (int32 pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(relink.ProcessAdornedFrame(frame, tag));
        EXPECT_EQ(Command(frame), "TABLESTR('it''s','Men''s')");
    }
    // Both passes file under the same address, so one entry remains. The size is checked first
    // because operator[] below would itself add a missing key.
    ASSERT_EQ(cellIDs.size(), 1u);
    // The pair holds the new record ID and then the old field ID, both with single apostrophes,
    // the reverse of their order in the command.
    EXPECT_EQ(cellIDs[GridAddress(3, 1)], std::make_pair(Text("Men's"), Text("it's")));
}

// The placed children of Sizes pointed at other children: a frame whose IDs match the old
// ones (an empty one matching any) takes the new ones; the names of data source and field
// match ignoring case, the IDs exactly.
TEST_F(TBTabularFrameTest, AFieldsPlacedChildrenArePointedAtOtherChildren)
{
    TBRefCountedPtr<ITBTabularData> sizes(QuerySizesTable(), kFalse);
    ASSERT_TRUE(sizes);
    const UIDRef frame = TaggedFrame();
    const UIDRef plain = TaggedFrame();
    Utils<ITBUtils>()->SetComputedFieldCommand(frame, Text("TABLESTR('Price','M')"));
    Utils<ITBUtils>()->SetComputedFieldCommand(plain, Text("SUM(1,2)"));
    Utils<ITBTagUtils> tags;
    // The cases build on each other. M becomes L, and the empty new field keeps 'Price'. Then
    // "price" differs from 'Price' in case, so nothing changes. Then empty old IDs match anything
    // and the field becomes 'Cost', the empty new record keeping L. Last, Notes is another field
    // and the frame is left alone.
    const struct {
        const char* field;
        const char* oldRecord;
        const char* oldField;
        const char* newRecord;
        const char* newField;
        const char* command;
    } cases[] = {
        {"sizes", "M", "", "L", "", "TABLESTR('Price','L')"},
        {"Sizes", "L", "price", "S", "", "TABLESTR('Price','L')"},
        {"Sizes", "", "", "", "Cost", "TABLESTR('Cost','L')"},
        {"Notes", "", "", "S", "", "TABLESTR('Cost','L')"},
    };
    // The frame's command is not reset between cases, so their order matters.
    for (const auto& c : cases) {
        tags->UpdateTabularFieldChildField(fDocument, fProject.get(), Text(c.field), Text(c.oldRecord),
                                           Text(c.oldField), Text(c.newRecord), Text(c.newField));
        EXPECT_EQ(Command(frame), c.command) << c.field << " " << c.oldRecord << "/" << c.oldField;
    }
    EXPECT_EQ(Command(plain), "SUM(1,2)") << "not a child of the table";

    // In text the marker takes the new IDs and shows the new child's content.
    const std::u16string field{0xFEFF, u'x', 0xFEFF};
    ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), boost::make_shared<WideString>(field), 0));
    Utils<ITBTextMarkers> markers;
    ASSERT_TRUE(markers->ApplyCharAttribute(fStory.get(), 0, ITBTagBoundsAttrData::eFieldStart, Text("Shop"),
                                            Text("P1"), Text("Sizes"), 0, 1));
    ASSERT_TRUE(markers->ApplyCharAttribute(fStory.get(), 2, ITBTagBoundsAttrData::eFieldEnd, Text("Shop"),
                                            Text("P1"), Text("Sizes"), 0, 1));
    ASSERT_TRUE(Utils<ITBUtils>()->SetComputedContent(fStory.get(), 0, Text("TABLESTR('1','M')")));
    // The frame isn't affected by this call: it shows record L by now, and the old record asked
    // for is M.
    tags->UpdateTabularFieldChildField(fDocument, fProject.get(), Text("Sizes"), Text("M"), Text(""), Text("L"),
                                       Text(""));
    PMString record, column, command;
    ASSERT_TRUE(markers->GetTabularFieldIDs(fStory.get(), 0, record, column, command));
    EXPECT_EQ(record, Text("L"));
    EXPECT_EQ(column, Text("1"));
    // The one-unit "x" at index 1 has been replaced by two units, so the end marker has moved from
    // 2 to 3.
    EXPECT_EQ(fStory->GetText(1, 2).Units(), u"14") << "L's price, between the markers";
    // The empty old IDs would match the frame and make it TABLESTR('Cost','S'), so an unchanged
    // command shows that the null project stopped the update.
    tags->UpdateTabularFieldChildField(fDocument, nullptr, Text("Sizes"), Text(""), Text(""), Text("S"), Text(""));
    EXPECT_EQ(Command(frame), "TABLESTR('Cost','L')") << "no data source: nothing";
}

}  // namespace
