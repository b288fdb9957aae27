// Tables whose cells are threads of a story: made by one undoable command, cell text
// edited through the story's own commands, kept across save and open.

#include "tables/ITableModel.h"
#include "tables/ITableTarget.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "session/SessionSetup.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/HostTestFixture.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <filesystem>
#include <string>

namespace {

class TableModelTest : public HostTestFixture {
protected:
    TableModelTest() : HostTestFixture("tables") {}

    void SetUp() override
    {
        MakeSandbox();
        StartHost({}, true);
        if (HasFatalFailure()) return;

        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "Intro").Build();
        fStoryRef = builder.GetStory(0);
        fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    void TearDown() override
    {
        fStory.reset();
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        RemoveSandbox();
    }

    ErrorCode Run(ICommand* command)
    {
        InterfacePtr<ICommand> held(command);
        if (!held) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(held);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // Where the cell's thread starts; -1 when the story has none for it.
    int32 CellStart(const UIDRef& table, const GridAddress& cell) const
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        int32 start = -1;
        if (fStory->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(cell), &start) == 0) return -1;
        return start;
    }

    std::string Text() const { return DocumentDumper::EscapeText(fStory->GetText(0, fStory->TotalLength())); }

    UIDRef fDocument;
    UIDRef fStoryRef;
    InterfacePtr<ITextModel> fStory;
};

TEST_F(TableModelTest, EveryCellIsAnEmptyThreadAfterThePrimaryOne)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 3);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    ASSERT_TRUE(model && container);
    EXPECT_EQ(container->GetTextModelUID(), fStoryRef.GetUID());
    EXPECT_EQ(model->GetTotalRows(), RowRange(0, 2));
    EXPECT_EQ(model->GetTotalCols(), ColRange(0, 3));

    EXPECT_EQ(fStory->GetPrimaryStoryThreadSpan(), 6);
    EXPECT_EQ(fStory->TotalLength(), 12);
    const auto cells = model->GetCellsInArea(model->GetTotalArea());
    ASSERT_EQ(cells.size(), 6u);
    for (int32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i], GridAddress(i / 3, i % 3)) << "row by row";
        EXPECT_EQ(model->GetGridAddress(model->GetGridID(cells[i])), cells[i]);
        EXPECT_EQ(CellStart(table, cells[i]), 6 + i);
    }
    EXPECT_EQ(model->GetGridID(GridAddress(2, 0)), kInvalidGridID);
    EXPECT_EQ(model->GetCellsInArea(GridArea(1, 1, 5, 5)).size(), 2u) << "clipped to the table";
}

TEST_F(TableModelTest, CellTextIsEditedThroughTheStoryAndMovesTheCellsAfterIt)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->InsertCmd(CellStart(table, GridAddress(0, 1)), boost::make_shared<WideString>("ab"))),
              kSuccess);
    EXPECT_EQ(CellStart(table, GridAddress(0, 0)), 6);
    EXPECT_EQ(CellStart(table, GridAddress(0, 1)), 7);
    EXPECT_EQ(CellStart(table, GridAddress(1, 0)), 10);
    EXPECT_EQ(Text(), "Intro<000D><000D>ab<000D><000D><000D>");

    EXPECT_EQ(Run(commands->DeleteCmd(7, 3)), kFailure) << "a cell's terminator stays";
    EXPECT_EQ(Run(commands->DeleteCmd(5, 2)), kFailure) << "no range crosses two threads";
    EXPECT_EQ(Run(commands->DeleteCmd(7, 2)), kSuccess);
    EXPECT_EQ(Text(), "Intro<000D><000D><000D><000D><000D>");
}

TEST_F(TableModelTest, MakingATableIsOneStepThatUndoesAndRedoes)
{
    const std::string before = DocumentDumper::Dump(fDocument);
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 1, 2);
    ASSERT_NE(table, UIDRef::gNull);
    const std::string after = DocumentDumper::Dump(fDocument);
    IDataBase* db = fDocument.GetDataBase();

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(fStory->GetOwnedThreadSpan(table.GetUID(), 1), 0);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);
    EXPECT_EQ(CellStart(table, GridAddress(0, 1)), 7);
}

TEST_F(TableModelTest, BadTablesAreRefused)
{
    EXPECT_EQ(TableUtils::CreateTable(fStoryRef, 0, 2), UIDRef::gNull);
    EXPECT_EQ(TableUtils::CreateTable(fStoryRef, 2, -1), UIDRef::gNull);
    EXPECT_EQ(TableUtils::CreateTable(fDocument, 1, 1), UIDRef::gNull) << "not a story";
    EXPECT_EQ(fStory->TotalLength(), 6);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(TableModelTest, CellsSurviveSaveAndOpen)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->InsertCmd(CellStart(table, GridAddress(1, 0)), boost::make_shared<WideString>("xyz"))),
              kSuccess);
    const UID tableUID = table.GetUID();
    const UID storyUID = fStoryRef.GetUID();
    const std::string text = Text();
    fStory.reset();

    auto& manager = DocumentManager::Get();
    const IDFile file(fSandbox / "Table.tzdoc");
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);

    fStory = InterfacePtr<ITextModel>(reopened.GetDataBase(), storyUID, IID_ITEXTMODEL);
    ASSERT_TRUE(fStory);
    EXPECT_EQ(Text(), text);
    const UIDRef again(reopened.GetDataBase(), tableUID);
    EXPECT_EQ(CellStart(again, GridAddress(1, 0)), 8);
    EXPECT_EQ(CellStart(again, GridAddress(1, 1)), 12);
    InterfacePtr<ITableTarget> target(TableUtils::QueryNewTableTarget(again, GridArea(0, 0, 1, 2)));
    ASSERT_TRUE(target);
    InterfacePtr<ITableModel> model(target->QueryModel());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetTotalArea(), GridArea(0, 0, 2, 2));
}

}  // namespace

namespace {

TEST_F(TableModelTest, SectionsKeepTheirRowsAndFollowUndo)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 3, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    const std::string plain = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, 1)), kSuccess);
    EXPECT_EQ(model->GetHeaderRows(), RowRange(0, 1));
    EXPECT_EQ(model->GetBodyRows(), RowRange(1, 1));
    EXPECT_EQ(model->GetFooterRows(), RowRange(2, 1));
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("rows 3 (header 1, footer 1) cols 2"), std::string::npos);

    // Rows put where the body meets the footer belong to the body.
    ASSERT_EQ(Run(TableCommandUtils::CreateInsertRowsCmd(table, 2, 2)), kSuccess);
    EXPECT_EQ(model->GetBodyRows(), RowRange(1, 3));
    EXPECT_EQ(model->GetFooterRows(), RowRange(4, 1));
    EXPECT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 3, 3)), kFailure) << "no room for both";

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), plain);
}

TEST_F(TableModelTest, DeletedRowsTakeTheirTextSectionsAndMergesAlong)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 5, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModelCmds> edits(fStory, IID_ITEXTMODELCMDS);
    for (int32 row = 4; row >= 0; --row)
        ASSERT_EQ(Run(edits->InsertCmd(CellStart(table, GridAddress(row, 0)),
                                       boost::make_shared<WideString>(std::string(1, char('a' + row)).c_str()))),
                  kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, 1)), kSuccess);
    // A merge across body rows 2 and 3, and one in the footer that stays whole.
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(2, 0, 4, 2))), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);

    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 1, 2)), kSuccess);
    EXPECT_EQ(model->GetTotalRows().count, 3);
    EXPECT_EQ(model->GetHeaderRows(), RowRange(0, 1));
    EXPECT_EQ(model->GetBodyRows(), RowRange(1, 1));
    EXPECT_EQ(model->GetFooterRows(), RowRange(2, 1));
    EXPECT_EQ(Text(), "Intro<000D>a<000D><000D>d<000D><000D>e<000D><000D>")
        << "rows b and c went with their text; the merge kept its row d";
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find("cell 1,0 spans 1x2"), std::string::npos) << dump;

    EXPECT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 0, 3)), kFailure) << "a table keeps a row";
    EXPECT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 2, 2)), kFailure) << "beyond the table";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), dump);
}

TEST_F(TableModelTest, UnmergedAreasAndDeletedTablesFollowUndo)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 1, 2))), kSuccess);
    const std::string merged = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(Run(TableCommandUtils::CreateUnmergeCellsCmd(table, GridAddress(0, 1))), kFailure) << "not an anchor";
    ASSERT_EQ(Run(TableCommandUtils::CreateUnmergeCellsCmd(table, GridAddress(0, 0))), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument).find("spans"), std::string::npos);
    EXPECT_EQ(Run(TableCommandUtils::CreateUnmergeCellsCmd(table, GridAddress(0, 0))), kFailure) << "nothing merged";

    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 1, 2))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteTableCmd(table)), kSuccess);
    EXPECT_FALSE(fDocument.GetDataBase()->IsValidUID(table.GetUID()));
    EXPECT_EQ(Text(), "Intro<000D>") << "the cells' threads went with the table";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), merged);
}

}  // namespace
