// Table cells picked up into field markers: by the table suite's cell-selection pickup in
// its modes, with meta strings and a cell finder script, and by the text utilities over one
// table or every table of a document.

#include "PickupFixture.h"

#include "ITBCellSelectionPickup.h"

#include "base/GridArea.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "layout/IDocumentLayer.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"

#include <fstream>

namespace {

class TBCellSelectionPickupTest : public PickupFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PickupFixture::SetUp());
        Define({{"Code", true}, {"Price", false, true}, {"Stock"}, {"Name"}, {"Unit Price"}},
               {{"A1", "9.99", "5", "Lamp"}, {"12", "1.00", "1", "Peg"}, {"123", "2.00", "2", "Hook"}});
    }

    // A table at the story's end filled row by row.
    UIDRef AddTable(const std::vector<std::vector<std::u16string>>& rows, size_t story = 0)
    {
        ITextModel* text = Story(story);
        const int32 cols = static_cast<int32>(rows[0].size());
        const UIDRef table = TableAnchorUtils::CreateAnchoredTable(
            fStories[story], text->GetPrimaryStoryThreadSpan() - 1, static_cast<int32>(rows.size()), cols);
        EXPECT_NE(table, UIDRef::gNull);
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        for (int32 r = static_cast<int32>(rows.size()) - 1; r >= 0; --r)
            for (int32 c = cols - 1; c >= 0; --c) {
                int32 start = 0;
                int32 length = 0;
                EXPECT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model, start, length));
                TBTextUtils::InsertText(text, PMString(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]), start);
            }
        return table;
    }

    // Every cell shown with its markers, " | " between cells, " / " between rows.
    std::string Cells(const UIDRef& table)
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(model));
        std::string out;
        for (int32 r = 0; r < model->GetTotalRows().count; ++r) {
            if (r > 0) out += " / ";
            for (int32 c = 0; c < model->GetTotalCols().count; ++c) {
                if (c > 0) out += " | ";
                int32 start = 0;
                int32 length = 0;
                if (TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model, start, length))
                    out += Marked(story, start, start + length - 1);
            }
        }
        return out;
    }

    void Pickup(const UIDRef& table, ITBUpdateSuite::eCellSelectionAffectType mode, const char* fields,
                const char* prefix = "", bool16 deleteAround = kFalse, const PMString* script = nullptr,
                bool16 oncePerTable = kFalse)
    {
        HeadlessUser::Get().ClearRecord();
        InterfacePtr<ITBCellSelectionPickup> pickup(
            static_cast<ITBCellSelectionPickup*>(CreateObject(kTBCellSelectionPickupBoss, IID_ITBCELLSELECTIONPICKUP)));
        ASSERT_TRUE(pickup);
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        pickup->Pickup(PMString("Code"), PMString(fields), deleteAround, PMString(prefix), PMString(), model,
                       model->GetTotalArea(), fProject, mode, kFalse, script, oncePerTable);
    }
};

// Mode 1: the row's other cells take the listed fields, the identifying column using up the
// first item; "123" is record 123 though 12 comes first; a listed name that is no field
// stops the table's pass with the not-found alert.
TEST_F(TBCellSelectionPickupTest, RowsTakeTheListedFields)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Prices:"}));
    const UIDRef table = AddTable({{u"A1", u"9.99", u"5"}, {u" 123\u00AD", u"2.50", u"9"}, {u"12a", u"1", u"1"}});
    const int32 steps = UndoSteps();
    Pickup(table, ITBUpdateSuite::kAffectRows, "*,Price,Stock");
    EXPECT_EQ(Cells(table), "<A1.Code>A1</> | <A1.Price>9.99</> | <A1.Stock>5</> / "
                            " <123.Code>123</>\u00AD | <123.Price>2.50</> | <123.Stock>9</> / 12a | 1 | 1");
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Record("A1")->GetFieldByName(PMString("Price"))->GetPlacedCount(), 1);

    const UIDRef second = AddTable({{u"A1", u"9.99", u"5"}, {u"12", u"1.00", u"1"}});
    Pickup(second, ITBUpdateSuite::kAffectRows, "*,Prise,Stock");
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"The field \"Prise\" was not found."}));
    EXPECT_EQ(Cells(second), "<A1.Code>A1</> | 9.99 | 5 / 12 | 1.00 | 1") << "the pass stopped at the first row";
}

// Mode 0 reads each heading row (here every body row, the table having no header) into a
// list: "PRICE" is Price, "Unit<line>Price" is Unit Price, other text "*".
TEST_F(TBCellSelectionPickupTest, HeadingsNameTheFields)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Prices:"}));
    const UIDRef table = AddTable({{u"Code", u" PRICE ", u"Unit\nPrice"}, {u"A1", u"9.99", u"8.00"}});
    Pickup(table, ITBUpdateSuite::kAffectRowsUsingHeadings, "ignored");
    EXPECT_EQ(Cells(table), "Code |  PRICE  | Unit\nPrice / <A1.Code>A1</> | <A1.Price>9.99</> | <A1.Unit Price>8.00</>");
    EXPECT_TRUE(Alerts().empty());
}

// Mode 3 marks the cells to the right, a trailing space and bullet left out; a prefix holding
// a field inserts it marked (a name that is no field nothing); deleting the surrounding
// text keeps only the value.
TEST_F(TBCellSelectionPickupTest, CellsToTheRightMetaStringsAndSurroundingText)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Prices:"}));
    const UIDRef table = AddTable({{u"A1", u"9.99 \u2022", u"5\u2022"}});
    Pickup(table, ITBUpdateSuite::kAffectCellsToTheRight, "Price,Stock");
    EXPECT_EQ(Cells(table), "<A1.Code>A1</> | <A1.Price>9.99</> \u2022 | <A1.Stock>5</>\u2022");

    const UIDRef prefixed = AddTable({{u"  A1 \u00AD", u"x"}});
    Pickup(prefixed, ITBUpdateSuite::kAffectRows, "", "[Name]: [Nope]", kTrue);
    EXPECT_EQ(Cells(prefixed), "<A1.Name>Lamp</>: <A1.Code>A1</> | x");
}

// One table's body picked up through the text utilities, then counted by the synchronisation;
// a table on a locked layer is not picked up.
TEST_F(TBCellSelectionPickupTest, OneTableThroughTheTextUtilities)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Prices:"}));
    const UIDRef table = AddTable({{u"A1", u"9.99"}});
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    Utils<ITBTextUtils>()->DoPickUp(model, fProject, PMString("*,Price"), PMString("Code"), kFalse, PMString(),
                                    PMString(), ITBUpdateSuite::kAffectRows);
    EXPECT_EQ(Cells(table), "<A1.Code>A1</> | <A1.Price>9.99</>");
    EXPECT_EQ(Record("A1")->GetFieldByName(PMString("Price"))->GetPlacedCount(), 1);

    // A table whose frame lies on a locked layer is left alone.
    const UIDRef locked = AddTable({{u"A1", u"9.99"}});
    InterfacePtr<IFrameList> frames(Story()->QueryFrameList());
    InterfacePtr<IHierarchy> frame(fDocument.GetDataBase(), frames->GetNthFrameUID(0), IID_IHIERARCHY);
    InterfacePtr<IDocumentLayer> layer(TBTextUtils::QueryDocumentLayer(frame));
    ASSERT_TRUE(layer);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    layer->SetLocked(kTrue);
    CmdUtils::EndCommandSequence(sequence);
    Pickup(locked, ITBUpdateSuite::kAffectRows, "*,Price");
    EXPECT_EQ(Cells(locked), "A1 | 9.99");
}

// The cell finder over every table of a document: the bar moves every third table of 11
// (three times), a cancel stops after the table in hand, a script that fails is reported
// once, a script file that does not exist runs the pickup without script.
TEST_F(TBCellSelectionPickupTest, TheCellFinderWalksEveryTable)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Tables:"}));
    std::vector<UIDRef> tables;
    for (int i = 0; i < 11; ++i) tables.push_back(AddTable({{u"A1", u"9.99"}}));
    const std::filesystem::path script = fSandbox / "finder.lua";
    std::ofstream(script) << "if foundcell == 1 and LINK:getkey() == 'Code' then error('boom ' .. LINK:getfieldname() .. ' ' .. LINK:gettextendpos()) end\n";
    PMString path(script.string());
    Utils<ITBTextUtils> text;

    HeadlessUser::Get().ClearRecord();
    text->DoCellFinder(fDocument, fProject, PMString("*,Price"), PMString("Code"), kFalse, PMString(), PMString(),
                       ITBUpdateSuite::kAffectRows, &path, kFalse);
    int32 moves = 0;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kProgress))
        if (event.fAction == "position") ++moves;
    EXPECT_EQ(moves, 3);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("boom Code 2"), std::string::npos) << "the link spans the cell's text" << alerts[0];
    for (const UIDRef& table : tables) EXPECT_EQ(Cells(table), "<A1.Code>A1</> | <A1.Price>9.99</>");

    Undo();
    EXPECT_EQ(Cells(tables[10]), "A1 | 9.99") << "one undo step";
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueProgressCancel(3);
    PMString missing((fSandbox / "none.lua").string());
    text->DoCellFinder(fDocument, fProject, PMString("*,Price"), PMString("Code"), kFalse, PMString(), PMString(),
                       ITBUpdateSuite::kAffectRows, &missing, kFalse);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Cells(tables[2]), "<A1.Code>A1</> | <A1.Price>9.99</>");
    EXPECT_EQ(Cells(tables[3]), "A1 | 9.99") << "cancelled after the third table";
}

// The script is handed the cell it runs for, as the scripting object "cell".
TEST_F(TBCellSelectionPickupTest, TheCellFinderScriptReadsItsCell)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Tables:"}));
    AddTable({{u"A1", u"9.99"}});
    const std::filesystem::path script = fSandbox / "finder.lua";
    std::ofstream(script) << "error('[' .. tostring(cell) .. ':' .. cell:contents() .. ']')\n";
    PMString path(script.string());
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTextUtils>()->DoCellFinder(fDocument, fProject, PMString("*,Price"), PMString("Code"), kFalse, PMString(),
                                        PMString(), ITBUpdateSuite::kAffectRows, &path, kFalse);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    // Its text as it stands, the field markers the pickup put around the value included.
    EXPECT_NE(alerts[0].find("[Cell:"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find("A1"), std::string::npos) << alerts[0];
}

}  // namespace
