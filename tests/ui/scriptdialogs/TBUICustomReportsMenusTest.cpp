// The custom reports' menus: a panel's Reports submenu listing the project's report scripts
// (a separator and the first nine by name, nothing without scripts), a chosen report run
// against the front document and the panel's selection with its failure alerted, an item
// whose file went since the menu showed reporting that file and running no other; the
// report editor's snippet button popping up the seven snippets over the editor, a chosen one
// taking the place of the editor's selection with the caret after it.

#include "../menus/MenuActionsFixture.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <filesystem>
#include <functional>

namespace {

// Drives both menus through the headless host and judges them by what it records: rebuild lines,
// alerts and the editor's text. The report tests write Lua files into the open catalogue's folder,
// show the panel's popup so that the host gives the files action IDs, then perform an ID as a
// user's choice would. An ID stands for what the last popup listed, so ShowPopup has to come
// before PerformThroughHost. The snippet test works inside a dialog callback instead, because its
// editor exists only while the dialog is shown.
constexpr uint32 kReportsMenusEditor = 0xa4214;

class TBUICustomReportsMenusTest : public MenuActionsTest {
protected:
    // The catalogue must be open before its scripts folder is asked for, and the record is cleared
    // last so that opening it leaves no events behind. A fatal assertion returns only from its own
    // function, hence the wrapper around the base SetUp.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        ASSERT_TRUE(OpenCatalogue());
        fReports = ScriptsFolder("Catalogue") / "Custom Reports";
        std::filesystem::create_directories(fReports);
        HeadlessUser::Get().ClearRecord();
    }

    void Report(const std::string& name, const std::string& script) const
    {
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // on disk before a menu looks for it.
        std::ofstream(fReports / (name + ".lua")) << script;
    }

    static IMenuManager* Menus()
    {
        InterfacePtr<IMenuManager> menus(
            InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IMENUMANAGER);
        return menus.get();  // the application keeps it
    }

    // The panel's popup shown for its table and dismissed; the record's rebuild lines of the
    // Reports submenu (those of the other dynamic menus left out).
    std::vector<std::string> ShowPopup() const
    {
        HeadlessUser::Get().ClearRecord();
        Menus()->PopUpMenu(PMString(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall), PMPoint(), fTable);
        return RebuildLines("0x53500kTBReportsMenuName");
    }

    // Matches by substring and keeps the record's order, which lets tests address lines by index.
    // The separator's path, ending in ":-", is found by the submenu's name too.
    static std::vector<std::string> RebuildLines(const std::string& about)
    {
        std::vector<std::string> lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kMenuRebuild))
            if (event.ToString().find(about) != std::string::npos) lines.push_back(event.ToString());
        return lines;
    }

    std::filesystem::path fReports;
};

TEST_F(TBUICustomReportsMenusTest, TwelveReportsShowASeparatorAndTheFirstNineAndNoneShowNothing)
{
    // Written from 12 down to 1, so creation order cannot pass for name order. The zero padding
    // makes text order match number order: unpadded, "Report 10" would sort before "Report 2".
    for (int i = 12; i >= 1; --i) Report("Report " + std::string(i < 10 ? "0" : "") + std::to_string(i), "x = 1");
    const std::vector<std::string> lines = ShowPopup();
    // One line for the menu, one for the separator and nine for items make 11; fatal because
    // lines[10] is read below.
    ASSERT_EQ(lines.size(), 11u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(lines[0], "rebuild menu \"0x53500kTBPopupMenuNameKey:0x53500kTBReportsMenuName\" for 0x146fb3 widget "
                        "0x8cc02");
    EXPECT_EQ(lines[1], "rebuild separator 0x146c96 path \"0x53500kTBPopupMenuNameKey:0x53500kTBReportsMenuName:-\" "
                        "at 30");
    EXPECT_EQ(lines[2], "rebuild item \"Report 01\" 0x146c97 path "
                        "\"0x53500kTBPopupMenuNameKey:0x53500kTBReportsMenuName\" at 30 enabling 0x1 area "
                        "\"VADAR Other\"");
    // The separator holds 0x146c96 and the first report 0x146c97, so the ninth is 0x146c97 + 8 =
    // 0x146c9f.
    EXPECT_NE(lines[10].find("\"Report 09\" 0x146c9f"), std::string::npos) << lines[10];
    EXPECT_EQ(BuiltMenu(kTBUIReportsMenuPath, fTable).find("Report 10"), std::string::npos);

    // Only the files go; the folder stays, so this is the case of an empty folder, not of a
    // missing one.
    for (const auto& entry : std::filesystem::directory_iterator(fReports)) std::filesystem::remove(entry.path());
    EXPECT_EQ(ShowPopup().size(), 1u) << "only the rebuild itself";
    // The system's own reports stay above where the custom ones were.
    for (ActionID action : Menus()->GetMenuActions(PMString(kTBUIReportsMenuPath, PMString::kDontTranslateDuringCall)))
        EXPECT_TRUE(action == kTBUIReportsMenuAction || (action.Get() >= 0x8ccdb && action.Get() <= 0x8ccfd))
            << "the last project's items and separator are gone: " << std::hex << action.Get();
}

TEST_F(TBUICustomReportsMenusTest, AChosenReportRunsWithTheDocumentAndSelectionAndItsFailureIsAlerted)
{
    PlacePrices({"TB-100"});
    // The script raises an error itself if either global is nil, so the absence of an alert means
    // both were set. "Check" sorts before "Fails" and takes the first report ID.
    Report("Check", "if document == nil then error('no document') end if selection == nil then error('no selection') "
                    "end");
    Report("Fails", "error('the report failed here')");
    ShowPopup();
    PerformThroughHost(kTBUIFirstReportAction.Get(), fTable);
    EXPECT_EQ(Alerts(), std::vector<std::string>()) << HeadlessUser::Get().Dump();
    // This alert also shows that chosen reports really run, without which the silence of "Check"
    // would prove nothing.
    PerformThroughHost(kTBUIFirstReportAction.Get() + 1, fTable);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("the report failed here"), std::string::npos) << Alerts()[0];
}

TEST_F(TBUICustomReportsMenusTest, AReportRemovedAfterTheMenuShowedIsReportedAndNoOtherRuns)
{
    // Each script fails with its own text, so whichever ran would show in the alert.
    Report("A first", "error('a ran')");
    Report("B second", "error('b ran')");
    ShowPopup();
    // No popup follows the removal, so the first ID still means "A first". Looked up by place in
    // the folder as it is now, it would hit "B second".
    std::filesystem::remove(fReports / "A first.lua");
    PerformThroughHost(kTBUIFirstReportAction.Get(), fTable);
    ASSERT_EQ(Alerts().size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(Alerts()[0], "Error reading file " + (fReports / "A first.lua").string());
    // An ID the last build gave no item runs nothing.
    PerformThroughHost(kTBUIFirstReportAction.Get() + 5, fTable);
    // Alerts accumulate, so the one counted here is still the missing file's.
    EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(TBUICustomReportsMenusTest, TheSnippetButtonsMenuPutsTheChosenSnippetInPlaceOfTheSelection)
{
    std::string text;
    // Results are captured by reference and checked after the dialog has closed; -1 cannot be
    // mistaken for a real caret place.
    int32 start = -1, end = -1;
    std::vector<std::string> lines;
    bool shown = false;
    // Queued before the dialog is shown, since the callback runs within the ShowPanelViewDialog
    // call below.
    HeadlessUser::Get().QueueDialogCallback(490, [&](IPMUnknown* panel) {
        shown = true;
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        utils->SetText(WidgetID(kReportsMenusEditor), PMString("xxabcyy"), kFalse);
        InterfacePtr<IControlView> editor(utils->QueryWidget(WidgetID(kReportsMenusEditor)));
        InterfacePtr<IEditBoxSelection> selection(editor, IID_IEDITBOXSELECTION);
        ASSERT_TRUE(selection);
        // In "xxabcyy" the range 2 to 5 covers "abc", leaving "xx" and "yy" to show that only the
        // selection is replaced.
        selection->SetSelection(2, 5);
        HeadlessUser::Get().ClearRecord();
        // The choice must be waiting before the click, which pops the menu up and takes it.
        HeadlessUser::Get().QueueMenuChoice(PMString("datasource", PMString::kDontTranslateDuringCall));
        DialogStep click;
        click.fKind = DialogStep::Kind::kClick;
        click.fWidget = kTBUITableLUAReportWidgetID;
        ScriptedDialogUser::PerformStep(dialog.get(), click);
        lines = RebuildLines("");
        // Read before the cancel step, while the editor is still there.
        text = utils->GetText(WidgetID(kReportsMenusEditor)).GetUTF8String();
        selection->GetSelection(start, end);
        DialogStep cancel;
        cancel.fKind = DialogStep::Kind::kCancel;
        ScriptedDialogUser::PerformStep(dialog.get(), cancel);
    });
    Utils<ITBUIDialogs>()->ShowPanelViewDialog(fView);
    ASSERT_TRUE(shown);
    const std::string snippet = "local t = DATASOURCE.get():newtable()\nt:present()\nt:openinbrowser()";
    EXPECT_EQ(text, "xx" + snippet + "yy");
    // The snippet is plain ASCII, so its byte count equals its characters: 67 of them put the
    // caret at 2 + 67 = 69.
    EXPECT_EQ(start, 2 + static_cast<int32>(snippet.size()));
    EXPECT_EQ(end, start) << "the caret after the snippet";
    ASSERT_EQ(lines.size(), 8u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(lines[0], "rebuild menu \"0x53500kTBUIReportLUAContextMenuPath\" for 0x146fb4 widget 0xa4214");
    // The order is part of the check: entry i must have ID 0xf3500 + i and position i, so
    // "datasource", entry 3, is 0xf3503 at 3.
    const char* names[] = {"progress bar", "writing to a file", "document links", "datasource", "overset links",
                           "out of date links", "all link information in document"};
    for (int i = 0; i < 7; ++i) {
        char expected[256];
        std::snprintf(expected, sizeof expected,
                      "rebuild item \"%s\" 0x%x path \"0x53500kTBUIReportLUAContextMenuPath\" at %d enabling 0x102 "
                      "area \"VADAR Other\"",
                      names[i], 0xf3500 + i, i);
        // Shifted by one because lines[0] is the menu's own line.
        EXPECT_EQ(lines[static_cast<size_t>(i) + 1], expected);
    }
}

}  // namespace
