// Template tables that grow downwards: a copy of the matching template row per group, record
// and relational level, group headers and footers around each group, leading static rows kept,
// the template rows gone afterwards, the whole table gone when nothing was produced, one undo
// step for all of it, and a cancelled progress bar leaving the table as it was.

#include "TemplateTableFixture.h"

#include "TBGroupWrapper.h"
#include "TBHostTableRow.h"
#include "TBRefCountedPtr.h"

#include "tables/ITableSpans.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

namespace {

using ProductStyleVerticalO = TBTableRowOptions;
using Rows_ = std::vector<std::string>;

// Relational nodes as a relational data source's tree has them: levels holding related
// records, and related records holding their own records. They answer fields as a group does.
class RelationalLevel : public TBGroupWrapper {
public:
    RelationalLevel() : TBGroupWrapper(kFalse) {}
    // The type is all that sets this node apart from an ordinary group, and it is what the
    // population has to go by when it picks a template row. The record class below differs in the
    // same way.
    int32 GetType() const override { return kRelationalGroupWrapper; }
};
class RelationalRecord : public TBGroupWrapper {
public:
    RelationalRecord() : TBGroupWrapper(kFalse) {}
    int32 GetType() const override { return kRelationalRecordWrapper; }
};

// A test builds a table, sets its row options, calls Populate() and compares Rows(), which gives
// one string per table row with its cells parted by a bar. The record numbers in Groups() stand
// for Lamp, Desk, Chair, Shelf, Stool and Bench, from 0 to 5.
class TBProductStyleVerticalTest : public TemplateTableFixture {
protected:
    TBProductStyleVerticalTest() : TemplateTableFixture("productstylevertical") {}

    // The whole run over the template frame, as pagination places it (context 0).
    ErrorCode Populate(ITBProductGroupWrapper* product, std::string* error = nullptr)
    {
        // The run always gets a place for its error text, and it is passed on only to callers that
        // asked for it.
        std::string text;
        const ErrorCode result = Run(Items({0}), product, 0, 0xd, &text);
        if (error) *error = text;
        return result;
    }
    // Header "Brand", one record row, footer, the last two columns wide.
    void BrandTable(bool16 single = kTrue)
    {
        // The middle row gets no options and is therefore the record row. Header and footer are
        // tied to groups by the name "Brand" and filled from the group; `single` says whether they
        // also appear around a group that is an only child.
        ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Brand>>", ""}, {"<<Name>>", "<<Price>>"}, {"end <<Brand>>", ""}}));
        ASSERT_NO_FATAL_FAILURE(RowOptions(0, "Brand", ProductStyleVerticalO::kRowTypeHeader, ProductStyleVerticalO::kPopulateWithGroup, single));
        ASSERT_NO_FATAL_FAILURE(RowOptions(2, "Brand", ProductStyleVerticalO::kRowTypeFooter, ProductStyleVerticalO::kPopulateWithGroup, single));
    }
};

TEST_F(TBProductStyleVerticalTest, EachGroupGetsItsHeaderItsRecordsAndItsFooterAndTheTemplateRowsGo)
{
    ASSERT_NO_FATAL_FAILURE(BrandTable());
    std::string error;
    ASSERT_EQ(Populate(Groups({{0, 1, 2}, {3, 4, 5}}), &error), kSuccess) << error;
    // Each group gives one header, three records and one footer, so two groups make ten rows, and
    // none of the three template rows is left among them.
    EXPECT_EQ(Rows(), (Rows_{"[Lumo]|", "[Lamp]|[49.90]", "[Desk]|[99.00]", "[Chair]|[20.00]", "end [Lumo]|",
                             "[Oakes]|", "[Shelf]|[65.00]", "[Stool]|[15.00]", "[Bench]|[80.00]", "end [Oakes]|"}));
}

TEST_F(TBProductStyleVerticalTest, TwoRecordRowsGiveTheFirstThenTheSecondOverAndOverInEachGroup)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"A <<Name>>"}, {"B <<Name>>"}}));
    std::string error;
    ASSERT_EQ(Populate(Groups({{0, 1, 2}, {3, 4, 5}}), &error), kSuccess) << error;
    // The first template row serves only the first record of a group and the second row every
    // record after it. The choice starts afresh with each group, which is why Shelf gets an A row
    // again.
    EXPECT_EQ(Rows(), (Rows_{"A [Lamp]", "B [Desk]", "B [Chair]", "A [Shelf]", "B [Stool]", "B [Bench]"}));
}

TEST_F(TBProductStyleVerticalTest, AGroupRowStandsBeforeTheRowsOfItsGroupsRecords)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Brand>> range"}, {"<<Name>>"}}));
    // A body row filled with the group is neither header nor footer, yet it comes once per group,
    // ahead of the record rows.
    ASSERT_NO_FATAL_FAILURE(RowOptions(0, "Brand", ProductStyleVerticalO::kRowTypeBody, ProductStyleVerticalO::kPopulateWithGroup));
    std::string error;
    ASSERT_EQ(Populate(Groups({{0, 1}, {3}}), &error), kSuccess) << error;
    EXPECT_EQ(Rows(), (Rows_{"[Lumo] range", "[Lamp]", "[Desk]", "[Oakes] range", "[Shelf]"}));
}

TEST_F(TBProductStyleVerticalTest, ARecordInAGroupIsFramedByThatGroupsHeaderAndFooter)
{
    ASSERT_NO_FATAL_FAILURE(BrandTable());
    ITBProductGroupWrapper* top = Groups({{0, 1, 2}, {3, 4, 5}});
    std::string error;
    // The product here is a single record, Stool, the second of the second group. Header and
    // footer come from its parent, while the group's other records and the first group add no
    // rows.
    ASSERT_EQ(Populate(top->GetByIndex(1)->GetByIndex(1), &error), kSuccess) << error;
    EXPECT_EQ(Rows(), (Rows_{"[Oakes]|", "[Stool]|[15.00]", "end [Oakes]|"}));
}

TEST_F(TBProductStyleVerticalTest, AnOnlyChildGroupGetsHeaderAndFooterOnlyWhereTheTemplateAllowsSingleInstances)
{
    for (const bool16 single : {kTrue, kFalse}) {
        ASSERT_NO_FATAL_FAILURE(BrandTable(single));
        std::string error;
        // The top holds just one group, so the setting alone decides: with kTrue the two records
        // are framed by header and footer, with kFalse only the record rows remain.
        ASSERT_EQ(Populate(Groups({{3, 4}}), &error), kSuccess) << error;
        if (single)
            EXPECT_EQ(Rows(), (Rows_{"[Oakes]|", "[Shelf]|[65.00]", "[Stool]|[15.00]", "end [Oakes]|"}));
        else
            EXPECT_EQ(Rows(), (Rows_{"[Shelf]|[65.00]", "[Stool]|[15.00]"}));
    }
    // A group without a group name never gets them.
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"head <<Brand>>"}, {"<<Name>>"}}));
    // Row option and groups both have an empty name here. Two equal empty names are no match, so
    // the header row appears for neither group.
    ASSERT_NO_FATAL_FAILURE(RowOptions(0, "", ProductStyleVerticalO::kRowTypeHeader, ProductStyleVerticalO::kPopulateWithGroup));
    std::string error;
    ASSERT_EQ(Populate(Groups({{0}, {3}}, ""), &error), kSuccess) << error;
    EXPECT_EQ(Rows(), (Rows_{"[Lamp]", "[Shelf]"}));
}

TEST_F(TBProductStyleVerticalTest, ARecordRowThatCollapsesCompletelyAddsNothing)
{
    Definition("Picture")->GetTextOptionsPtr()->SetTagged(kTrue);
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Picture>>"}}));
    ASSERT_EQ(Utils<ITBTableAttributeUtils>()->SetDeleteRowOption(Table(), 0, ProductStyleVerticalO::kDeleteRowIfFieldsEmpty), kSuccess);
    History()->DiscardHistory(fDocument);
    std::string error;
    // Chair, Shelf and Stool have no picture: their rows collapse as they are made, and the
    // next record's row takes their place.
    ASSERT_EQ(Populate(Groups({{0, 2, 1}, {3, 4}}), &error), kSuccess) << error;
    EXPECT_EQ(Rows(), (Rows_{"[lamp.png]", "[desk.png]"}));
}

TEST_F(TBProductStyleVerticalTest, AGroupsMergeCommandMergesItsFirstAndLastRowsInTheLastColumn)
{
    // The two numbers count rows from the start and from the end of the group, and a GridArea ends
    // before its bottom and right values. With five records, 2 and 3 give rows 0-1 and 2-4. 4 and
    // 3 would overlap, and 9 is more than the group has, so both of those merge all five rows.
    const struct {
        const char* fCommand;
        std::vector<GridArea> fAreas;
    } cases[] = {
        {"{{MERGE2,3}}", {GridArea(0, 1, 2, 2), GridArea(2, 1, 5, 2)}},
        {"{{MERGE4,3}}", {GridArea(0, 1, 5, 2)}},
        {"{{MERGE9,0}}", {GridArea(0, 1, 5, 2)}},
    };
    for (const auto& row : cases) {
        ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Name>>", row.fCommand}}));
        std::string error;
        ASSERT_EQ(Populate(Groups({{0, 1, 2, 3, 4}}), &error), kSuccess) << error;
        InterfacePtr<ITableSpans> spans(Table(), IID_ITABLESPANS);
        ASSERT_EQ(Table()->GetTotalRows().count, 5) << row.fCommand;
        for (const GridArea& area : row.fAreas)
            EXPECT_EQ(spans->GetCellArea(GridAddress(area.Top(), 1)), area) << row.fCommand;
        // The command is an instruction, not content, so no row may still show it, whether merged
        // or not.
        for (const std::string& text : Rows())
            EXPECT_EQ(text.find("MERGE"), std::string::npos) << row.fCommand << ": " << text;
        EXPECT_EQ(Rows().front(), "[Lamp]|") << row.fCommand;
    }
}

TEST_F(TBProductStyleVerticalTest, LeadingStaticRowsOfATableWithoutHeaderRowsStayOnce)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"Product", "Price"}, {"<<Name>>", "<<Price>>"}}));
    std::string error;
    ASSERT_EQ(Populate(Groups({{0, 1}, {3}}), &error), kSuccess) << error;
    // The first row has no field, so it is kept as it stands, once for the whole table and not
    // once per group.
    EXPECT_EQ(Rows(), (Rows_{"Product|Price", "[Lamp]|[49.90]", "[Desk]|[99.00]", "[Shelf]|[65.00]"}));
}

TEST_F(TBProductStyleVerticalTest, ATableWithoutRecordsGoesAndOneWithoutBodyRowsKeepsItsHeaderAndFooter)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Name>>"}}));
    std::string error;
    // One group without records produces no row. The table goes together with its anchor, and the
    // text in front of it is all the story still shows.
    ASSERT_EQ(Populate(Groups({{}}), &error), kSuccess) << error;
    EXPECT_FALSE(TableExists());
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
    EXPECT_EQ(Drawn(0), "Items: ");

    // One header row and one footer row use up both rows, leaving no body row to repeat. Such a
    // table is kept, and its fields are filled from the group, with Name showing the group's first
    // record.
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Brand>>"}, {"<<Name>>"}}, 1, 1));
    ASSERT_EQ(Populate(Groups({{3, 4}}), &error), kSuccess) << error;
    EXPECT_EQ(Rows(), (Rows_{"[Oakes]", "[Shelf]"}));
}

TEST_F(TBProductStyleVerticalTest, RelationalLevelsAndRecordsTakeTheirOwnRows)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"order <<Brand>>"}, {"rel <<Name>>"}, {"<<Name>>"}}));
    ASSERT_NO_FATAL_FAILURE(RowOptions(0, "Order", ProductStyleVerticalO::kRowTypeHeader, ProductStyleVerticalO::kPopulateWithGroup));
    ASSERT_NO_FATAL_FAILURE(RowOptions(1, "Order", ProductStyleVerticalO::kRowTypeBody, ProductStyleVerticalO::kPopulateWithRelationalRecord));
    auto* level = new RelationalLevel;
    level->SetGroupName(PMString("Order"));
    // The ref-counted pointer holds the hand-built tree through the run and the comparison.
    const TBRefCountedPtr<ITBProductGroupWrapper> held(level, kTrue);
    for (const std::vector<int32>& records : {std::vector<int32>{0, 1}, std::vector<int32>{3}}) {
        auto* related = new RelationalRecord;
        related->SetGroupName(PMString("Order"));
        for (const int32 index : records) {
            ITBProductGroupWrapper* record =
                Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(index), 0);
            // Taking the length before the append gives each child the index it is about to have.
            // The related records are numbered the same way within the level below.
            record->SetIndexInParent(related->Length());
            related->Append(record);
        }
        related->SetIndexInParent(level->Length());
        level->Append(related);
    }
    std::string error;
    ASSERT_EQ(Populate(level, &error), kSuccess) << error;
    // The level gives its header once. Each related record then gives its own row, showing the
    // name of its first record, followed by one plain row per record: 1 + (1 + 2) + (1 + 1) = 6
    // rows.
    EXPECT_EQ(Rows(), (Rows_{"order [Lumo]", "rel [Lamp]", "[Lamp]", "[Desk]", "rel [Shelf]", "[Shelf]"}));
}

TEST_F(TBProductStyleVerticalTest, OnePopulationIsOneUndoStepAndACancelLeavesTheTableAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(BrandTable());
    const std::string before = Dump();
    std::string error;
    ASSERT_EQ(Populate(Groups({{0, 1, 2}, {3, 4, 5}}), &error), kSuccess) << error;
    EXPECT_EQ(Table()->GetTotalRows().count, 10);
    // Every row copied, filled or deleted has to fall into a single step, so that one undo brings
    // the template table back. The count also depends on the setup leaving no undo step behind.
    ASSERT_EQ(History()->CountUndoSteps(fDocument), 1);
    ASSERT_EQ(History()->Undo(fDocument), kSuccess);
    EXPECT_EQ(Dump(), before);

    // The undo has restored the template, so this run starts from the same table as the first. The
    // queued cancel stops it partway, it returns 2, and the rows made until then must be gone
    // again.
    HeadlessUser::Get().QueueProgressCancel(PMString("0x53500kTBPopulatingTableKey"), 3);
    EXPECT_EQ(Populate(Groups({{0, 1, 2}, {3, 4, 5}})), 2);
    EXPECT_EQ(Dump(), before);
}

// A table that asks for its columns to fit their content and populates to nothing goes like
// any other, and the resizing does not measure what is left of it.
TEST_F(TBProductStyleVerticalTest, ATableThatGoesIsNotResizedAfterwards)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"Product", "Price"}, {"<<Name>>", "<<Price>>"}}, 1));
    // The label asks for both columns to be fitted, header row included. That header row would
    // still be there to measure after a population without records, so the run has to notice that
    // the table is going.
    ASSERT_EQ(TBTableUtils::SetTableScriptLabel(Table(),
                                                PMString("<resizecolumns firstcolumn='1' numberofcolumns='2' "
                                                         "includeheader='yes'/>",
                                                         PMString::kDontTranslateDuringCall),
                                                PMString("label")),
              kSuccess);
    History()->DiscardHistory(fDocument);
    std::string error;
    // A group without records again: the run has to succeed, with the table gone and only the text
    // before it left.
    ASSERT_EQ(Populate(Groups({{}}), &error), kSuccess) << error;
    EXPECT_FALSE(TableExists());
    EXPECT_EQ(Drawn(0), "Items: ");
}

}  // namespace
