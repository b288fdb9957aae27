// The cell loop of template tables: the record each cell is filled with (its own label's
// position index choosing one within the table's, for that cell alone), merged cells once,
// tagged graphic cells walked with the table's record, and the header and footer ranges.

#include "TemplateTableFixture.h"

#include "../../host/base/ImageFiles.h"

#include "ITBPageItemData.h"
#include "ITBTablePopulationData.h"
#include "TBGraphicUtils.h"
#include "TBHostTableRow.h"
#include "TBID.h"
#include "TBPictureOptions.h"

#include "base/FileUtils.h"
#include "layout/FrameUtils.h"
#include "layout/PageItemUtils.h"
#include "tables/CellContentUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Adds the cell labels and a call of the cell loop to the template table fixture. The tests fill a
// table from a record or a group and compare its rows, where each field's content stands in
// brackets.
class TBProductStyleCellsTest : public TemplateTableFixture {
protected:
    TBProductStyleCellsTest() : TemplateTableFixture("productstylecells") {}

    // A cell label holding cell data whose position index is `index`.
    static PMString PositionLabel(const char* index)
    {
        // The label is written by the same class that defines cell data, so the tests do not
        // depend on its format. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        InterfacePtr<ITBTablePopulationData> data(static_cast<ITBTablePopulationData*>(
            ::CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        ITBTablePopulationData::CellData cell;
        cell.fPositionIndex = PMString(index);
        PMString label;
        EXPECT_TRUE(data->WriteCellData(label, cell));
        return label;
    }
    void LabelCell(const GridAddress& cell, const PMString& label)
    {
        // Called through ASSERT_NO_FATAL_FAILURE, since a failed ASSERT only leaves this helper
        // and the test would go on with an unlabelled cell.
        ASSERT_EQ(Utils<ITBTableUtils>()->SetCellScriptLabel(Table(), cell, label), kSuccess);
        History()->DiscardHistory(fDocument);
    }
    int32 Populate(ITBProductGroupWrapper* product, const GridArea& area)
    {
        TBProductStyle* style = Style(product);
        // The sequence stays open while the cells are filled and closes when the function returns.
        // The tests that call the style directly open one in the same way.
        CmdUtils::SequenceContext sequence;
        return style->PopulateCells(Table(), area, product, nullptr);
    }
};

TEST_F(TBProductStyleCellsTest, APositionIndexIsReadOnlyFromCellDataInTheLabel)
{
    const struct {
        PMString fLabel;
        const char* fExpected;
    } cases[] = {
        {PMString(), ""},
        {PMString("<tbscrip"), ""},              // eight characters: too short to hold cell data
        {PMString("2 <tbscript> not xml"), ""},  // unreadable cell data names no position
        {PMString("a longer label without data"), ""},
        {PositionLabel("2"), "2"},
        {PositionLabel("HIGHEST{Price}"), "HIGHEST{Price}"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(TBProductStyle::GetPositionIndexFromScriptLabel(row.fLabel).GetUTF8String(), row.fExpected)
            << row.fLabel.GetUTF8String();
}

TEST_F(TBProductStyleCellsTest, ACellsPositionChoosesItsOwnRecordAndTheNextCellGoesBackToTheTables)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Name>>", "<<Name>>", "<<Name>>", "<<Name>> <<Price>>", "<<Name>>"}}));
    ASSERT_NO_FATAL_FAILURE(LabelCell(GridAddress(0, 1), PositionLabel("2")));
    // The group has three records, so position 9 chooses none. This cell has two fields to show
    // that both are left empty.
    ASSERT_NO_FATAL_FAILURE(LabelCell(GridAddress(0, 3), PositionLabel("9")));
    ITBProductGroupWrapper* group = Group({0, 1, 2});
    // The end row and column of the area are not included: one row, five columns.
    EXPECT_EQ(Populate(group, GridArea(0, 0, 1, 5)), 0);
    // The second cell chose the second record; the third is the table's again; a position
    // choosing no record leaves its fields empty, and the cell after it is the table's.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[Lamp]|[Desk]|[Lamp]|[] []|[Lamp]"}));
}

TEST_F(TBProductStyleCellsTest, AMergedCellIsFilledOnceThroughItsAnchor)
{
    // The left two columns hold a single specifier, in the cell that becomes the anchor of the
    // merged 2 x 2 block.
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Name>>", "", "<<Price>>"}, {"", "", "<<Price>>"}}));
    {
        InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(fTable, GridArea(0, 0, 2, 2)));
        ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
        History()->DiscardHistory(fDocument);
    }
    const TBHostTableRow row(Table(), 0);
    // The merged cell ties both grid rows together, so they count as one table row and are filled
    // by one call.
    ASSERT_EQ(row.GetNumberOfRows(), 2);
    TBProductStyle* style = Style(Product(1));
    {
        CmdUtils::SequenceContext sequence;
        EXPECT_EQ(style->PopulateRow(row, Product(1), nullptr), 0);
    }
    // The second line has one entry because the merged cell is listed only at its anchor. Price is
    // filled in both rows, as those cells are not merged.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[Desk]|[99.00]", "[99.00]"}));
}

TEST_F(TBProductStyleCellsTest, ATaggedGraphicCellShowsTheTablesRecordWhateverItsLabelChooses)
{
    const std::filesystem::path images = fSandbox / "Images";
    std::filesystem::create_directories(images);
    // The two files differ in name as well as size; the check at the end goes by the file name
    // alone.
    ImageFiles::Write(images / "lamp.png", ImageFiles::PNG(20, 20));
    ImageFiles::Write(images / "desk.png", ImageFiles::PNG(40, 20));
    TBPictureOptions options;
    options.SetLocationType(TBPictureOptions::kLocationFolder);
    options.SetImagePath(PMString(images.string().c_str()));
    Definition("Picture")->SetPictureOptions(options);

    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Name>>", ""}, {"<<Name>>", ""}}));
    InterfacePtr<IHierarchy> text(fFrames[0], IID_IHIERARCHY);
    std::vector<UIDRef> frames;
    for (int32 r = 0; r < 2; ++r) {
        const UIDRef frame = FrameUtils::CreateSpline(UIDRef(DB(), text->GetParentUID()), PMRect(360, 36, 460, 136));
        InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(tag);
        // Only the first row's frame is tagged with the Picture field. The second is a plain
        // graphic cell for comparison.
        if (r == 0) {
            CmdUtils::SequenceContext sequence;
            tag->SetFieldName(PMString("Picture"));
            tag->SetType(ITBPageItemData::kFieldSpecifierFrame);
        }
        InterfacePtr<ICommand> convert(
            CellContentUtils::CreateConvertToGraphicCellCmd(fTable, GridAddress(r, 1), frame));
        ASSERT_EQ(CmdUtils::ProcessCommand(convert), kSuccess);
        frames.push_back(frame);
    }
    ASSERT_NO_FATAL_FAILURE(LabelCell(GridAddress(0, 1), PositionLabel("2")));
    History()->DiscardHistory(fDocument);

    // The group starts with record 1, the desk, so the label's position 2 would mean the lamp.
    // Seeing the desk therefore proves that the label was not followed for the graphic.
    EXPECT_EQ(Populate(Group({1, 0}), GridArea(0, 0, 2, 2)), 0);
    // "-" stands for a frame without a graphic. Only the file name is compared, so the folder does
    // not matter.
    const auto picture = [](const UIDRef& frame) -> std::string {
        PMString path;
        if (!TBGraphicUtils::GetGraphicPath(frame, path)) return "-";
        return FileUtils::PMStringToSysFile(path).GetPath().filename().string();
    };
    // The tagged frame shows the table's record (the group's first), not the label's second;
    // the untagged one is left alone.
    EXPECT_EQ(picture(frames[0]), "desk.png");
    EXPECT_EQ(picture(frames[1]), "-");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[Desk]|", "[Desk]|"}));
}

TEST_F(TBProductStyleCellsTest, HeaderAndFooterRowsAreFilledWithTheWholeProductAndATableWithoutThemIsLeft)
{
    // The last two arguments make one header row and one footer row, leaving the Name row as the
    // body.
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Brand>>"}, {"<<Name>>"}, {"<<Price>>"}}, 1, 1));
    TBProductStyle* style = Style(Product(3));
    {
        CmdUtils::SequenceContext sequence;
        EXPECT_EQ(style->PopulateHeader(Table(), Product(3), nullptr, kTrue), 0);
        EXPECT_EQ(style->PopulateFooter(Table(), Product(3), nullptr, kTrue), 0);
    }
    // The body row shows an empty field because neither call reaches it: each one fills only its
    // own range.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[Oakes]", "[]", "[65.00]"}));

    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Brand>>"}}));
    const std::string before = Dump();
    // The style is fetched again because the table has been rebuilt since the first one was made.
    style = Style(Product(3));
    {
        CmdUtils::SequenceContext sequence;
        // A table without header or footer rows is no error: both calls return 0, and the dump
        // taken before must come out the same.
        EXPECT_EQ(style->PopulateHeader(Table(), Product(3), nullptr, kTrue), 0);
        EXPECT_EQ(style->PopulateFooter(Table(), Product(3), nullptr, kTrue), 0);
    }
    EXPECT_EQ(Dump(), before);
}

}  // namespace
