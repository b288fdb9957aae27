// The filter dialog on a panel's view: what it shows of the working copy, the conditions
// it refuses, the rows it lays out, and the filter it applies or hands back.

#include "FilterDialogFixture.h"
#include "ITBDSVGroupOptions.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "testing/DocumentBuilder.h"
#include "TBUIFilterDialog.h"
#include "TBUIFilterDialogRows.h"
#include "ui/IControlView.h"
#include "ui/IWindow.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr WidgetID kUIFilterDialogAdd{0x8cc1f};
constexpr WidgetID kRemove{0x8cc20};
// One button with two uses: it saves the filter as a subset, but in mode 2 it reads "Remove..."
// and empties the filter.
constexpr WidgetID kSaveAs{0x8cc3d};
constexpr WidgetID kDelete{0x8cc3f};
// The first radio searches the records of the whole data source. The second restricts the search,
// which turns Save As off.
constexpr WidgetID kSearchRadios[] = {WidgetID(0x8cc21), WidgetID(0x8cc22)};
constexpr WidgetID kMatchAll{0x8cc23};
// Shown for a grouped view only; when checked, it is stored as the filter's return type.
constexpr WidgetID kReturnType{0x8cc7c};
// One message serves all three reasons for refusal, so the tests tell them apart by what they
// entered, not by the text.
const std::string kNumberFormat =
    "A condition cannot be used: its field is unknown or cannot be filtered, or its value is not a number.";

InterfacePtr<ITBUIUtils> UtilsOf(IPMUnknown* panel) { return InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS); }

// The panel's height grows with the number of rows, so the tests use it to check the layout.
PMReal HeightOf(IPMUnknown* panel)
{
    InterfacePtr<IControlView> view(panel, IID_ICONTROLVIEW);
    return view->GetFrame().Height();
}

}  // namespace

using TBUIFilterDialogTest = FilterDialogTest;

TEST_F(TBUIFilterDialogTest, AppliesAConfirmedFilterToTheViewAndUndoShowsAllAgain)
{
    ASSERT_EQ(ShownRecords(), 3);
    // Entry 0 of the number operators is greater than, which leaves two of the three records.
    Script("dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; ok\n");
    EXPECT_EQ(TBUIFilterDialog::Open(fPanel, nullptr, 0), 0);
    EXPECT_EQ(ViewFilter()->GetParameterCount(), 1);
    EXPECT_EQ(FilterConditionOf(ViewFilter(), 0), "Price 0 20");
    EXPECT_EQ(ShownRecords(), 2);
    EXPECT_EQ(Undo(), kSuccess);
    EXPECT_EQ(ViewFilter()->GetParameterCount(), 0);
    EXPECT_EQ(ShownRecords(), 3);
    // Redo goes through the session's command history for this view, and must filter the panel
    // again and not just restore the stored condition.
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    EXPECT_EQ(history->Redo(fView), kSuccess);
    EXPECT_EQ(ShownRecords(), 2);
}

TEST_F(TBUIFilterDialogTest, RefusesAConditionTheModelRejectsAndCancelChangesNothing)
{
    struct Case {
        const char* fOperator;
        bool fAccepted;
    };
    // Equal to and is empty on the number list.
    for (const Case& c : {Case{"#4", false}, Case{"#6", true}}) {
        // Both cases work on the same view, so the alerts and the filter left by the one before
        // are cleared first.
        HeadlessUser::Get().ClearRecord();
        ViewFilter()->Reset();
        bool applied = false;
        HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
            ASSERT_TRUE(Step(panel, "choose 0x8cc25 \"Price\""));
            ASSERT_TRUE(Step(panel, std::string("choose 0x8cc27 ") + c.fOperator));
            // Not asserted, unlike the steps before it: with is empty chosen the value box is
            // disabled, and the step may not succeed.
            Step(panel, "set 0x8cc28 \"abc\"");
            DialogOf(panel)->ConfirmDialog();
            // A dialog that has closed counts as accepted; one still open has refused the
            // condition.
            applied = !DialogOf(panel) || !DialogOf(panel)->IsOpen();
            if (!applied) {
                InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
                InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
                // After a refusal the focus must be in the value box of the offending row, so that
                // the user can correct it at once.
                EXPECT_EQ(window->GetKeyFocus()->GetWidgetID(), WidgetID(0x8cc28)) << c.fOperator;
                DialogOf(panel)->CancelDialog();
            }
        });
        EXPECT_EQ(TBUIFilterDialog::Open(fPanel, nullptr, 0), 0);
        EXPECT_EQ(applied, c.fAccepted) << c.fOperator;
        EXPECT_EQ(Alerts(), c.fAccepted ? std::vector<std::string>{} : std::vector<std::string>{kNumberFormat});
        // "abc" is no number, so equal to is refused, while is empty uses no value and is accepted
        // with the same text.
        EXPECT_EQ(ViewFilter()->GetParameterCount(), c.fAccepted ? 1 : 0) << c.fOperator;
    }
}

TEST_F(TBUIFilterDialogTest, AFilterWithoutConditionsOpensWithOneRowAndIsStoredWithOne)
{
    InterfacePtr<ITBDSVFilter> empty(ViewFilter());
    ASSERT_EQ(empty->GetParameterCount(), 0);
    HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
        // One row is the least the dialog shows. There is nothing to combine and nothing to
        // remove, so the match choice is hidden and Remove is off.
        EXPECT_EQ(HeightOf(panel), 180);
        EXPECT_TRUE(UtilsOf(panel)->IsWidgetVisible(TBUIFilterDialogRows::FieldList(0)));
        EXPECT_FALSE(UtilsOf(panel)->IsWidgetVisible(TBUIFilterDialogRows::FieldList(1)));
        EXPECT_FALSE(UtilsOf(panel)->IsWidgetVisible(kMatchAll));
        EXPECT_FALSE(UtilsOf(panel)->IsWidgetEnabled(kRemove));
        // The fields sorted without regard to case; the first is chosen for an empty slot.
        EXPECT_EQ(UtilsOf(panel)->GetSelectedString(TBUIFilterDialogRows::FieldList(0)).GetUTF8String(), "EAN");
        Step(panel, "choose 0x8cc25 \"Name\"");
        DialogOf(panel)->ConfirmDialog();
    });
    // EditFilterInDialog hands back the edited filter as a separate object and applies nothing,
    // which is why both filters are examined below.
    InterfacePtr<ITBDSVFilter> edited(TBUIFilterDialog::EditFilterInDialog(fPanel, empty, 2));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->GetParameterCount(), 1);
    // The text ends in a blank because the value after the operand is empty.
    EXPECT_EQ(FilterConditionOf(edited, 0), "Name 5 ") << "an empty slot is equal to";
    EXPECT_EQ(empty->GetParameterCount(), 0) << "the source filter is left as it was";
}

TEST_F(TBUIFilterDialogTest, RowsLayTheDialogOutAndTheButtonsFollowTheCount)
{
    HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
        struct Expected {
            int32 fRows;
            double fHeight;
            bool fAdd, fRemove;
        };
        // The second row adds 65, as the match choice appears with it; each further row adds 25,
        // so five rows give 180 + 65 + 3 * 25 = 320. Add goes off at five rows and Remove at one.
        const Expected rows[] = {{1, 180, true, false}, {2, 245, true, true}, {3, 270, true, true},
                                 {4, 295, true, true}, {5, 320, false, true}};
        for (const Expected& e : rows) {
            // The dialog opens with one row, so each later entry needs one more click on Add and
            // relies on the entries before it.
            if (e.fRows > 1) {
                ASSERT_TRUE(Step(panel, "click 0x8cc1f")) << e.fRows;
            }
            EXPECT_EQ(HeightOf(panel), e.fHeight) << e.fRows;
            EXPECT_EQ(UtilsOf(panel)->IsWidgetEnabled(kUIFilterDialogAdd), e.fAdd) << e.fRows;
            EXPECT_EQ(UtilsOf(panel)->IsWidgetEnabled(kRemove), e.fRemove) << e.fRows;
            EXPECT_TRUE(UtilsOf(panel)->IsWidgetVisible(TBUIFilterDialogRows::FieldList(e.fRows - 1)));
            EXPECT_EQ(UtilsOf(panel)->IsWidgetVisible(kMatchAll), e.fRows >= 2);
        }
        // The buttons move down with the rows: at five rows, with a height of 320, Add starts at
        // 285.
        InterfacePtr<IControlView> add(UtilsOf(panel)->QueryWidget(kUIFilterDialogAdd));
        EXPECT_EQ(add->GetFrame().Top(), 285);
        // A removed row keeps what it held and shows it again when the count rises.
        ASSERT_TRUE(Step(panel, "set 0x8cc38 \"kept\""));
        ASSERT_TRUE(Step(panel, "click 0x8cc20"));
        EXPECT_FALSE(UtilsOf(panel)->IsWidgetVisible(TBUIFilterDialogRows::ValueBox(4)));
        ASSERT_TRUE(Step(panel, "click 0x8cc1f"));
        EXPECT_EQ(UtilsOf(panel)->GetText(TBUIFilterDialogRows::ValueBox(4)).GetUTF8String(), "kept");
        DialogOf(panel)->CancelDialog();
    });
    EXPECT_EQ(TBUIFilterDialog::Open(fPanel, nullptr, 0), 0);
    EXPECT_EQ(ViewFilter()->GetParameterCount(), 0) << "cancelled";
}

TEST_F(TBUIFilterDialogTest, ARowFollowsTheTypeOfItsField)
{
    // This is the view's own filter and not a copy. The dialog edits a working copy of it, so the
    // changes below must not show here unless the dialog is confirmed.
    InterfacePtr<ITBDSVFilter> start(ViewFilter());
    start->SetParameter(0, PMString("Name"), ITBDSVFilter::kContains, PMString("oak"));
    start->SetParameter(1, PMString("EAN"), ITBDSVFilter::kEquals, PMString("4006381333931"));
    HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
        auto utils = UtilsOf(panel);
        EXPECT_TRUE(utils->IsWidgetVisible(TBUIFilterDialogRows::TextOperators(0)));
        // Contains is entry 0 of the text operators although its operand is 6: list positions and
        // operand numbers are different things.
        EXPECT_EQ(utils->GetSelectedIndex(TBUIFilterDialogRows::TextOperators(0)), 0);
        // Switched to a number, contains cannot be shown: equal to is.
        ASSERT_TRUE(Step(panel, "choose 0x8cc25 \"Price\""));
        EXPECT_TRUE(utils->IsWidgetVisible(TBUIFilterDialogRows::NumberOperators(0)));
        EXPECT_FALSE(utils->IsWidgetVisible(TBUIFilterDialogRows::TextOperators(0)));
        // Equal to is entry 4 of the number operators. A row whose operator is missing from the
        // new list falls back to it.
        EXPECT_EQ(utils->GetSelectedIndex(TBUIFilterDialogRows::NumberOperators(0)), 4);
        // Is empty leaves no value to enter.
        ASSERT_TRUE(Step(panel, "choose 0x8cc27 #6"));
        EXPECT_FALSE(utils->IsWidgetEnabled(TBUIFilterDialogRows::ValueBox(0)));
        ASSERT_TRUE(Step(panel, "choose 0x8cc27 #0"));
        EXPECT_TRUE(utils->IsWidgetEnabled(TBUIFilterDialogRows::ValueBox(0)));
        // A barcode has neither list: its operand is none, and the dialog refuses it.
        EXPECT_EQ(TBUIFilterDialogRows::GetRowOperator(panel, 1), -1);
        // Row 0 is now a valid-looking number condition, but the barcode in row 1 has no operator,
        // and one unusable row keeps the whole filter from being applied.
        DialogOf(panel)->ConfirmDialog();
        EXPECT_TRUE(DialogOf(panel)->IsOpen());
        DialogOf(panel)->CancelDialog();
    });
    EXPECT_EQ(TBUIFilterDialog::Open(fPanel, nullptr, 0), 0);
    EXPECT_EQ(Alerts(), std::vector<std::string>{kNumberFormat});
    // In the dialog this row had been switched to Price, so the old condition here shows that the
    // working copy was dropped.
    EXPECT_EQ(FilterConditionOf(ViewFilter(), 0), "Name 6 oak") << "nothing applied";
}

TEST_F(TBUIFilterDialogTest, TheModeDecidesSaveAsTheSearchRadiosAndTheReturnType)
{
    // What the dialog gets, its mode and whether the whole source is searched, followed by what it
    // must show for them.
    struct Case {
        int32 fMode;
        bool fSearchEntire;
        const char* fSaveAsText;
        bool fSaveAsEnabled;
        bool fRadiosEnabled;
    };
    // In mode 0 Save As depends on the search: it is on for the whole source and off otherwise.
    // Mode 1 turns it off even for the whole source, mode 2 makes it Remove, and both lock the
    // radios. The unknown mode 7 behaves like mode 0.
    const Case cases[] = {{0, true, "Save As...", true, true},
                          {0, false, "Save As...", false, true},
                          {1, true, "Save As...", false, false},
                          {2, false, "Remove...", true, false},
                          {7, true, "Save As...", true, true}};
    for (const Case& c : cases) {
        InterfacePtr<ITBDSVFilter> start(ViewFilter());
        start->SetSearchEntire(c.fSearchEntire);
        HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
            auto utils = UtilsOf(panel);
            // The text is translated before the comparison, so it matches whether the button holds
            // a string key or the finished text.
            PMString text(utils->GetText(kSaveAs).GetUTF8String());
            text.Translate();
            EXPECT_EQ(text.GetUTF8String(), c.fSaveAsText) << c.fMode;
            EXPECT_EQ(utils->IsWidgetEnabled(kSaveAs), c.fSaveAsEnabled) << c.fMode;
            for (const WidgetID& radio : kSearchRadios)
                EXPECT_EQ(utils->IsWidgetEnabled(radio), c.fRadiosEnabled) << c.fMode;
            EXPECT_FALSE(utils->IsWidgetVisible(kReturnType)) << "the view is not grouped";
            EXPECT_FALSE(utils->IsWidgetVisible(kDelete));
            EXPECT_EQ(FilterDialogTitleOf(panel), "Filter");
            // The one case that opens with Save As off and the radios on, so switching the radios
            // must turn Save As on and off again while the dialog is open.
            if (c.fMode == 0 && !c.fSearchEntire) {
                // The records of the whole data source again: Save As is offered.
                ASSERT_TRUE(Step(panel, "check 0x8cc21"));
                EXPECT_TRUE(utils->IsWidgetEnabled(kSaveAs));
                ASSERT_TRUE(Step(panel, "check 0x8cc22"));
                EXPECT_FALSE(utils->IsWidgetEnabled(kSaveAs));
                // This widget becomes available with the restricted search.
                EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x8cc39)));
            }
            DialogOf(panel)->CancelDialog();
        });
        InterfacePtr<ITBDSVFilter> edited(TBUIFilterDialog::EditFilterInDialog(fPanel, start, c.fMode));
        // A null result is how the caller learns of a cancelled dialog, in every mode tried here.
        EXPECT_FALSE(edited) << "cancelled, mode " << c.fMode;
    }
}

TEST_F(TBUIFilterDialogTest, RemoveInTheTableModeHandsBackAnEmptiedCopy)
{
    // The view's filter serves as the table's filter here; mode 2 is what makes the dialog treat
    // it as one.
    InterfacePtr<ITBDSVFilter> table(ViewFilter());
    table->SetParameter(0, PMString("Name"), ITBDSVFilter::kContains, PMString("oak"));
    // No comes first and leaves the dialog open; the callback then cancels it, so that pass ends
    // without a result.
    for (int16 answer : {int16(2), int16(1)}) {
        HeadlessUser::Get().QueueAlertAnswer(answer);
        bool stayedOpen = false;
        HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
            ASSERT_TRUE(Step(panel, "click 0x8cc3d"));
            stayedOpen = DialogOf(panel) && DialogOf(panel)->IsOpen();
            if (stayedOpen) DialogOf(panel)->CancelDialog();
        });
        InterfacePtr<ITBDSVFilter> edited(TBUIFilterDialog::EditFilterInDialog(fPanel, table, 2));
        EXPECT_EQ(stayedOpen, answer == 2);
        if (answer == 2) {
            EXPECT_FALSE(edited);
            continue;
        }
        // On Yes the result is not null but a filter without conditions. That is how the caller
        // tells Remove from Cancel.
        ASSERT_TRUE(edited);
        EXPECT_EQ(edited->GetParameterCount(), 0);
        EXPECT_EQ(table->GetParameterCount(), 1) << "the table's own filter is the caller's to change";
    }
}

TEST_F(TBUIFilterDialogTest, AVersionsFilterIsStoredInTheVersionOnlyWhenConfirmed)
{
    // The fields of a version without data cannot be edited, so the call must return without
    // opening anything.
    TBUIFilterDialog::EditVersionFilterInDialog(fPanel, nullptr, 1);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kDialog).empty()) << "no version, no dialog";

    DocumentBuilder builder;
    const UIDRef document = builder.Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    ASSERT_TRUE(versions && versions->GetDSVFilter());
    // Both answers are queued at once and used in order: the first call below cancels, the second
    // confirms the same condition.
    Script("dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; cancel\n"
           "dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; ok\n");
    TBUIFilterDialog::EditVersionFilterInDialog(fPanel, versions, 1);
    EXPECT_EQ(versions->GetDSVFilter()->GetParameterCount(), 0) << "cancelled";
    TBUIFilterDialog::EditVersionFilterInDialog(fPanel, versions, 1);
    EXPECT_EQ(FilterConditionOf(versions->GetDSVFilter(), 0), "Price 0 20");
    // The panel only supplies the fields to choose from; the confirmed condition goes to the
    // version and not to the view.
    EXPECT_EQ(ViewFilter()->GetParameterCount(), 0) << "the panel's view is not filtered";
}

// The catalogue's products filtered by the dialog, counted again by csvsql over the same file.
TEST_F(TBUIFilterDialogTest, TheCataloguesPriceFilterShowsWhatCsvsqlCounts)
{
    const std::string file = std::string(TZ_EXAMPLES_DIR) + "/catalogue/products.csv";
    std::stringstream csv;
    csv << std::ifstream(file).rdbuf();
    const UIDRef project = MakeFileSource(fSandbox, "products", csv.str());
    ASSERT_TRUE(project.GetDataBase());
    InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
    // The same preparation as for the fixture's own source: Price becomes numeric first, then each
    // record gets its formatted content.
    fields->GetByName(PMString("Price"))->SetType(ITBFieldDefinition::kNumeric);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (int32 i = 0; i < records->Length(); ++i)
        records->GetAt(i)->GetFieldByName(PMString("Price"))->CreateFormattedContent(records->GetAt(i));
    const UIDRef view = MakeView(project, "products");
    InterfacePtr<ITBDSV>(view, IID_ITBDSV)->Initialise(kFalse);
    // The panel finds its view by the name in its text control, so this points it to the new view.
    // The fixture's fView is not involved from here on.
    InterfacePtr<ITextControlData>(fPanel, IID_ITEXTCONTROLDATA)->SetString(PMString("products"), kFalse, kFalse);

    Script("dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; ok\n");
    ASSERT_EQ(TBUIFilterDialog::Open(fPanel, nullptr, 0), 0);
    int32 shown = 0, groups = 0;
    InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS)->CountRecordsAndGroups(shown, groups);

    // The same condition as the script's, as a query on the same file. Error output is discarded,
    // so a missing tool shows as empty output.
    const std::string command =
        "csvsql --query \"select count(*) from products where Price > 20\" '" + file + "' 2>/dev/null";
    std::string output;
    // If the pipe cannot be opened, `output` stays empty and the assertion below reports it.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    ASSERT_NE(output.find("count"), std::string::npos) << "csvsql (csvkit) is needed: " << output;
    // The first line is the column header and the number stands on the second, so reading starts
    // after the first line break. The assertion above ensures there is a header; without it stoi
    // could throw.
    const int32 counted = std::stoi(output.substr(output.find('\n') + 1));
    EXPECT_EQ(shown, counted);
    // The fixed number also notices a change to the catalogue, which the two counts would follow
    // together.
    EXPECT_EQ(shown, 2);
}

TEST_F(TBUIFilterDialogTest, WithoutAViewOrAFilterNoDialogIsShown)
{
    // The panel looks for its view by this name and finds none. Open reports that with 1, where a
    // dialog that was shown gives 0, even if cancelled.
    InterfacePtr<ITextControlData>(fPanel, IID_ITEXTCONTROLDATA)->SetString(PMString("No such view"), kFalse, kFalse);
    EXPECT_EQ(TBUIFilterDialog::Open(fPanel, nullptr, 0), 1);
    EXPECT_EQ(TBUIFilterDialog::Open(nullptr, nullptr, 0), 1);
    EXPECT_FALSE(TBUIFilterDialog::EditFilterInDialog(fPanel, nullptr, 2));
    // One check covers all three calls: no view, no panel and no filter must each end before a
    // dialog is made.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kDialog).empty());
}

TEST_F(TBUIFilterDialogTest, AGroupedViewOffersToExpandItsGroupsAndKeepsTheChoice)
{
    InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
    ITBDSVGroupOptions::GroupCriteria byName;
    byName.fField = PMString("Name");
    byName.fDisplay = PMString("Name");
    // The criteria are only stored here; ApplyGrouping then forms the groups. IsGrouped is
    // asserted because the choice appears for a grouped view only.
    groups->SetCriteriaList({byName});
    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->ApplyGrouping();
    ASSERT_TRUE(InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->IsGrouped());
    bool shown = false;
    HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
        shown = UtilsOf(panel)->IsWidgetVisible(kReturnType);
        Step(panel, "choose 0x8cc25 \"Price\"");
        Step(panel, "choose 0x8cc27 #0");
        Step(panel, "set 0x8cc28 \"20\"");
        // Checks the box that offers to expand the groups. Like the condition, it reaches the
        // view's filter when the dialog is confirmed.
        Step(panel, "check 0x8cc7c");
        DialogOf(panel)->ConfirmDialog();
    });
    EXPECT_EQ(TBUIFilterDialog::Open(fPanel, nullptr, 0), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ViewFilter()->GetReturnType());
}
