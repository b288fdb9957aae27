// The panel tables' right-click menu: which entries are enabled for what the menu was opened
// on, the labels of the two update entries, and the column and view entries' work.

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtilities.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIDSVViewOptions.h"
#include "ITBUIRightMouseMenuContext.h"
#include "MenuActionsFixture.h"
#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBProjectManager.h"
#include "ITBTableUtils.h"
#include "ITBTableComponent.h"
#include "ITBTabularData.h"
#include "TBComponentRow.h"
#include "TBGroupRow.h"
#include "TBUIFieldExpansion.h"
#include "TBRefCountedPtr.h"
#include "TBUIRightClickMenuActionComponent.h"
#include "TBUIRightClickMenuActions.h"
#include "selection/IClipboardController.h"
#include "session/ISessionEnvironment.h"
#include "user/ExternalClipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Calls the right-click menu's component directly and reads the results back from the project, the
// view, the clipboard and the recorded alerts. Every test opens a catalogue, then Click fills the
// context kept on the table, States asks for the entries' states and labels, and Choose runs an
// entry. That context is one shared object which Click resets, so a menu kind, menu text or marked
// columns must be set after it. Answers to questions are queued before Choose, 1 for yes and 2 for
// no. The derived fixtures add grouped rows, written reports and a field opened as a table.
class TBUIRightClickMenuActionComponentTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns from that function alone. This wrapper stops
        // here too, before the component is created on a half-made fixture.
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        fMenu.reset(static_cast<IActionComponent*>(
            CreateObject(kTBUIRightClickMenuActionComponentBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fMenu);
    }
    void TearDown() override
    {
        // Released before the base tears down, in the reverse order of SetUp.
        fMenu.reset();
        MenuActionsTest::TearDown();
    }

    // The context filled as a right click on the cell of `key`'s `field` fills it; no key: the
    // header row; `record panel`: without the view.
    InterfacePtr<ITBUIRightMouseMenuContext> Click(const char* key, const char* field, bool recordPanel = false)
    {
        InterfacePtr<ITBUIRightMouseMenuContext> context(fTable, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        // The table keeps one context for all clicks. Resetting it matters because the lines below
        // do not set the menu kind, the menu text or the marked columns, which an earlier step may
        // have filled.
        context->Reset();
        context->SetViewRef(recordPanel ? UIDRef() : fView);
        context->SetProject(project);
        context->SetFieldDefinitionList(definitions);
        // Without a key both the record and the field are null, while the field definition is
        // still set below. A header click thus knows its column but no record.
        ITBRecord* record = key ? records->GetByUniqueIdentifier(PMString(key)) : nullptr;
        ITBField* clicked = record ? record->GetFieldByName(PMString(field)) : nullptr;
        context->SetFieldDefinition(definitions->GetByName(PMString(field)));
        context->SetRecord(record);
        context->SetField(clicked);
        return context;
    }
    // States of `actions`, each "state" or "state(label)", the host's starting state being 7.
    std::string States(std::initializer_list<uint32> actions)
    {
        std::vector<ActionID> ids;
        for (uint32 id : actions) ids.emplace_back(id);
        IActionStateList list(ids);
        // 7 marks an entry that the component has not touched. In "1 1 7 0 1 0 0 1 1" the third
        // entry was neither enabled nor disabled.
        for (int32 i = 0; i < list.Length(); ++i) list.SetNthActionState(i, 7);
        fMenu->UpdateActionStates(nullptr, &list, kNoMousePoint, fTable);
        std::string shown;
        for (int32 i = 0; i < list.Length(); ++i) {
            shown += (i ? " " : "") + std::to_string(list.GetNthActionState(i));
            // A label is added when the component set one, whatever the state, so a disabled entry
            // can read 0(Update "Price" from Document).
            if (!list.GetNthActionName(i).IsEmpty()) shown += "(" + list.GetNthActionName(i).GetUTF8String() + ")";
        }
        return shown;
    }
    void Choose(uint32 action, uint32 keys = ModifierKeys::kNone)
    {
        HeadlessUser::Get().SetModifierKeys(keys);
        fMenu->DoAction(nullptr, ActionID(action), kNoMousePoint, fTable);
        // The keys are held for this one action, so a Shift does not reach the next choice.
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kNone);
    }
    InterfacePtr<ITBTableController> Table() const
    {
        // Asked of the view at each call, so a test need not hold a controller across an action
        // that changes the table.
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        return InterfacePtr<ITBTableController>(utils->QueryTableController());
    }
    bool Visible(const char* name) const
    {
        InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
        // The view has a field count as visible when it can still be hidden; once hidden, the
        // answer turns false.
        return view->CanHideField(PMString(name));
    }

    InterfacePtr<IActionComponent> fMenu;
};

TEST_F(TBUIRightClickMenuActionComponentTest, EntriesFollowWhereTheMenuWasOpened)
{
    ASSERT_TRUE(OpenCatalogue());
    // field options, new custom field, hide column, sort, out-of-date columns, presets dialog,
    // delete preset, copy, a Lua script's entry
    const std::initializer_list<uint32> ids{0x146c00, 0x146c0e, 0x146c02, 0x146c10, 0x146c94,
                                            0x146c30, 0x146c31, 0x146c61, 0x146dfe};
    Click("TB-100", "Price");
    // The digits follow the order of the list above: the two preset entries, sixth and seventh,
    // are off because a cell was clicked and not the preset strip.
    EXPECT_EQ(States(ids), "1 1 1 1 1 0 0 1 1") << "a panel cell";

    Click("TB-100", "Price", true);
    EXPECT_EQ(States(ids), "1 1 7 0 1 0 0 1 1") << "the record panel: hide column left as it was";

    InterfacePtr<ITBUIRightMouseMenuContext> context(Click(nullptr, "Price"));
    // Set after the click, because the click resets the context.
    context->SetMenuKind(ITBUIRightMouseMenuContext::kHeaderButton);
    EXPECT_EQ(States(ids), "0 0 0 0 0 1 0 0 1") << "the preset strip, no preset under the mouse";
    context->SetMenuText(PMString("Summer"));
    // This test saves no preset called "Summer": the text under the mouse is enough to enable the
    // entry.
    EXPECT_EQ(States({0x146c31}), "1");
}

TEST_F(TBUIRightClickMenuActionComponentTest, TheUpdateEntriesNameTheClickedOrTheSelectedFields)
{
    ASSERT_TRUE(OpenCatalogue());
    Click("TB-100", "Price");
    // Both entries carry their labels while they are disabled, so the names do not depend on an
    // open document.
    EXPECT_EQ(States({0x146c14, 0x146c16}), "0(Update \"Price\" from Document) 0(Update Document from \"Price\")")
        << "no front document";
    ASSERT_TRUE(PlacePrices({"TB-100"}).GetDataBase());
    EXPECT_EQ(States({0x146c14, 0x146c16}), "1(Update \"Price\" from Document) 1(Update Document from \"Price\")");
    // Columns count from 0, so 1 and 2 are Name and Price. The first entry takes a single field:
    // it goes off and keeps the clicked name, while the second lists both in column order.
    Table()->SetSelectedColumns({1, 2});
    EXPECT_EQ(States({0x146c14, 0x146c16}),
              "0(Update \"Price\" from Document) 1(Update Document from \"Name,Price\")");

    const auto join = [](std::initializer_list<const char*> names) {
        K2Vector<PMString> list;
        for (const char* name : names) list.push_back(PMString(name));
        return TBUIRightClickMenuActionComponent::JoinFieldNames(list).GetUTF8String();
    };
    // Six names are the limit. The seventh, "g", gives way to "...", whereas a list of exactly six
    // is shown whole without dots.
    EXPECT_EQ(join({"a", "b", "c", "d", "e", "f", "g"}), "a,b,c,d,e,f,...");
    EXPECT_EQ(join({"a", "b", "c", "d", "e", "f"}), "a,b,c,d,e,f");
    EXPECT_EQ(join({}), "");
}

TEST_F(TBUIRightClickMenuActionComponentTest, HidingTakesTheMarkedColumnsAndShowAllBringsThemBack)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBUIRightMouseMenuContext> context(Click("TB-100", "Price"));
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    // Name is marked and Price is clicked, so the choice has to hide the clicked column along with
    // the marked one although the list does not hold it.
    context->SetSelectedFieldDefinitions({definitions->GetByName(PMString("Name"))});
    // Show all is off while no column is hidden and comes on once some are.
    EXPECT_EQ(States({0x146c25}), "0");
    Choose(0x146c02);
    EXPECT_FALSE(Visible("Price"));
    EXPECT_FALSE(Visible("Name"));
    EXPECT_TRUE(Visible("SKU"));
    EXPECT_EQ(States({0x146c25}), "1");
    Choose(0x146c25);
    EXPECT_TRUE(Visible("Price"));
    EXPECT_TRUE(Visible("Name"));
}

TEST_F(TBUIRightClickMenuActionComponentTest, SelectColumnMakesItTheOnlyOneOrAddsItOnceWithShift)
{
    ASSERT_TRUE(OpenCatalogue());
    Click("TB-100", "Price");
    // SKU is selected beforehand, so a plain choice that added the column would give {0,2} and not
    // {2}.
    Table()->SetSelectedColumns({0});
    Choose(0x146c13);
    EXPECT_EQ(Table()->GetSelectedColumns(), K2Vector<int32>({2}));
    Click("TB-100", "Name");
    Choose(0x146c13, ModifierKeys::kShift);
    // Price was selected before Name, yet the columns come back in ascending order, which this
    // comparison depends on.
    EXPECT_EQ(Table()->GetSelectedColumns(), K2Vector<int32>({1, 2}));
    // The same choice again neither adds a second 1 nor takes the column away: Shift adds and does
    // not toggle.
    Choose(0x146c13, ModifierKeys::kShift);
    EXPECT_EQ(Table()->GetSelectedColumns(), K2Vector<int32>({1, 2})) << "not twice";
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBRecordList> selected(utils->QuerySelectedRecords());
    // -1 stands for no record list at all, which the failure message then tells apart from an
    // empty one.
    EXPECT_EQ(selected ? selected->Length() : -1, 2) << "every record row selected";
}

TEST_F(TBUIRightClickMenuActionComponentTest, MarkingOnAndOffAndClearingThePlacedFilterUndoably)
{
    ASSERT_TRUE(OpenCatalogue());
    Click("TB-100", "Price");
    InterfacePtr<ITBUIDSVViewOptions> options(fView, IID_ITBUIDSVVIEWOPTIONS);
    InterfacePtr<ITBDSVAdvancedFilterOptions> filters(fView, IID_ITBDSVADVANCEDFILTEROPTIONS);
    ASSERT_TRUE(options && filters);
    // Starts from a known state, so the result does not hang on the option's default.
    options->SetShowPlacedCount(kFalse);
    EXPECT_EQ(States({0x146c63, 0x146c64}), "1 0");
    Choose(0x146c63);
    EXPECT_TRUE(options->GetShowPlacedCount());
    EXPECT_EQ(States({0x146c63, 0x146c64}), "0 1");
    Choose(0x146c64);
    EXPECT_FALSE(options->GetShowPlacedCount());

    filters->SetPlacedFilter(1);
    // A second filter with another value shows that clearing resets the placed filter and not the
    // whole set.
    filters->SetSynchroniseFilter(2);
    Choose(0x146c65);
    EXPECT_EQ(filters->GetPlacedFilter(), 0);
    EXPECT_EQ(filters->GetSynchroniseFilter(), 2) << "the other filters stay";
    // The marking was switched off just above, so clearing the placed filter has switched it on
    // again.
    EXPECT_TRUE(options->GetShowPlacedCount());
    // One undo brings the filter back from 0 to 1, while the marking, a setting of the view, keeps
    // its new value.
    CmdUtils::Undo(fView.GetDataBase());
    EXPECT_EQ(filters->GetPlacedFilter(), 1);
    EXPECT_TRUE(options->GetShowPlacedCount()) << "the marking is not part of the step";
}

TEST_F(TBUIRightClickMenuActionComponentTest, OutOfDateColumnsStayOrComeBackTheOthersAreHidden)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // One differing cell, in a record other than the clicked one, is enough to keep the whole
    // Price column. Name has no such cell and goes.
    records->GetByUniqueIdentifier(PMString("TB-200"))->GetFieldByName(PMString("Price"))->SetDocState(
        ITBField::kDocStateContentDiffers);
    Click("TB-100", "Price");
    Choose(0x146c94);
    EXPECT_TRUE(Visible("Price"));
    EXPECT_FALSE(Visible("Name"));
}

}  // namespace

namespace {

// What the clipboard holds as text, a table's cells as "a,b/c,d" after "table:".
std::string ClipboardText()
{
    InterfacePtr<IClipboardController> clipboard(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
    InterfacePtr<IClipboardScrapHandler> handler(clipboard ? clipboard->QueryHandler(kPMTextFlavor) : nullptr);
    InterfacePtr<ITextScrapData> data(handler, IID_ITEXTSCRAPDATA);
    // No handler, no text data and no story all read as "(empty)", so a failed copy shows up in
    // the comparison and does not crash the test.
    if (!data || !data->GetStoryRef().GetDataBase()) return "(empty)";
    InterfacePtr<ITextModel> story(data->GetStoryRef(), IID_ITEXTMODEL);
    TBRefCountedPtr<ITBHTMLTable> table(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
    // 0 means that a table was found in the story. Another result falls through to the plain text
    // below.
    if (Utils<ITBTableUtils>()->ExtractTableFromClipboard(story, RangeData(0, story->TotalLength()), *table) == 0) {
        std::string out = "table:";
        // The first cell gets no separator, the first cell of a later row gets "/" and the rest
        // get ",". Two rows of two cells read "a,b/c,d". GetCell takes the column before the row.
        for (int32 row = 0; row < table->GetRowCount(); ++row)
            for (int32 column = 0; column < table->GetColCount(); ++column)
                out += std::string(row && !column ? "/" : (column ? "," : "")) + table->GetCell(column, row).fText.GetUTF8String();
        return out;
    }
    // Line ends at the close of the story are removed below, so a single cell compares as "24.50"
    // whether or not a return follows it.
    std::string text = PMString(std::u16string_view(story->GetText(0, story->TotalLength()).Units())).GetUTF8String();
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

TEST_F(TBUIRightClickMenuActionComponentTest, CopyPutsTheCellTheCellsOrTheRecordPanelsFieldOnTheClipboard)
{
    ASSERT_TRUE(OpenCatalogue());
    Click("TB-200", "Price");
    ASSERT_NO_FATAL_FAILURE(SelectRows(fView, {1}));
    Table()->SetSelectedColumns({2});
    Choose(0x146c61);
    // One selected cell is copied as plain text; the missing "table:" prefix is part of the check.
    EXPECT_EQ(ClipboardText(), "24.50");

    ASSERT_NO_FATAL_FAILURE(SelectRows(fView, {0, 1}));
    Table()->SetSelectedColumns({1, 2});
    Choose(0x146c61);
    // The clicked cell is still TB-200's price, so the copy follows the selected rows and columns
    // and not the click.
    EXPECT_EQ(ClipboardText(), "table:Oak Desk Lamp,49.90/Linen Cushion,24.50");

    // The two rows and two columns stay selected. With the context's view left out, the copy must
    // use the clicked field and ignore them.
    Click("TB-100", "Name", true);
    Choose(0x146c61);
    EXPECT_EQ(ClipboardText(), "Oak Desk Lamp");
    Click("TB-100", "Price");
    Choose(0x146cea);
    // This entry copies the column's name and not the cell's 49.90, and the result is read from
    // the external clipboard and not from the text scrap.
    EXPECT_EQ(ExternalClipboard::GetText(), PMString("Price"));
}

TEST_F(TBUIRightClickMenuActionComponentTest, MarkingAsUpdatedByTheUserSkipsKeyFields)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* lamp = records->GetByUniqueIdentifier(PMString("TB-100"));
    // The key mark sits on the field definition, so it holds for SKU in every record.
    lamp->GetFieldByName(PMString("SKU"))->GetFieldDefinition()->SetKeyField(kTrue);
    Click("TB-100", "Name");
    ASSERT_NO_FATAL_FAILURE(SelectRows(fView, {0}));
    // Selects the key column together with an ordinary one: the action has to mark Name and pass
    // over SKU, not refuse the whole selection.
    Table()->SetSelectedColumns({0, 1});
    Choose(0x146c5e);
    EXPECT_TRUE(lamp->GetFieldByName(PMString("Name"))->UpdatedByUser());
    EXPECT_FALSE(lamp->GetFieldByName(PMString("SKU"))->UpdatedByUser());
    EXPECT_EQ(Alerts(), std::vector<std::string>());
}

TEST_F(TBUIRightClickMenuActionComponentTest, ClearUpdateFlagNeedsAnUpdatedRecordAndCanBeRestored)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* cushion = records->GetByUniqueIdentifier(PMString("TB-200"));
    Click("TB-200", "Price");
    ASSERT_NO_FATAL_FAILURE(SelectRows(fView, {1}));
    EXPECT_EQ(States({0x146c18, 0x146cd8}), "0 0");
    cushion->SetSynchroniseStatus(ITBRecord::kUpdated);
    // The record's status and the field's own flag are separate. Both are set here so that the
    // restore below can be checked for both.
    cushion->GetFieldByName(PMString("Price"))->SetUpdatedBySync(kTrue);
    EXPECT_EQ(States({0x146c18, 0x146cd8}), "1 0");
    Choose(0x146c18);
    EXPECT_NE(cushion->GetSynchroniseStatus(), ITBRecord::kUpdated);
    // The restore entry comes on after a clear, which must therefore have kept what it took away.
    EXPECT_EQ(States({0x146c1b}), "1");
    Choose(0x146c1b);
    EXPECT_EQ(cushion->GetSynchroniseStatus(), ITBRecord::kUpdated);
    // Restoring brings back the field's flag as well as the record's status.
    EXPECT_TRUE(cushion->GetFieldByName(PMString("Price"))->UpdatedBySync());
}

}  // namespace

namespace {

TEST_F(TBUIRightClickMenuActionComponentTest, PresetsAreDeletedOneOrAllOnlyAfterYes)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    for (const char* name : {"Autumn", "Spring", "Summer"}) {
        PMString error;
        ASSERT_EQ(project->SaveViewPreset(PMString(name), fView, error, 0), kSuccess) << error.GetUTF8String();
    }
    // Reads the project anew at each call, so the same lambda shows the list before and after a
    // deletion.
    const auto presets = [&project] {
        K2Vector<PMString> names;
        project->GetListOfPresets(names);
        std::string shown;
        for (const PMString& name : names) shown += (shown.empty() ? "" : ",") + name.GetUTF8String();
        return shown;
    };
    ASSERT_EQ(presets(), "Autumn,Spring,Summer");
    InterfacePtr<ITBUIRightMouseMenuContext> context(Click(nullptr, "Price"));
    context->SetMenuKind(ITBUIRightMouseMenuContext::kHeaderButton);
    // The text under the mouse names the preset that the single delete works on.
    context->SetMenuText(PMString("Spring"));
    EXPECT_EQ(States({0x146c31, 0x146c91}), "1 1");

    HeadlessUser::Get().QueueAlertAnswer(2);
    Choose(0x146c31);
    EXPECT_EQ(presets(), "Autumn,Spring,Summer") << "No";
    // Removes the question that was answered with no, so the next check sees one alert and not
    // two.
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    Choose(0x146c31);
    EXPECT_EQ(Alerts(), std::vector<std::string>({"Delete the configuration \"Spring\"?"}));
    // The other two presets stay: the single delete goes by the name.
    EXPECT_EQ(presets(), "Autumn,Summer");

    // The entry for all presets asks as well, and a no leaves both in place.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Choose(0x146c91);
    EXPECT_EQ(presets(), "Autumn,Summer");
    HeadlessUser::Get().QueueAlertAnswer(1);
    Choose(0x146c91);
    EXPECT_EQ(presets(), "");
    // With no preset left the entry is off, although the context still holds the text "Spring".
    EXPECT_EQ(States({0x146c91}), "0");
}

}  // namespace

namespace {

TEST_F(TBUIRightClickMenuActionComponentTest, UpdatingTheDocumentAsksNamingTheFieldsAndOnlyYesChangesIt)
{
    ASSERT_TRUE(OpenCatalogue());
    ASSERT_TRUE(PlacePrices({"TB-100", "TB-200"}).GetDataBase());
    const std::string placed = StoryText();
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* lamp = records->GetByUniqueIdentifier(PMString("TB-100"));
    // The record gets a price that the document does not show yet. Without this difference an
    // update would leave the story unchanged, and yes could not be told from no.
    lamp->GetFieldByName(PMString("Price"))->SetContent(PMString("51.00"), ITBField::kContentSourceDefault, lamp);
    Click("TB-100", "Price");

    HeadlessUser::Get().QueueAlertAnswer(2);
    Choose(0x146c16);
    EXPECT_EQ(Alerts(), std::vector<std::string>({"Update \"Price\"?"}));
    EXPECT_EQ(StoryText(), placed) << "No";
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    Choose(0x146c16);
    // Looks for the new price inside the story, since the rest of the placed text may surround it.
    EXPECT_NE(StoryText().find("51.00"), std::string::npos) << StoryText();

    Table()->SetSelectedColumns({1, 2});
    HeadlessUser::Get().ClearRecord();
    // Answered with no, because this part checks the question's wording and not the update.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Choose(0x146c16);
    EXPECT_EQ(Alerts(), std::vector<std::string>({"Update \"Name,Price\"?"}));
}

}  // namespace

namespace {

TEST_F(TBUIRightClickMenuActionComponentTest, ACopysNameIsTheFirstFreeOfCopyCopy1Copy2)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    const auto name = [&definitions] {
        return TBUIRightClickMenuActions::DuplicateName(PMString("Price"), definitions).GetUTF8String();
    };
    // The plain "Copy" is tried first, and the numbers begin at 1.
    EXPECT_EQ(name(), "Price Copy");
    for (const char* taken : {"Price Copy", "Price Copy 1"}) {
        TBRefCountedPtr<ITBFieldDefinition> made(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        made->SetName(PMString(taken));
        // Both names are taken, so the search goes from "Price Copy" past "Price Copy 1" to "Price
        // Copy 2".
        definitions->Append(made.get());
    }
    EXPECT_EQ(name(), "Price Copy 2");
}

TEST_F(TBUIRightClickMenuActionComponentTest, DeletingACustomFieldAsksNamingItAndKeepsTheColumnSelection)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    TBRefCountedPtr<ITBFieldDefinition> made(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    made->SetName(PMString("Title"));
    // The delete entry is for custom fields, so the field is marked as one and given a program
    // before it is added.
    made->SetIsCustomField(kTrue);
    made->SetCustomFieldContent(PMString("UPPER(Name)"));
    // 0 means that the field was added.
    ASSERT_EQ(project->AddCustomField(made.get(), definitions, records), 0);
    ASSERT_TRUE(definitions->GetByName(PMString("Title")));
    Click("TB-100", "Title");
    EXPECT_EQ(States({0x146c0f, 0x146c8b}), "1 1");
    // The selected column is Name and the clicked one is Title, so a selection that followed the
    // click would show at the end.
    Table()->SetSelectedColumns({1});

    HeadlessUser::Get().QueueAlertAnswer(2);
    Choose(0x146c0f);
    EXPECT_EQ(Alerts(), std::vector<std::string>({"Delete the custom field \"Title\"?"}));
    EXPECT_TRUE(definitions->GetByName(PMString("Title"))) << "No keeps it";
    // The record is not cleared here, as the alerts are not compared again after the second
    // question.
    HeadlessUser::Get().QueueAlertAnswer(1);
    Choose(0x146c0f);
    EXPECT_FALSE(definitions->GetByName(PMString("Title")));
    // Removing the column must leave the selection on Name, still at index 1.
    EXPECT_EQ(Table()->GetSelectedColumns(), K2Vector<int32>({1}));
}

}  // namespace

namespace {

// Groups a catalogue by the given fields and turns its groups into panels. Groups are selected on
// their rows, and the panels made from them are read back from the project as text that shows each
// name and its match values.
class TBUIRightClickPanelsFromGroupsTest : public TBUIRightClickMenuActionComponentTest {
protected:
    IControlView* OpenGroupedCatalogue(std::initializer_list<const char*> fields)
    {
        // Three records in two categories. Living comes first in the data but Kitchen first in the
        // sorted groups, so row 0 of the grouped table is Kitchen.
        IControlView* table = OpenCatalogue("SKU,Name,Price,Category\nTB-100,Oak Desk Lamp,49.90,Living\n"
                                            "TB-200,Linen Cushion,24.50,Living\nTB-300,Steel Pan,19.00,Kitchen\n");
        if (!table) return nullptr;
        GroupBy(fView, fields);
        return table;
    }
    // The group rows of the table, "value" or "value*" when selected, in row order.
    std::string GroupRows()
    {
        // The row type is tested before the cast, because the table also holds record rows, which
        // are no group rows.
        std::string shown;
        for (int32 i = 0; i < Table()->GetNumberOfRows(); ++i)
            if (TBTableRow* row = Table()->GetRow(i); row && row->GetRowType() == TBTableRow::kTwistableRow)
                shown += (shown.empty() ? "" : ",") + static_cast<TBGroupRow*>(row)->GetGroupValue().GetUTF8String() +
                         (row->IsSelected() ? "*" : "");
        return shown;
    }
    void SelectGroup(const char* value)
    {
        // Sets the state on every group row, so the other groups lose their selection. Record rows
        // keep theirs.
        for (int32 i = 0; i < Table()->GetNumberOfRows(); ++i)
            if (TBTableRow* row = Table()->GetRow(i); row && row->GetRowType() == TBTableRow::kTwistableRow)
                row->SetSelected(static_cast<TBGroupRow*>(row)->GetGroupValue() == PMString(value));
    }
    // The project's other panels, each "name: field=match;..." of its grouping.
    std::string NewPanels()
    {
        UIDList views(fView.GetDataBase());
        Utils<ITBDSVUtilities>()->GetProjectDSVs(fProject, views);
        std::string shown;
        for (int32 i = 0; i < views.Length(); ++i) {
            // The grouped view belongs to the project too, so it is left out and an empty result
            // means that no panel was made.
            if (views.GetRef(i) == fView) continue;
            InterfacePtr<ITBDSVUtils> utils(views.GetRef(i), IID_ITBDSVUTILS);
            InterfacePtr<ITBDSVGroupOptions> groups(views.GetRef(i), IID_ITBDSVGROUPOPTIONS);
            // A level without a match value reads "(any)", which tells a missing value from an
            // empty one.
            shown += (shown.empty() ? "" : " | ") + utils->GetName().GetUTF8String() + ":";
            for (const auto& level : groups->GetCriteriaList())
                shown += " " + level.fField.GetUTF8String() + "=" +
                         (level.fHasMatchValue ? level.fMatchValue.GetUTF8String() : "(any)");
        }
        return shown;
    }
};

TEST_F(TBUIRightClickPanelsFromGroupsTest, EveryGroupBecomesAPanelAfterYesOneGroupWithoutAsking)
{
    ASSERT_TRUE(OpenGroupedCatalogue({"Category"}));
    ASSERT_EQ(GroupRows(), "Kitchen,Living");
    Click("TB-100", "Name");
    // The entry for all groups is on. The one for selected groups is off, as no group is selected.
    EXPECT_EQ(States({0x146c21, 0x146c22}), "1 0");

    HeadlessUser::Get().QueueAlertAnswer(2);
    Choose(0x146c21);
    // The number in the question is the count of groups and not of the three records.
    EXPECT_EQ(Alerts(), std::vector<std::string>({"Create 2 new panels from the groups?"}));
    EXPECT_EQ(NewPanels(), "") << "No";

    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    Choose(0x146c21);
    // Each panel is named after its group and keeps the grouping with that group's value to match.
    EXPECT_EQ(NewPanels(), "Kitchen: Category=Kitchen | Living: Category=Living");
}

TEST_F(TBUIRightClickPanelsFromGroupsTest, ASelectedGroupIsMadeWithoutAQuestion)
{
    ASSERT_TRUE(OpenGroupedCatalogue({"Category"}));
    SelectGroup("Living");
    Click("TB-100", "Name");
    EXPECT_EQ(States({0x146c22}), "1");
    Choose(0x146c22);
    // An empty list shows that no question came up. None was queued an answer either.
    EXPECT_EQ(Alerts(), std::vector<std::string>());
    EXPECT_EQ(NewPanels(), "Living: Category=Living");
}

TEST_F(TBUIRightClickPanelsFromGroupsTest, AnInnerGroupCarriesTheValuesOfEveryGroupAroundIt)
{
    ASSERT_TRUE(OpenGroupedCatalogue({"Category", "Name"}));
    // Row 1 is Living while both groups are closed. Opening it brings its inner Name groups into
    // the table; Kitchen stays closed, so Steel Pan is missing from the list below.
    Table()->Expand(1, kFalse);
    ASSERT_EQ(GroupRows(), "Kitchen,Living,Linen Cushion,Oak Desk Lamp");
    SelectGroup("Linen Cushion");
    Click("TB-100", "Name");
    Choose(0x146c22);
    // The panel takes its name from the inner group, and its values run from the outermost level
    // inwards.
    EXPECT_EQ(NewPanels(), "Linen Cushion: Category=Living Name=Linen Cushion");
}

}  // namespace

namespace {

TEST_F(TBUIRightClickPanelsFromGroupsTest, AGroupWithoutARecordDoesNotStopTheGroupsAfterIt)
{
    ASSERT_TRUE(OpenGroupedCatalogue({"Category"}));
    ASSERT_EQ(GroupRows(), "Kitchen,Living");
    // The collapsed Kitchen group loses its only record row.
    static_cast<TBTwistableTableRow*>(Table()->GetRow(0))->ReleaseChildren();
    Click("TB-100", "Name");
    HeadlessUser::Get().QueueAlertAnswer(1);
    Choose(0x146c21);
    // Kitchen still becomes a panel under its own name but without a value to match, and Living
    // after it is complete.
    EXPECT_EQ(NewPanels(), "Kitchen: Category=(any) | Living: Category=Living");
}

}  // namespace

namespace {

TEST_F(TBUIRightClickMenuActionComponentTest, RecreatingTheSelectedCustomFieldsMakesOnlyThoseAgain)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    for (const auto& [name, program] : {std::pair{"Title", "UPPER(Name)"}, std::pair{"Short", "LEFT(Name,3)"}}) {
        TBRefCountedPtr<ITBFieldDefinition> made(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        made->SetName(PMString(name));
        made->SetIsCustomField(kTrue);
        made->SetCustomFieldContent(PMString(program));
        ASSERT_EQ(project->AddCustomField(made.get(), definitions, records), 0);
    }
    ITBRecord* lamp = records->GetByUniqueIdentifier(PMString("TB-100"));
    // The content is read at each call, so the lambda shows the field before and after it is made.
    const auto content = [lamp](const char* field) {
        return lamp->GetFieldByName(PMString(field))->GetFormattedContent().GetUTF8String();
    };
    // The new name makes the result tell when it was worked out: "BRASS LAMP" can come only from a
    // calculation after this line.
    lamp->GetFieldByName(PMString("Name"))->SetContent(PMString("Brass Lamp"), ITBField::kContentSourceDefault, lamp);
    ASSERT_EQ(content("Title"), "") << "added, not made yet";

    InterfacePtr<ITBUIRightMouseMenuContext> context(Click("TB-100", "Title"));
    // Marks Title alone; the entry works on the marked definitions, so Short must be passed over.
    context->SetSelectedFieldDefinitions({definitions->GetByName(PMString("Title"))});
    EXPECT_EQ(States({0x146c27}), "1");
    Choose(0x146c27);
    EXPECT_EQ(content("Title"), "BRASS LAMP");
    // Had it been made, LEFT(Name,3) would have given "Bra".
    EXPECT_EQ(content("Short"), "") << "not selected: not made";
}

}  // namespace

namespace {

// Writes the image search reports and reads them back from the sandbox. The session is switched to
// the desktop edition for the length of a test, so opening a report leaves an event that Opened
// can count.
class TBUIRightClickImageSearchPathsTest : public TBUIRightClickMenuActionComponentTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBUIRightClickMenuActionComponentTest::SetUp());
        // Reports open in a browser on the desktop edition only.
        InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
            ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    }
    void TearDown() override
    {
        // The feature set belongs to the session and not to this fixture, so it is set to the
        // server edition again before the base tears down.
        InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
            ->SetLocaleFeatureSet(ISessionEnvironment::kServerFeatureSet);
        TBUIRightClickMenuActionComponentTest::TearDown();
    }
    // The report's file under the sandbox, or an empty path.
    std::filesystem::path Report(const std::string& name) const
    {
        // Searches at every depth and takes the first file of that name, so a test need not know
        // the reports folder.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
            if (entry.path().filename() == name) return entry.path();
        return {};
    }
    // Its values in order, "path=note" an entry, joined by "|".
    static std::string Entries(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string xml(std::istreambuf_iterator<char>(in), {});
        std::vector<std::string> values;
        const std::string marker = "value = \"";
        // Takes the text between the marker and the next quote and then looks for the next marker.
        // Escaped characters are left as they stand in the XML.
        for (size_t at = xml.find(marker); at != std::string::npos; at = xml.find(marker, at + 1)) {
            const size_t start = at + marker.size();
            values.push_back(xml.substr(start, xml.find('"', start) - start));
        }
        std::string shown;
        // The values alternate between path and note, so they are read in pairs: "/x.jpg" and "Not
        // Found" become "/x.jpg=Not Found". The test on i + 1 drops a last value without a partner
        // and copes with an empty list.
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            shown += (shown.empty() ? "" : "|") + values[i] + "=" + values[i + 1];
        return shown;
    }
    static std::vector<std::string> Opened()
    {
        std::vector<std::string> urls;
        // Other external events are passed over; just the opened addresses count.
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kExternal))
            if (event.fAction == "open-url") urls.push_back(event.fText.GetUTF8String());
        return urls;
    }
};

TEST_F(TBUIRightClickImageSearchPathsTest, EachSearchedPathOnceWithItsNoteAndTheFoundOneLast)
{
    ASSERT_TRUE(OpenCatalogue());
    // "/images/" has 8 characters and ".jpg" has 4, so 238 letters make a path of 250. The next
    // line makes one of 251, the first length that gets the warning.
    const std::string at250 = "/images/" + std::string(250 - 12, 'a') + ".jpg";
    const std::string at251 = "/images/" + std::string(251 - 12, 'b') + ".jpg";
    ASSERT_EQ(at250.size(), 250u);
    const PMString found("/images/found.jpg");
    // The list holds an empty path and the 250 path twice. The report has to drop the empty one
    // and keep the repeated one once, at its first place.
    ASSERT_TRUE(TBUIRightClickMenuActions::WriteImageSearchPathsReport(
        PMString("Picture"), {PMString(at250.c_str()), PMString(), PMString(at251.c_str()), PMString(at250.c_str())},
        &found));
    const std::filesystem::path written = Report("Picture.xml");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.parent_path().filename(), "Tabrova Zodi Reports");
    EXPECT_EQ(Entries(written), at250 + "=Not Found|" + at251 + "=Not Found - WARNING: Path may be too long|" +
                                    "/images/found.jpg=Found");
    // xmllint ends with 0 when the file is well-formed XML. The name is quoted for the shell
    // because the reports folder has spaces in it.
    EXPECT_EQ(std::system(("xmllint --noout '" + written.string() + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(Opened().size(), 1u);

    // The slash must become an underscore; read as a path it would give a file named after
    // "Colour" alone. The null pointer means that no image was found, so no "Found" entry is
    // added.
    ASSERT_TRUE(TBUIRightClickMenuActions::WriteImageSearchPathsReport(PMString("Size/Colour"),
                                                                       {PMString("/x.jpg")}, nullptr));
    EXPECT_EQ(Entries(Report("Size_Colour.xml")), "/x.jpg=Not Found") << "the whole name names the file";
}

TEST_F(TBUIRightClickImageSearchPathsTest, TheMenuWritesTheClickedFieldsReportAndAnUnwritableOneIsTold)
{
    ASSERT_TRUE(OpenCatalogue());
    Click("TB-100", "Price");
    Choose(0x146c12);
    const std::filesystem::path written = Report("Price.xml");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(Alerts(), std::vector<std::string>());

    // The reports folder made a file: nothing can be written there.
    const std::filesystem::path folder = written.parent_path();
    // The folder must go first, since a file cannot take its name while it exists.
    std::filesystem::remove_all(folder);
    // The stream is a temporary, so the file is written and closed before the next choice runs.
    std::ofstream(folder) << "in the way";
    Choose(0x146c12);
    EXPECT_EQ(Alerts(), std::vector<std::string>({"The report \"Price.xml\" could not be written."}));
    // The second report failed, so it must not be opened. The count stays at the one from the
    // first choice.
    EXPECT_EQ(Opened().size(), 1u) << "only the first was opened";
}

}  // namespace

namespace {

// A catalogue whose "Sizes" is a table of its content ("S;10|M;12|L;14"), opened under TB-100.
class TBUIRightClickTabularCellTest : public TBUIRightClickMenuActionComponentTest {
protected:
    bool OpenSizes()
    {
        if (!OpenCatalogue("SKU,Name,Price,Sizes\nTB-100,Oak Desk Lamp,49.90,S;10|M;12|L;14\n"
                           "TB-200,Linen Cushion,24.50,XL;16\n"))
            return false;
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sizes = definitions->GetByName(PMString("Sizes"));
        // From here the field's content is split into a table: "|" ends a row and ";" ends a
        // column, so TB-100's text gives three rows of two cells.
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(PMString("|"));
        sizes->SetTabularColumn(PMString(";"));
        // The catalogue was opened while Sizes was still an ordinary field, so the table is
        // redrawn with the new definition before its first row is expanded.
        fTable->ForceRedraw(nullptr, kTrue);
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        TBTableRow* lamp = Table()->GetRow(0);
        return TBUIFieldExpansion::ToggleFieldExpansion(project, Table(), lamp,
                                                        lamp->GetRowRecord()->GetFieldByName(PMString("Sizes")), kTrue,
                                                        nullptr) != kFalse;
    }
    // The one cell of the opened table at `row`, `column` selected, with its row and column.
    ITBTabularData::ICell* SelectCell(int32 row, int32 column)
    {
        for (int32 i = 0; i < Table()->GetNumberOfRows(); ++i) {
            auto* components = static_cast<TBComponentRow*>(Table()->GetRow(i));
            // The opened table sits in the first uncounted row, and the search ends there with the
            // cell or with null. The type is checked before the row's cells are used.
            if (!components || components->GetRowType() != TBTableRow::kUncountedRow) continue;
            ITBTabularData* data = components->GetCells()[0]->GetComponent()->GetTabularData();
            ITBTabularData::ICell* cell = data ? data->GetCell(row, column) : nullptr;
            // A row or column outside the opened table gives null, and the selection is left as it
            // was.
            if (!cell) return nullptr;
            cell->AddState(ITBTabularData::kCellSelected);
            // The old row selection is taken away first, so the cell's row ends up as the only
            // selected one.
            Table()->SelectRow(-1, kFalse);
            // Each row of the opened table has its own row in the panel, counted from the first.
            // With the opened table starting at panel row 1, its row 1 is panel row 2.
            Table()->SelectRow(i + row, kTrue);
            // The column is looked up by name, so the helper does not depend on where Sizes
            // stands.
            Table()->SetSelectedColumns({Table()->GetColumnIndex(PMString("Sizes"))});
            return cell;
        }
        return nullptr;
    }
};

TEST_F(TBUIRightClickTabularCellTest, TheUpdateEntryNamesTheOneSelectedCellAndAsksForIt)
{
    ASSERT_TRUE(OpenSizes());
    ITBTabularData::ICell* cell = SelectCell(1, 1);
    ASSERT_TRUE(cell);
    InterfacePtr<ITBUIRightMouseMenuContext> context(Click("TB-100", "Sizes"));
    // The click has reset the context, so the cell selected before it must be gathered again;
    // without this the entry would have no single cell to name.
    context->RefreshTabularSelections();
    ASSERT_TRUE(context->HasSingleTabularCell());
    PMString id;
    ASSERT_TRUE(context->GetTabularCellUpdateID(id));
    ASSERT_FALSE(id.IsEmpty());
    ASSERT_TRUE(PlacePrices({"TB-100"}).GetDataBase());
    // The menu label puts the field's name before the cell's, while the question below shows the
    // cell's name alone.
    EXPECT_EQ(States({0x146c16}), "1(Update Document from \"Sizes >> " + id.GetUTF8String() + "\")");
    HeadlessUser::Get().QueueAlertAnswer(2);
    Choose(0x146c16);
    EXPECT_EQ(Alerts(), std::vector<std::string>({"Update \"" + id.GetUTF8String() + "\"?"}));
    EXPECT_EQ(States({0x146c06}), "0") << "the cell is placed nowhere: nothing to show";
}

}  // namespace

namespace {

TEST_F(TBUIRightClickMenuActionComponentTest, MarkingAsUpdatedTellsAFailedSave)
{
    ASSERT_TRUE(OpenCatalogue());
    // The data source's configuration file made a folder: the save cannot replace it.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile configuration;
    manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eDatasourceFile, nullptr, &configuration);
    // Checked before the path is removed, so an empty or relative path never reaches the deletions
    // in this test.
    ASSERT_TRUE(configuration.GetPath().is_absolute());
    std::filesystem::remove(configuration.GetPath());
    // The folder inside keeps the outer one from being empty, so putting a file in its place
    // fails.
    std::filesystem::create_directories(configuration.GetPath() / "in the way");
    Click("TB-100", "Name");
    ASSERT_NO_FATAL_FAILURE(SelectRows(fView, {0}));
    Table()->SetSelectedColumns({1});
    Choose(0x146c5e);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // The mark is set on the field in memory even though saving it failed; the alert is what tells
    // the user.
    EXPECT_TRUE(records->GetByUniqueIdentifier(PMString("TB-100"))->GetFieldByName(PMString("Name"))->UpdatedByUser());
    ASSERT_EQ(Alerts().size(), 1u);
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(Alerts()[0].empty());
    // Takes the folder away again, so that the path is free after the test.
    std::filesystem::remove_all(configuration.GetPath());
}

}  // namespace
