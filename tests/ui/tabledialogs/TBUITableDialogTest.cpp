// The table dialog (340) as the main menu opens it for a data source panel's view, over a
// front document whose one table is selected: what it shows of the table's script label,
// what OK stores there (one undo step), and what it refuses.

#include "../menus/MenuActionsFixture.h"

#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTablePopulationData.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBXMLModule.h"
#include "commands/ICommandHistory.h"
#include "scripting/IScriptLabel.h"
#include "base/GridArea.h"
#include "tables/TableUtils.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// The list that picks the kind of table. Index 0 is the design-driven table and index 3 is the
// plain text that is no population script.
constexpr uint32 kTableDlgTKind = 0x146c3c;
// The box that shows the label's text when the kind is at index 3; OK stores its content
// unchanged.
constexpr uint32 kTableDlgTScript = 0x146c49;

// Null when the panel has no IWidgetParent. The result is a counted reference that the callers
// pass to an InterfacePtr for release.
IDialog* TableDlgTDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
}

// Works on whichever dialog the panel belongs to, so the tests use it for the table dialog (340)
// and for the template dialog (404) opened from it, each with its own panel.
bool TableDlgTStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    InterfacePtr<IDialog> dialog(TableDlgTDialogOf(panel));
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// Tells a refused OK from an accepted one, since a refusal leaves the dialog open. A panel without
// a dialog counts as not open.
bool TableDlgTIsOpen(IPMUnknown* panel)
{
    InterfacePtr<IDialog> dialog(TableDlgTDialogOf(panel));
    return dialog && dialog->IsOpen();
}

// Goes through the recorded dialog events in order and keeps the detail of the last refusal, such
// as "focus 0xe543d". It is empty when nothing was refused since the record was last cleared.
std::string TableDlgTLastRefusal()
{
    std::string focus;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
        if (event.fAction == "fields-refused") focus = event.fDetail;
    return focus;
}

// Marks the text as literal, so that labels and field names are not put through translation.
PMString TableDlgTText(const std::string& text) { return PMString(text.c_str(), PMString::kDontTranslateDuringCall); }

// Each test starts with a source of two records, its panel and a document whose table has no label
// yet. ScriptOf and Parsed turn settings into label text and back, so the tests can compare
// settings instead of the exact XML.
class TBUITableDialogTest : public MenuActionsTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TBXMLModulePlugIn()}; }
    void SetUp() override
    {
        // Without the wrapper a fatal failure in the base SetUp would end only that function, and
        // this one would carry on with a half-made fixture.
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        // The three column names are what the field lists show; none of the columns is a tabular
        // field, which a later test relies on.
        fSource = Source("Catalogue", "SKU,Name,Size\nTB-100,Lamp,S\nTB-200,Cushion,M\n");
        fTableWidget = Panel(fSource, "Catalogue", &fViewRef);
        ASSERT_TRUE(fTableWidget);
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        fTable = TableUtils::CreateTable(builder.GetStory(0), 2, 3);
        ASSERT_TRUE(fTable.GetDataBase());
        // The dialog works on the table of the current selection, so a cell is selected before any
        // test opens it.
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(fTable, GridArea(0, 0, 1, 1)));
        HeadlessUser::Get().ClearRecord();
    }

    // Gives an empty string for a table that has no label, which the tests use as the sign that
    // nothing was stored.
    std::string Label() const
    {
        InterfacePtr<IScriptLabel> label(fTable, IID_ISCRIPTLABEL);
        return label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String();
    }
    // Bypasses the dialog, to set up what it will find when it opens.
    void SetLabel(const std::string& text) const
    {
        InterfacePtr<IScriptLabel> label(fTable, IID_ISCRIPTLABEL);
        label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), TableDlgTText(text));
    }
    // The label of a population data that `fill` sets up.
    static std::string ScriptOf(const std::function<void(ITBTablePopulationData*)>& fill)
    {
        InterfacePtr<ITBTablePopulationData> data(
            static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        // The settings are filled in first, because Write below turns them into the label.
        fill(data.get());
        PMString error;
        // Write returns 0 on success. It has to come before GetScriptLabel, which hands out the
        // text it produced.
        EXPECT_EQ(data->Write(error), 0) << error.GetUTF8String();
        return data->GetScriptLabel().GetUTF8String();
    }
    // The label read back as the model reads it.
    static InterfacePtr<ITBTablePopulationData> Parsed(const std::string& label)
    {
        InterfacePtr<ITBTablePopulationData> data(
            static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        // The reverse order of ScriptOf: the text goes in first and Read then fills the settings
        // from it.
        data->SetScriptLabel(TableDlgTText(label));
        PMString error;
        // A label that cannot be read fails the test with the parser's message, but the data is
        // still returned, so the caller does not have to deal with null.
        EXPECT_EQ(data->Read(error), 0) << error.GetUTF8String();
        return data;
    }
    int32 UndoSteps() const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->CountUndoSteps(fDocument);
    }
    // Menu action 0x8ccf7 from the panel; true when the dialog opened for `work`.
    bool Open(const std::function<void(IPMUnknown*, ITBUIUtils*)>& work)
    {
        bool opened = false;
        // Has to be queued before Perform, which runs the dialog. It refers to locals of this call
        // and so is only good until Open returns.
        HeadlessUser::Get().QueueDialogCallback(340, [&](IPMUnknown* panel) {
            opened = true;
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            work(panel, utils.get());
        });
        Perform(0x8ccf7, fTableWidget);
        return opened;
    }

    UIDRef fSource;
    UIDRef fViewRef;
    IControlView* fTableWidget = nullptr;
    UIDRef fTable;
};

TEST_F(TBUITableDialogTest, ATableWithoutScriptOpensWithTheDefaultsAndOKStoresOneUndoStep)
{
    // The starting count; the test expects OK to add exactly one.
    const int32 steps = UndoSteps();
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        EXPECT_EQ(utils->GetSelectedIndex(WidgetID(kTableDlgTKind)), 0);
        EXPECT_TRUE(utils->IsChecked(WidgetID(0x146c59))) << "fixed width";
        // The minimum width has no meaning while the width is fixed, so its box is disabled until
        // the other mode is checked.
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x146c4c)));
        EXPECT_EQ(utils->GetSelectedIndex(WidgetID(0x146c5e)), 0) << "vertically";
        EXPECT_TRUE(utils->IsChecked(WidgetID(0x146c48))) << "source: the records";
        EXPECT_EQ(ToDouble(utils->GetValue(WidgetID(0x146c4d))), 1.0) << "starting column";
        // The list counts from 0, so the second strategy is at index 1.
        EXPECT_EQ(utils->GetSelectedIndex(WidgetID(0x146ce6)), 1) << "strategy 2";
        EXPECT_EQ(utils->GetSelectedIndex(WidgetID(0x146cb0)), 0) << "vertical";
        // Of the panels that belong to the kinds of table, only the one for the chosen kind shows:
        // this one for the design-driven table, while the one for the HTML table below stays
        // hidden.
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0x146c3e)));
        EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(0x146c3d)));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x146c4b)));
        TableDlgTStep(panel, DialogStep::Kind::kChoose, 0x146c5e, "Horizontally");
        TableDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    InterfacePtr<ITBTablePopulationData> stored(Parsed(Label()));
    EXPECT_EQ(stored->GetType(), 0);
    // The dialog opened at index 0, vertically, so a stored 1 shows that the choice of the
    // horizontal entry reached the label.
    EXPECT_EQ(stored->GetExpansion(), 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    // One undo has to bring back the empty label, which shows that the single step holds the whole
    // change.
    history->Undo(fDocument);
    EXPECT_EQ(Label(), "");
    EXPECT_TRUE(AlertTexts().empty());
}

// A matrix definition or any other text is kept as it is typed; unreadable XML is told with
// the parser's message and still shown.
TEST_F(TBUITableDialogTest, ALabelThatIsNoPopulationScriptOpensAsOtherAndOKStoresTheBoxExactly)
{
    // The first text is well-formed XML but no population script, so it opens without an alert.
    // The second cannot be parsed at all and brings exactly one.
    const struct {
        const char* fName;
        std::string fLabel;
        bool fAlert;
    } cases[] = {
        {"matrix", "<matrixtable><rows field=\"Size\"/></matrixtable>", false},
        {"no XML", "plain & <label", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        SetLabel(c.fLabel);
        // Cleared for each case, so that the alert count below is not carried over from the case
        // before.
        HeadlessUser::Get().ClearRecord();
        std::string shown;
        ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
            EXPECT_EQ(utils->GetSelectedIndex(WidgetID(kTableDlgTKind)), 3);
            EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0x146c3f)));
            shown = utils->GetText(WidgetID(kTableDlgTScript)).GetUTF8String();
            TableDlgTStep(panel, DialogStep::Kind::kOK);
        }));
        EXPECT_EQ(shown, c.fLabel);
        EXPECT_EQ(Label(), c.fLabel);
        EXPECT_EQ(AlertTexts().size(), c.fAlert ? 1u : 0u);
        // The size check above is an EXPECT and does not stop the test, so the list is checked
        // again before its first entry is read.
        if (c.fAlert && !AlertTexts().empty()) {
            EXPECT_NE(AlertTexts()[0].find("line"), std::string::npos);
        }
    }

    // Typed over, then switched to a design table and back: the text typed stays the script.
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils*) {
        TableDlgTStep(panel, DialogStep::Kind::kSet, kTableDlgTScript, "my label");
        TableDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(Label(), "my label");
    // The label is "my label" here, so the dialog opens at index 3. Choosing the design-driven
    // kind makes OK write a population script in place of the text.
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils*) {
        TableDlgTStep(panel, DialogStep::Kind::kChoose, kTableDlgTKind, "Design-driven table");
        TableDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(Parsed(Label())->GetType(), 0) << Label();
}

// The range is checked at OK, whatever the width mode, and the refusal puts the focus on the
// maximum box 0xe543d.
TEST_F(TBUITableDialogTest, AMinimumAboveTheMaximumIsRefusedOnTheMaximumBoxInEitherMode)
{
    for (const char* mode : {"0x146c5a", "0x146c59"}) {
        SCOPED_TRACE(mode);
        HeadlessUser::Get().ClearRecord();
        bool stayed = false;
        ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils*) {
            // Both rounds start in the mode with a minimum and a maximum, because the minimum box
            // accepts input only there. The values are then 10 and 5.
            TableDlgTStep(panel, DialogStep::Kind::kCheck, 0x146c5a);
            TableDlgTStep(panel, DialogStep::Kind::kSet, 0x146c4c, "10");
            TableDlgTStep(panel, DialogStep::Kind::kSet, 0xe543d, "5");
            // The second round goes back to the fixed width after typing. The minimum box is
            // disabled again, but its 10 still counts against the 5.
            if (std::string(mode) == "0x146c59") TableDlgTStep(panel, DialogStep::Kind::kCheck, 0x146c59);
            TableDlgTStep(panel, DialogStep::Kind::kOK);
            // Read before Cancel, which closes the dialog in any case.
            stayed = TableDlgTIsOpen(panel);
            TableDlgTStep(panel, DialogStep::Kind::kCancel);
        }));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(TableDlgTLastRefusal(), "focus 0xe543d");
        // A refused OK followed by Cancel stores nothing, so the second round also starts from a
        // table without a label.
        EXPECT_EQ(Label(), "");
    }
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        TableDlgTStep(panel, DialogStep::Kind::kCheck, 0x146c5a);
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x146c4c)));
        TableDlgTStep(panel, DialogStep::Kind::kSet, 0x146c4c, "10");
        // The limit itself is allowed: a minimum of 10 with a maximum of 10 is stored.
        TableDlgTStep(panel, DialogStep::Kind::kSet, 0xe543d, "10");
        TableDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    InterfacePtr<ITBTablePopulationData> stored(Parsed(Label()));
    EXPECT_FALSE(stored->GetTableSettings().fFixedWidth);
    EXPECT_EQ(ToDouble(stored->GetTableSettings().fMinWidth), 10.0);
}

// A stored source field the view lacks is listed after "-" and kept; a stored tabular field
// that the project has no tabular field of is shown as none and stored empty.
TEST_F(TBUITableDialogTest, StoredFieldsTheProjectLacksAreKeptOrDroppedAsTheirListsSay)
{
    // An HTML table that takes its source from a field, where the field's name is not a column of
    // the source.
    SetLabel(ScriptOf([](ITBTablePopulationData* data) {
        data->SetType(ITBTablePopulationData::kHTMLTable);
        data->GetHTMLTableSettings().fSourceType = 1;
        data->GetHTMLTableSettings().fField = TableDlgTText("Gone");
    }));
    std::vector<std::string> fields;
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        for (int32 i = 0; i < utils->GetListLength(WidgetID(0x146c40)); ++i)
            fields.push_back(utils->GetListString(WidgetID(0x146c40), i).GetUTF8String());
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0x146c40)).GetUTF8String(), "Gone");
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x146c40)));
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0x146c3d)));
        TableDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    // The missing field follows the source's own columns and a separator, so it can stay selected
    // and OK writes it back.
    EXPECT_EQ(fields, (std::vector<std::string>{"SKU", "Name", "Size", "-", "Gone"}));
    EXPECT_EQ(Parsed(Label())->GetHTMLTableSettings().fField.GetUTF8String(), "Gone");

    SetLabel(ScriptOf([](ITBTablePopulationData* data) {
        data->SetType(ITBTablePopulationData::kTabularField);
        // "Name" exists in the source, but as a plain column and not as a tabular field, so the
        // list of tabular fields cannot offer it.
        data->GetTabularFieldSettings().fFieldName = TableDlgTText("Name");
        data->GetTabularFieldSettings().fApplyFilter = kTrue;
        data->GetTabularFieldSettings().fFilterColumn = 3;
        data->GetTabularFieldSettings().fFilterValue = TableDlgTText("red");
    }));
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        // Index 0 is the entry for no field.
        EXPECT_EQ(utils->GetSelectedIndex(WidgetID(0x146cab)), 0);
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xa42d3)));
        EXPECT_EQ(utils->GetText(WidgetID(0xa42d5)).GetUTF8String(), "red");
        TableDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    InterfacePtr<ITBTablePopulationData> stored(Parsed(Label()));
    EXPECT_EQ(stored->GetType(), 2);
    // Only the field name is lost. The filter's column 3 and its value "red" are stored again as
    // they were.
    EXPECT_EQ(stored->GetTabularFieldSettings().fFieldName.GetUTF8String(), "");
    EXPECT_EQ(stored->GetTabularFieldSettings().fFilterColumn, 3);
    EXPECT_EQ(stored->GetTabularFieldSettings().fFilterValue.GetUTF8String(), "red");
}

// The XSL editor and the source XML view leave the table alone until OK; the source goes to
// "source.xml" of the workspace and is opened.
TEST_F(TBUITableDialogTest, TheXSLEditorThenCancelLeavesTheLabelAndTheSourceXMLIsWrittenAndOpened)
{
    const std::string label = ScriptOf([](ITBTablePopulationData* data) {
        data->SetType(ITBTablePopulationData::kHTMLTable);
        data->GetHTMLTableSettings().fXSL = TableDlgTText("<xsl:stylesheet/>");
    });
    SetLabel(label);
    // The source XML is built from the selected records, so both are selected before the dialog
    // opens.
    SelectRows(fViewRef, {0, 1});
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        EXPECT_EQ(utils->GetText(WidgetID(0x146c45)).GetUTF8String(), "<xsl:stylesheet/>");
        TableDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4b);
        // Writes the source XML and opens it. This happens at once and is not undone by the Cancel
        // that follows.
        TableDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4a);
        TableDlgTStep(panel, DialogStep::Kind::kCancel);
    }));
    EXPECT_EQ(Label(), label);
    // The file is found by the opening the user saw.
    std::filesystem::path written;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kExternal)) {
        const std::string shown = event.ToString();
        const size_t at = shown.find("file://");
        if (at != std::string::npos && shown.find("source.xml") != std::string::npos)
            written = shown.substr(at + 7, shown.find("source.xml") + 10 - at - 7);
    }
    // Stops with the whole record printed if no such opening was found, since the checks below
    // need a path.
    ASSERT_FALSE(written.empty()) << HeadlessUser::Get().Dump();
    ASSERT_TRUE(std::filesystem::exists(written)) << written;
    std::ifstream in(written);
    const std::string xml((std::istreambuf_iterator<char>(in)), {});
    // The second record's key is in the file, so the export covers more than the first selected
    // row.
    EXPECT_NE(xml.find("TB-200"), std::string::npos) << xml;
    // xmllint exits with 0 only for well-formed XML. The test therefore needs the tool on the
    // path; a missing one gives another exit code and fails here.
    EXPECT_EQ(std::system(("xmllint --noout '" + written.string() + "' 2>/dev/null").c_str()), 0) << xml;
}

// In population mode the template dialog edits the table dialog's copy: a preview run and
// Cancel leave the template as it was, OK brings the typed one back into the table dialog.
TEST_F(TBUITableDialogTest, TheTemplateDialogHandsBackItsTemplateOnOKOnly)
{
    SetLabel(ScriptOf([](ITBTablePopulationData* data) {
        data->SetType(ITBTablePopulationData::kHTMLTable);
        data->GetHTMLTableSettings().fXSL = TableDlgTText("<old/>");
    }));
    std::vector<std::string> shown;
    std::string source;
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        for (const char* typed : {"<cancelled/>", "<typed/>"}) {
            const bool ok = std::string(typed) == "<typed/>";
            // Queued anew for each round, before the click that opens the template dialog. The
            // typed text and the flag are captured by value because they belong to the loop's
            // current pass.
            HeadlessUser::Get().QueueDialogCallback(404, [&, typed, ok](IPMUnknown* xsl) {
                source = InterfacePtr<ITBUIUtils>(xsl, IID_ITBUIUTILS)->GetText(WidgetID(0x146c61)).GetUTF8String();
                TableDlgTStep(xsl, DialogStep::Kind::kSet, 0x146c45, typed);
                TableDlgTStep(xsl, DialogStep::Kind::kClick, 0x146c4b);
                TableDlgTStep(xsl, ok ? DialogStep::Kind::kOK : DialogStep::Kind::kCancel);
            });
            TableDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4b);
            // Read once the template dialog has closed, so it shows what was handed back: the old
            // template after Cancel, the typed one after OK.
            shown.push_back(utils->GetText(WidgetID(0x146c45)).GetUTF8String());
        }
        // Until this OK the typed template exists only in the table dialog; now it goes into the
        // label.
        TableDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"<old/>", "<typed/>"}));
    EXPECT_EQ(Parsed(Label())->GetHTMLTableSettings().fXSL.GetUTF8String(), "<typed/>");
}

// The template dialog shows at most 32,000 characters of the source, and "..." for the rest.
TEST_F(TBUITableDialogTest, ASourceOfMoreThan32000CharactersIsShownCutWithAnEllipsis)
{
    SetLabel(ScriptOf([](ITBTablePopulationData* data) { data->SetType(ITBTablePopulationData::kHTMLTable); }));
    // The source the dialog builds when the one record's name is `n` characters long.
    auto sourceOf = [&](size_t n) {
        // The order matters: the file is rewritten, the source takes in the new content, and only
        // then is its one record selected, so that the XML is built from the new name.
        RewriteCSV("Catalogue", "SKU,Name,Size\nTB-100," + std::string(n, 'x') + ",S\n");
        Synchronise(fSource);
        SelectRows(fViewRef, {0});
        InterfacePtr<ITBDSVUtils> utils(fViewRef, IID_ITBDSVUTILS);
        InterfacePtr<ITBProductGroupWrapper> wrapper(utils->QueryProductGroupWrapper(1));
        PMString xml, message;
        EXPECT_EQ(Parsed(Label())->GetSourceXML(wrapper.get(), xml, message), 0) << message.GetUTF8String();
        // Counts UTF-16 units, the same measure as for the text read from the dialog.
        return std::u16string(xml.Units());
    };
    // Opens the table dialog and the template dialog from it, then cancels both, so the label
    // stays the same for the next call. It shows the record that the last sourceOf call left
    // behind, so each call has to follow the one it is compared with.
    auto shownFor = [&]() {
        std::u16string shown;
        EXPECT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils*) {
            // Queued from inside the first callback, just before the click that opens the second
            // dialog.
            HeadlessUser::Get().QueueDialogCallback(404, [&](IPMUnknown* xsl) {
                shown = InterfacePtr<ITBUIUtils>(xsl, IID_ITBUIUTILS)->GetText(WidgetID(0x146c61)).Units();
                TableDlgTStep(xsl, DialogStep::Kind::kCancel);
            });
            TableDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4b);
            TableDlgTStep(panel, DialogStep::Kind::kCancel);
        }));
        return shown;
    };
    // Each further x makes the source one unit longer, so one measurement is enough to hit a
    // length. If a name of 1000 gives a source of 1400, n is 1000 + 32001 - 1400 = 31601, and the
    // 30601 added units bring the source to 32001.
    const size_t n = 1000 + 32001 - sourceOf(1000).size();
    const std::u16string longest = sourceOf(n);
    // Confirms the calculation, which holds only if the name occurs once in the source.
    ASSERT_EQ(longest.size(), 32001u);
    // One unit over the limit is already cut: 32000 units of the source and the three dots, 32003
    // in all.
    EXPECT_EQ(shownFor(), longest.substr(0, 32000) + u"...");
    // One x less gives exactly 32000 units, the longest source shown without dots.
    const std::u16string fits = sourceOf(n - 1);
    ASSERT_EQ(fits.size(), 32000u);
    EXPECT_EQ(shownFor(), fits) << "whole at 32,000";
}

}  // namespace
