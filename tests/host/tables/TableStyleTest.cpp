// Table and cell styles: found by name like every document style, applied to cells and
// tables by undoable commands, saved with the document and shown in its dump.

#include "TableTestFixture.h"

#include "tables/ITableCellAttributes.h"
#include "tables/ITableStyleRegions.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "tables/TableUtils.h"

#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "text/IStyleGroupManager.h"
#include "text/StyleUtils.h"

#include <gtest/gtest.h>

namespace {

using A = ITableCellAttributes;

// The tests judge results mostly by comparing stretches of the document's text dump, so a change
// to the dump's wording or attribute order makes them fail as surely as a change in the styles
// does.
class TableStyleTest : public TableTestFixture {
protected:
    IDataBase* DB() const { return fDocument.GetDataBase(); }

    // Looks in the group of one style kind. An unknown name and a kind without a manager both give
    // kInvalidUID, so a caller cannot tell the two apart.
    UID Find(IStyleInfo::StyleKind kind, const char* name) const
    {
        InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(DB(), kind));
        return manager ? manager->FindByName(PMString(name, PMString::kDontTranslateDuringCall)) : kInvalidUID;
    }

    // The dump's lines about the table styles and the table.
    std::string TableDump() const
    {
        // The stretch runs from the first cell style line, or from the first table when there is
        // none, to the last cell line of the dump.
        const std::string dump = DocumentDumper::Dump(fDocument);
        const size_t from = dump.find("cell-style uid") != std::string::npos ? dump.find("cell-style uid")
                                                                              : dump.find("table uid");
        // Without any cell line rfind gives npos, and a search from npos finds nothing either, so
        // the whole dump is returned. Otherwise the + 1 below keeps the closing line break.
        const size_t to = dump.find("\n", dump.rfind("  cell "));
        return from == std::string::npos || to == std::string::npos ? dump : dump.substr(from, to + 1 - from);
    }

    std::string Uid(UID uid) const { return "uid " + std::to_string(uid.Get()); }

    // The style's UID is passed on unchecked, so a test can hand in kInvalidUID or a style of
    // another kind and see the command's own refusal. A true clear drops attributes the cells
    // already have, apart from those that survive clearing, such as the label.
    ErrorCode ApplyCellStyle(const UIDRef& table, const GridArea& area, UID style, bool16 clear)
    {
        return Run(TableStyleUtils::CreateApplyCellStyleCmd(table, area, UIDRef(DB(), style), clear));
    }
};

TEST_F(TableStyleTest, CellStylesGiveTheirChainsAttributesAndFollowUndoAndFile)
{
    const UID base = TableStyleUtils::CreateCellStyle(DB(), PMString("Base"), {{A::kFill, PMString("Paper")}});
    // Header sets a tint and a top stroke but no fill. A cell that shows the fill "Paper" after
    // taking Header must therefore have got it from Base, through the based-on chain.
    const UID header = TableStyleUtils::CreateCellStyle(
        DB(), PMString("Header"), {{A::kFillTint, PMString("30")}, {A::StrokeAttribute(A::kStrokeWeight, A::kTopEdge), PMString("2")}}, base);
    ASSERT_TRUE(base.IsValid() && header.IsValid());
    EXPECT_EQ(Find(IStyleInfo::kCellStyle, "Header"), header);
    EXPECT_EQ(Find(IStyleInfo::kParagraphStyle, "Header"), kInvalidUID) << "each kind has its own styles";

    // An area is top, left, bottom, right with the last two exclusive: (1, 0, 2, 2) is row 1,
    // columns 0 and 1. The merge leaves one cell anchored at 1,0, which the dump shows as "spans
    // 1x2".
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(1, 0, 2, 2))), kSuccess);
    // Both cells of the top row get a label and a fill of their own. The merged cell gets neither,
    // so its line further down has no label.
    for (const GridArea& area : {GridArea(0, 0, 1, 1), GridArea(0, 1, 1, 2)}) {
        ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, area, A::kLabel, PMString("keep"))), kSuccess);
        ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, area, A::kFill, PMString("Red"))), kSuccess);
    }
    // Taken after the cells' own attributes are set and before any style is applied: the state
    // that undoing the styles must bring back exactly.
    const std::string plain = TableDump();

    // Without clearing, the style's attributes go over the cell's own; with it, only the
    // label stays of them. A merged cell takes the style once, on its anchor.
    ASSERT_EQ(ApplyCellStyle(table, GridArea(0, 0, 1, 1), header, kFalse), kSuccess);
    // The area covers cell 0,1 and the right half of the merged cell, whose anchor 1,0 lies
    // outside it. The style still has to reach that anchor.
    ASSERT_EQ(ApplyCellStyle(table, GridArea(0, 1, 2, 2), header, kTrue), kSuccess);
    const std::string styled = TableDump();
    // Cells 0,0 and 0,1 end up alike by different ways: in the first, Paper replaces the cell's
    // own Red; in the second, Red is cleared before Paper comes in. The label outlives both.
    const std::string cells =
        "  cell 0,0 \"\" cell-style \"Header\" fill \"Paper\" label \"keep\" fill-tint \"30\" top-stroke \"2\"\n"
        "  cell 0,1 \"\" cell-style \"Header\" fill \"Paper\" label \"keep\" fill-tint \"30\" top-stroke \"2\"\n"
        "  cell 1,0 spans 1x2 \"\" cell-style \"Header\" fill \"Paper\" fill-tint \"30\" top-stroke \"2\"\n";
    EXPECT_NE(styled.find(cells), std::string::npos) << styled;
    // A style's own line lists what it sets itself and names its parent. The inherited fill stays
    // off Header's line, though it is on the cells.
    EXPECT_NE(styled.find("cell-style " + Uid(header) + " \"Header\" based-on \"Base\" fill-tint \"30\" top-stroke \"2\"\n"),
              std::string::npos)
        << styled;

    // The root style takes the style away and leaves the attributes.
    const UID none = Find(IStyleInfo::kCellStyle, kNoCellStyleName);
    // The search text has "fill" directly after the cell's text, where the style name would stand,
    // so it matches when the name is gone and the attributes the style brought are still there.
    ASSERT_EQ(ApplyCellStyle(table, GridArea(0, 0, 1, 1), none, kFalse), kSuccess);
    EXPECT_NE(TableDump().find("  cell 0,0 \"\" fill \"Paper\""), std::string::npos) << TableDump();

    // Each applied style is an undo step of its own. The first undo takes back the root style and
    // must give the styled dump; two more take back the two uses of Header.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(TableDump(), styled);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(TableDump(), plain);
    // Two of the three undone steps are redone, which stops short of the root style and so meets
    // the styled dump again.
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(TableDump(), styled);

    // The story belongs to the document that is about to close, so its interface is released
    // first. Reopening renews fDocument, which DB() and Find read, but neither fStory nor
    // fStoryRef, so nothing below may use those two.
    fStory.reset();
    auto& manager = DocumentManager::Get();
    const IDFile file(fSandbox / "Styles.tzdoc");
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    // The compared stretch contains the cell styles' UIDs, so this also requires that the styles
    // come back from the file under the same UIDs.
    EXPECT_EQ(TableDump(), styled);
    EXPECT_EQ(Find(IStyleInfo::kCellStyle, "Header"), header);
}

TEST_F(TableStyleTest, TableStylesStyleEveryCellAndClearWhatTheyAreAskedTo)
{
    // The cell style sets the fill and the table style the tint. As they do not overlap, the dump
    // shows which of the two is in effect on a cell, or that both are.
    const UID cellStyle = TableStyleUtils::CreateCellStyle(DB(), PMString("Price"), {{A::kFill, PMString("Blue")}});
    const UID tableStyle = TableStyleUtils::CreateTableStyle(DB(), PMString("Grid"), {{A::kFillTint, PMString("10")}});
    ASSERT_TRUE(cellStyle.IsValid() && tableStyle.IsValid());
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 1, 2);
    ASSERT_EQ(ApplyCellStyle(table, GridArea(0, 0, 1, 2), cellStyle, kFalse), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(0, 1, 1, 2), A::kLabel, PMString("l"))),
              kSuccess);
    const std::string before = TableDump();

    ASSERT_EQ(Run(TableStyleUtils::CreateApplyTableStyleCmd(table, UIDRef(DB(), cellStyle), kTrue, kTrue)), kFailure)
        << "a cell style is no table style";
    // With both flags off the cells keep what they have and the table style's attributes are
    // added: cell 0,0 still names Price and its Blue, now with tint 10.
    ASSERT_EQ(Run(TableStyleUtils::CreateApplyTableStyleCmd(table, UIDRef(DB(), tableStyle), kFalse, kFalse)), kSuccess);
    EXPECT_NE(TableDump().find("  style \"Grid\"\n"), std::string::npos);
    EXPECT_NE(TableDump().find("  cell 0,0 \"\" cell-style \"Price\" fill \"Blue\" fill-tint \"10\"\n"), std::string::npos)
        << TableDump();
    // With both flags on, the cell style goes together with the fill it brought, and the tint of
    // Grid remains. The label on cell 0,1 survives here as it does when a cell style clears.
    ASSERT_EQ(Run(TableStyleUtils::CreateApplyTableStyleCmd(table, UIDRef(DB(), tableStyle), kTrue, kTrue)), kSuccess);
    EXPECT_NE(TableDump().find("  cell 0,0 \"\" fill-tint \"10\"\n  cell 0,1 \"\" label \"l\" fill-tint \"10\"\n"),
              std::string::npos)
        << TableDump();

    // Two undos are enough to return to the earlier dump because the refused command left no undo
    // step behind.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(TableDump(), before);
}

TEST_F(TableStyleTest, StylesOfAnotherKindAndAreasOutsideAreRefused)
{
    const UID cellStyle = TableStyleUtils::CreateCellStyle(DB(), PMString("Price"), {});
    const UID paragraphStyle = StyleUtils::CreateStyle(DB(), IStyleInfo::kParagraphStyle, PMString("Body"));
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 1, 1);
    const std::string before = TableDump();
    EXPECT_EQ(ApplyCellStyle(table, GridArea(0, 0, 1, 1), paragraphStyle, kFalse), kFailure);
    // The table has the single cell 0,0, so this area lies wholly outside it.
    EXPECT_EQ(ApplyCellStyle(table, GridArea(3, 3, 4, 4), cellStyle, kFalse), kFailure);
    // An invalid UID does not mean "no style" here. Taking a style away goes through the root
    // style, as the first test does.
    EXPECT_EQ(ApplyCellStyle(table, GridArea(0, 0, 1, 1), kInvalidUID, kFalse), kFailure);
    EXPECT_EQ(Run(TableStyleUtils::CreateSetStyleCellAttributesCmd(UIDRef(DB(), paragraphStyle),
                                                                   {{A::kFill, PMString("Red")}})),
              kFailure);
    EXPECT_EQ(TableStyleUtils::CreateCellStyle(DB(), PMString("Price"), {}), kInvalidUID) << "names are unique";
    EXPECT_EQ(TableDump(), before);
}

TEST_F(TableStyleTest, DeletedRowsTakeTheirCellsStylesAlong)
{
    // The style sets no attributes, so the style's name on a cell's line is the one trace that it
    // was applied.
    const UID style = TableStyleUtils::CreateCellStyle(DB(), PMString("Price"), {});
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 1);
    ASSERT_EQ(ApplyCellStyle(table, GridArea(0, 0, 2, 1), style, kFalse), kSuccess);
    // Deleting row 0 moves the other styled row up to 0, and the insertion pushes it back to 1.
    // The new cell 0,0 must be bare: it inherits neither from the deleted cell that stood there
    // nor from its neighbour.
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 0, 1)), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateInsertRowsCmd(table, 0, 1)), kSuccess);
    EXPECT_NE(TableDump().find("  cell 0,0 \"\"\n  cell 1,0 \"\" cell-style \"Price\"\n"), std::string::npos)
        << TableDump();
}

// A table style names a cell style for each region, or the body's for an outer one; only a
// table style takes them, only cell styles are named, and the settings undo and are saved.
TEST_F(TableStyleTest, TableStylesNameTheCellStylesOfTheirRegions)
{
    using R = ITableStyleRegions;
    const UID body = TableStyleUtils::CreateCellStyle(DB(), PMString("Body"), {});
    const UID side = TableStyleUtils::CreateCellStyle(DB(), PMString("Side"), {});
    const UID grid = TableStyleUtils::CreateTableStyle(DB(), PMString("Grid"), {});
    const UID paragraph = StyleUtils::CreateStyle(DB(), IStyleInfo::kParagraphStyle, PMString("Text"));
    ASSERT_TRUE(body.IsValid() && side.IsValid() && grid.IsValid());
    const UIDRef style(DB(), grid);
    // An invalid cell UID is allowed here, for a region that names no style of its own; the header
    // below is set that way.
    const auto set = [&](const UIDRef& target, int32 region, UID cell, bool16 same) {
        return Run(TableStyleUtils::CreateSetTableStyleRegionCmd(target, region, UIDRef(DB(), cell), same));
    };
    EXPECT_EQ(set(UIDRef(DB(), body), R::kBodyRegion, side, kFalse), kFailure) << "a cell style has no regions";
    EXPECT_EQ(set(style, R::kBodyRegion, paragraph, kFalse), kFailure) << "no cell style";
    EXPECT_EQ(set(style, 5, side, kFalse), kFailure) << "no region";
    // The flag is passed as true on purpose: the command accepts it for the body, yet the body
    // must still read as not following itself.
    ASSERT_EQ(set(style, R::kBodyRegion, body, kTrue), kSuccess);
    ASSERT_EQ(set(style, R::kHeaderRegion, kInvalidUID, kTrue), kSuccess);
    ASSERT_EQ(set(style, R::kRightColumnRegion, side, kFalse), kSuccess);
    // This one interface is kept through the undo and redo below, so its answers have to follow
    // the database and not a state read once.
    InterfacePtr<R> regions(style, IID_ITABLESTYLEREGIONS);
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->GetCellStyle(R::kBodyRegion), body);
    EXPECT_FALSE(regions->GetSameAsBody(R::kBodyRegion)) << "the body is itself";
    EXPECT_TRUE(regions->GetSameAsBody(R::kHeaderRegion));
    EXPECT_EQ(regions->GetCellStyle(R::kRightColumnRegion), side);
    EXPECT_EQ(regions->GetCellStyle(R::kFooterRegion), kInvalidUID);
    // Takes back the latest setting alone, the right column's, which then reads as invalid like
    // the footer that was never set.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(regions->GetCellStyle(R::kRightColumnRegion), kInvalidUID);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    regions.reset();

    fStory.reset();
    auto& manager = DocumentManager::Get();
    const IDFile file(fSandbox / "Regions.tzdoc");
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    InterfacePtr<R> opened(fDocument.GetDataBase(), Find(IStyleInfo::kTableStyle, "Grid"), IID_ITABLESTYLEREGIONS);
    ASSERT_TRUE(opened);
    // A region refers to its style by UID. Comparing with "Side" looked up by name in the reopened
    // file shows that the reference still leads to the right style.
    EXPECT_EQ(opened->GetCellStyle(R::kRightColumnRegion), Find(IStyleInfo::kCellStyle, "Side"));
    EXPECT_TRUE(opened->GetSameAsBody(R::kHeaderRegion));
}

}  // namespace
