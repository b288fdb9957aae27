// The custom reports dialog of a panel: its report drop-down over the project's "Custom
// Reports" folder, saving the editor's text under a name (refusing names that leave the
// folder, asking before a replace), loading a report (one that is not UTF-8 leaves the editor
// as it was), and running the editor's script into report rows or error rows.

#include "../menus/MenuActionsFixture.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUICustomReportRow.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

// Drives the custom reports dialog as a user would, by typing into the editor, choosing from the
// menu and clicking Run, then checks the menu, the files on disk, the recorded alerts and the
// table rows. Show opens the dialog, runs the test's lambda inside it and cancels it afterwards,
// so anything read from the widgets must be copied out within the lambda. ReportingStep performs
// each action, and Entries, Rows and FileText read the results. Prompts and alerts are answered
// from a queue, so their answers must be queued before the step that raises them.
constexpr int32 kReportingDialog = 490;
constexpr int32 kReportingNameDialog = 294;
constexpr uint32 kReportingEditor = 0xa4214;
constexpr uint32 kReportingMenu = 0xa4215;

// Finds the dialog through the panel's parent and performs one step on it, returning false when
// the step is refused. Callers fill in just the arguments their kind of step uses: text for kSet,
// index for kChooseIndex.
bool ReportingStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "",
                   int32 index = 0)
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    // Marked as not to be translated, so that typed scripts and names arrive as written and are
    // not looked up as string keys.
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    step.fIndex = index;
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

class TBUICustomReportingDialogTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        ASSERT_TRUE(OpenCatalogue());
        // SetUp stores the path without creating the folder. Tests that place files there, or look
        // into it, create it first.
        fReports = ScriptsFolder("Catalogue") / "Custom Reports";
        // Drops whatever opening the catalogue recorded, so that a test sees its own alerts.
        HeadlessUser::Get().ClearRecord();
    }

    // The dialog on the catalogue's view with `work` done, then closed.
    void Show(const std::function<void(IPMUnknown*, ITBUIUtils*)>& work)
    {
        // Shows whether the callback ran at all; without it, a dialog that never opened would skip
        // the lambda's checks unnoticed.
        bool shown = false;
        HeadlessUser::Get().QueueDialogCallback(kReportingDialog, [&](IPMUnknown* panel) {
            shown = true;
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            work(panel, utils.get());
            // Runs even when an ASSERT in the work fails, since that returns from the work's
            // lambda alone. The dialog is therefore closed in either case.
            ReportingStep(panel, DialogStep::Kind::kCancel);
        });
        Utils<ITBUIDialogs>()->ShowPanelViewDialog(fView);
        EXPECT_TRUE(shown) << HeadlessUser::Get().Dump();
    }

    static std::vector<std::string> Entries(ITBUIUtils* utils)
    {
        // Copies the menu in order, separators included as "-", so that tests can compare the
        // whole layout.
        std::vector<std::string> entries;
        for (int32 i = 0; i < utils->GetListLength(WidgetID(kReportingMenu)); ++i)
            entries.push_back(utils->GetListString(WidgetID(kReportingMenu), i).GetUTF8String());
        return entries;
    }

    // New chosen with `name` typed into the name prompt.
    static void SaveAs(IPMUnknown* panel, ITBUIUtils* utils, const char* name)
    {
        // The answer for the name prompt is queued first because choosing New opens the prompt
        // straight away.
        HeadlessUser::Get().QueueDialogCallback(kReportingNameDialog, [name](IPMUnknown* prompt) {
            ReportingStep(prompt, DialogStep::Kind::kSet, 0x8cc97, name);
            ReportingStep(prompt, DialogStep::Kind::kOK);
        });
        // New is the last entry however many reports are listed, so its index comes from the
        // length: 3 in a menu of four entries, 4 once one report has been added.
        ReportingStep(panel, DialogStep::Kind::kChooseIndex, kReportingMenu, "",
                      utils->GetListLength(WidgetID(kReportingMenu)) - 1);
    }

    // Writes each row as one string, its cells joined by "|", with "!" in front of an error row
    // and "#" in front of a heading. When widths are asked for, they come row by row and cell by
    // cell, followed by the width of column 0.
    static std::vector<std::string> Rows(IPMUnknown* panel, std::vector<int32>* widths = nullptr)
    {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IControlView> view(utils->QueryWidget(WidgetID(0x8cc02)));
        InterfacePtr<ITBTableController> model(view, IID_ITBTABLECONTROLLER);
        std::vector<std::string> rows;
        // The rows are not counted beforehand; the loop ends at the first index for which GetRow
        // gives nil.
        for (int32 i = 0; model && model->GetRow(i); ++i) {
            auto* row = dynamic_cast<TBUICustomReportRow*>(model->GetRow(i));
            std::string shown = row->IsError() ? "!" : row->IsHeading() ? "#" : "";
            for (int32 c = 0; c < row->GetCellCount(); ++c) {
                shown += (c ? "|" : "") + PMString(row->GetCell(c)->GetText()).GetUTF8String();
                if (widths) widths->push_back(row->GetCell(c)->GetWidth());
            }
            rows.push_back(shown);
        }
        if (model && widths) widths->push_back(model->GetColumnWidth(0));
        return rows;
    }

    std::string FileText(const char* name) const
    {
        // Opened as binary so that the bytes are compared as they were written, with no newline
        // conversion. A file that cannot be opened leaves the stream failed, which gives "(none)".
        std::ifstream in(fReports / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return in ? text.str() : "(none)";
    }

    std::filesystem::path fReports;
};

TEST_F(TBUICustomReportingDialogTest, ANewReportIsSavedAsUTF8UnderItsNameAndListed)
{
    std::vector<std::string> before, after, again;
    Show([&](IPMUnknown* panel, ITBUIUtils* utils) {
        before = Entries(utils);
        // Typed with curly quotes and accented letters, to check both the change to straight
        // quotes and the encoding of the saved file.
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kSet, kReportingEditor, "print(\u201cd\u00e9j\u00e0\u201d)"));
        SaveAs(panel, utils, "Sales");
        after = Entries(utils);
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kSet, kReportingEditor, "print('other')"));
        // Answers the question about replacing. The file must still hold the first text
        // afterwards, so this answer declines.
        HeadlessUser::Get().QueueAlertAnswer(2);
        // The extension is typed this time, and the name still leads to the file saved as "Sales",
        // which is what raises the question.
        SaveAs(panel, utils, "Sales.lua");
        again = Entries(utils);
    });
    // With no reports the two separators stand next to each other. A saved report appears between
    // them, without its ".lua".
    EXPECT_EQ(before, (std::vector<std::string>{"0x53500kTBCustomReportDefMenuMenuKey", "-", "-", "0x53500kTBPresetsNewKey"}));
    EXPECT_EQ(after, (std::vector<std::string>{"0x53500kTBCustomReportDefMenuMenuKey", "-", "Sales", "-", "0x53500kTBPresetsNewKey"}));
    EXPECT_EQ(FileText("Sales.lua"), "print(\"d\u00e9j\u00e0\")") << "straight quotes, UTF-8, no mark";
    EXPECT_NE(HeadlessUser::Get().Dump().find("A preset of this name exists. Replace it?"), std::string::npos);
    EXPECT_EQ(again, after);
}

TEST_F(TBUICustomReportingDialogTest, NamesThatLeaveTheFolderAreRefusedAndNothingIsWritten)
{
    // Created beforehand because is_empty throws for a path that does not exist.
    std::filesystem::create_directories(fReports);
    Show([&](IPMUnknown* panel, ITBUIUtils* utils) {
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kSet, kReportingEditor, "print('x')"));
        for (const char* name : {"../x", "a/b", ".x", ""}) SaveAs(panel, utils, name);
    });
    int32 alerts = 0;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        alerts += event.ToString().find("error") != std::string::npos;
    // The name prompt refuses an empty name itself; the other three are refused with an error.
    EXPECT_EQ(alerts, 3) << HeadlessUser::Get().Dump();
    EXPECT_TRUE(std::filesystem::is_empty(fReports));
    // The place "../x" would have reached: one level above the reports folder, with the extension
    // added.
    EXPECT_FALSE(std::filesystem::exists(fReports.parent_path() / "x.lua"));
}

TEST_F(TBUICustomReportingDialogTest, LoadingFillsTheEditorOnlyAndAFileThatIsNotUTF8LeavesItAsItWas)
{
    std::filesystem::create_directories(fReports);
    // The bytes FF and FE cannot occur anywhere in valid UTF-8, so the file cannot be decoded.
    std::ofstream(fReports / "bad.lua", std::ios::binary) << "print('\xff\xfe')";
    std::ofstream(fReports / "notes.txt") << "print('notes')";
    // A file whose name starts with a dot must not appear in the menu, though it ends in ".lua".
    std::ofstream(fReports / ".x.lua") << "print('hidden')";
    std::vector<std::string> entries, rowsAfterLoad;
    std::string kept, loaded;
    Show([&](IPMUnknown* panel, ITBUIUtils* utils) {
        entries = Entries(utils);
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kSet, kReportingEditor, "unsaved work"));
        // Index 0 is the default entry and 1 a separator, so the reports start at 2: "bad" there
        // and "notes.txt" at 3.
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kChooseIndex, kReportingMenu, "", 2));
        kept = utils->GetText(WidgetID(kReportingEditor)).GetUTF8String();
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kChooseIndex, kReportingMenu, "", 3));
        loaded = utils->GetText(WidgetID(kReportingEditor)).GetUTF8String();
        rowsAfterLoad = Rows(panel);
    });
    EXPECT_EQ(entries, (std::vector<std::string>{"0x53500kTBCustomReportDefMenuMenuKey", "-", "bad", "notes.txt", "-", "0x53500kTBPresetsNewKey"}));
    EXPECT_EQ(kept, "unsaved work");
    // The path of the unreadable file has to appear in the record, so the user is told which
    // report failed.
    EXPECT_NE(HeadlessUser::Get().Dump().find((fReports / "bad.lua").string()), std::string::npos)
        << HeadlessUser::Get().Dump();
    EXPECT_EQ(loaded, "print('notes')");
    EXPECT_TRUE(rowsAfterLoad.empty()) << "loading does not run";
}

TEST_F(TBUICustomReportingDialogTest, RunningShowsTheRowsAlignedOrOneErrorRowPerLine)
{
    std::vector<std::string> rows, errors;
    std::vector<int32> widths;
    Show([&](IPMUnknown* panel, ITBUIUtils*) {
        // Each print makes one row and each of its arguments one cell. The texts differ in length
        // so that alignment shows in the widths.
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kSet, kReportingEditor,
                                  "print('Name', 'Price') print('Oak Desk Lamp', '49.90') print('x', '1')"));
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kClick, 0xa4213));
        rows = Rows(panel, &widths);
        // The second script runs in the same dialog. Every row read afterwards must be an error
        // row, so none from the first run may remain.
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kSet, kReportingEditor, "this is not lua"));
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kClick, 0xa4213));
        errors = Rows(panel);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"Name|Price", "Oak Desk Lamp|49.90", "x|1"}));
    // Three rows of two cells give six widths, and the column's own width is the seventh. Row r
    // has its cells at 2r and 2r + 1, so 0, 2 and 4 are the first column.
    ASSERT_EQ(widths.size(), 7u);
    EXPECT_EQ(widths[0], widths[2]) << "the first column as wide as its widest cell";
    EXPECT_EQ(widths[0], widths[4]);
    EXPECT_GT(widths[0], 25);
    // Compares the last cells of the first and third rows, "Price" and "1".
    EXPECT_NE(widths[1], widths[5]) << "the last column keeps each row's own width";
    EXPECT_EQ(widths[6], 1000) << "at least 1000";
    ASSERT_FALSE(errors.empty());
    for (const std::string& line : errors) EXPECT_EQ(line.front(), '!') << line;
}

TEST_F(TBUICustomReportingDialogTest, APresentedTableWithAHeadingRowShowsItsRowsTheFirstAHeading)
{
    std::vector<std::string> rows;
    Show([&](IPMUnknown* panel, ITBUIUtils*) {
        // Both cells of the first row are marked as headers before the table is presented, and
        // Rows shows that row with "#".
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kSet, kReportingEditor,
                                  "local t = TABLE.new({{'Name', 'Price'}, {'Oak Desk Lamp', '49.90'}, {'x', '1'}}) "
                                  "t:getcell(1, 1):setheader(true) t:getcell(1, 2):setheader(true) t:present()"));
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kClick, 0xa4213));
        rows = Rows(panel);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"#Name|Price", "Oak Desk Lamp|49.90", "x|1"}));
}

TEST_F(TBUICustomReportingDialogTest, WithoutAWorkspaceFolderSavingAlertsAnErrorAndTheDialogStays)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    // The project home belongs to the session's preferences, not to this dialog, so it is kept
    // here and put back right after the save.
    const PMString home = preferences->GetProjectHome();
    std::string kept;
    bool open = false;
    Show([&](IPMUnknown* panel, ITBUIUtils* utils) {
        ASSERT_TRUE(ReportingStep(panel, DialogStep::Kind::kSet, kReportingEditor, "print('kept')"));
        preferences->SetProjectHome(PMString());
        // Cleared just before the save, so that the error counted below comes from it.
        HeadlessUser::Get().ClearRecord();
        SaveAs(panel, utils, "Sales");
        preferences->SetProjectHome(home);
        kept = utils->GetText(WidgetID(kReportingEditor)).GetUTF8String();
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        // Read inside the lambda because Show cancels the dialog as soon as the lambda returns.
        open = dialog && dialog->IsOpen();
    });
    int32 errors = 0;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        errors += event.fAction == "error";
    EXPECT_EQ(errors, 1) << HeadlessUser::Get().Dump();
    EXPECT_EQ(kept, "print('kept')");
    EXPECT_TRUE(open) << "the dialog stays";
    // Looks in the usual folder, to make sure that the failed save did not write there after all.
    EXPECT_FALSE(std::filesystem::exists(fReports / "Sales.lua"));
}

}  // namespace
