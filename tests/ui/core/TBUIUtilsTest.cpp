// The widget utilities on a test panel of a drop-down, an edit box, a check box, a counter,
// a table and a group panel holding a button: missing widgets, list selection and adding,
// redraws only on change, text replacement, stepping within limits and the suppressed-UI
// settings applied to the panel's own widgets.

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "actions/ISuppressedUI.h"
#include "base/IDFile.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

#include <fstream>

// Opens a test panel as a modeless dialog and drives the widget utilities on it, reading the
// results back through the utilities or through the widgets' own interfaces. PanelResources
// describes the panel in a plug-in of the test's own, and the fixture opens it afresh for each
// test and keeps the utilities interface found on it. Widgets are named by their IDs throughout.
// The function declared here supplies the suppressed-UI object, which the last test points to a
// settings file and reloads before the utilities apply it.
ISuppressedUI* QueryTBUISuppressedUI();

namespace {

constexpr PluginID kTestPluginID{0x79d00};
constexpr ClassID kTestPanelBoss{0x79d10};
constexpr RsrcID kTestPanelRsrc{704};
// The IDs of the list, the edit box and the check box follow one another without a gap.
// EnableWidgetRange from kList to kCheck is expected to reach kEdit between them, so keep this
// order.
constexpr WidgetID kList{0x79d01};
constexpr WidgetID kEdit{0x79d02};
constexpr WidgetID kCheck{0x79d03};
constexpr WidgetID kCounter{0x79d04};
constexpr WidgetID kTable{0x79d05};
constexpr WidgetID kGroup{0x79d06};
constexpr WidgetID kButtonInGroup{0x79d07};
// No widget on the panel has this ID, so looking it up has to fail.
constexpr WidgetID kMissing{0x79dff};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The function's address is the template argument of the plug-in below.
const PlugInResources& PanelResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTestPluginID;
        r.fName = "utilities test";
        // The panel's class is the dialog class with the utilities added. Without this entry the
        // query for IID_ITBUIUTILS in SetUp would find nothing on the panel.
        r.fClasses = {{kTestPanelBoss, kDialogBoss, {{IID_ITBUIUTILS, kTBUIUtilsImpl}}}};
        ViewWidget panel{.fClass = kTestPanelBoss, .fID = WidgetID(0x79d00), .fFrame = {0, 0, 400, 300}, .fText = "Test"};
        // The tests count on these starting values: two list entries, the text "Hello world", and
        // a counter at 5 between 0 and 10. The button is a child of the group and thus a
        // grandchild of the panel, which the suppressed-UI test needs.
        panel.fChildren = {
            {.fClass = kDropDownListWidgetBoss, .fID = kList, .fFrame = {0, 0, 100, 20}, .fItems = {"One", "Two"}},
            {.fClass = kEditBoxWidgetBoss, .fID = kEdit, .fFrame = {0, 30, 100, 50}, .fText = "Hello world",
             .fTextTranslatable = false},
            {.fClass = kCheckBoxWidgetBoss, .fID = kCheck, .fFrame = {0, 60, 100, 80}},
            {.fClass = kVScrollBarWidgetBoss, .fID = kCounter, .fFrame = {380, 0, 396, 200}, .fValue = 5,
             .fMinimum = 0, .fMaximum = 10},
            {.fClass = kTBUIDialogTableWidgetBoss, .fID = kTable, .fFrame = {100, 0, 380, 200}},
            {.fClass = kGroupPanelWidgetBoss,
             .fID = kGroup,
             .fFrame = {0, 210, 200, 290},
             .fText = "Group",
             .fChildren = {{.fClass = kButtonWidgetBoss, .fID = kButtonInGroup, .fFrame = {10, 20, 90, 40},
                            .fText = "Press"}}},
        };
        r.fViews = {{kTestPanelRsrc, "", panel}};
        return r;
    }();
    return resources;
}

class TBUIUtilsTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static ResourcesOnlyPlugIn<&PanelResources> plugIn;
        return {&plugIn};
    }
    void SetUp() override
    {
        // A fatal failure in the base SetUp leaves only that function; the macro makes this one
        // stop as well, before it opens a dialog on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fDialog = OpenModelessDialog(kTestPluginID, kTestPanelRsrc);
        ASSERT_TRUE(fDialog);
        fUtils = InterfacePtr<ITBUIUtils>(fDialog->GetDialogPanel(), IID_ITBUIUTILS);
        ASSERT_TRUE(fUtils);
    }
    void TearDown() override
    {
        // The interface belongs to the dialog's panel, so it is let go before the dialog closes.
        // The dialog may be null when SetUp stopped early.
        fUtils.reset();
        if (fDialog) fDialog->Close();
        UIHostTest::TearDown();
    }

    IDialog* fDialog = nullptr;
    InterfacePtr<ITBUIUtils> fUtils;
};

TEST_F(TBUIUtilsTest, AMissingWidgetChangesNothingAndAnswersDefaults)
{
    // Calls that would change a missing widget answer 2. The getters give neutral values instead:
    // index -1, length 0, empty text, and a check state of 1 that does not count as checked.
    EXPECT_EQ(fUtils->ShowWidget(kMissing, kFalse), 2);
    EXPECT_EQ(fUtils->AddString(kMissing, PMString("x"), kTrue, kTrue), 2);
    EXPECT_EQ(fUtils->SelectOrAddString(kMissing, PMString("x"), kTrue), 2);
    EXPECT_EQ(fUtils->ReplaceSelectedText(kMissing, PMString("x")), 2);
    EXPECT_FALSE(fUtils->IsWidgetVisible(kMissing));
    EXPECT_EQ(fUtils->GetSelectedIndex(kMissing), -1);
    EXPECT_EQ(fUtils->GetListLength(kMissing), 0);
    EXPECT_EQ(fUtils->GetCheckState(kMissing), 1);
    EXPECT_FALSE(fUtils->IsChecked(kMissing));
    EXPECT_TRUE(fUtils->GetText(kMissing).IsEmpty());
    EXPECT_FALSE(fUtils->QueryWidget(kMissing));
    // A widget without the interface asked for counts as missing.
    EXPECT_EQ(fUtils->SetValue(kCheck, 3, kFalse), 2);
    // "One" is in the list, but at index 0. A search starting at 2 in a list of two entries finds
    // nothing and does not wrap round to the beginning.
    EXPECT_EQ(fUtils->FindString(kList, PMString("One"), 2), -1) << "a start past the end";
}

TEST_F(TBUIUtilsTest, ListsSelectWithinTheirEntriesAndAddWhatIsMissing)
{
    fUtils->SelectIndex(kList, 1, kTrue, kTrue);
    EXPECT_EQ(fUtils->GetSelectedIndex(kList), 1);
    fUtils->SelectIndex(kList, 2, kTrue, kTrue);
    EXPECT_EQ(fUtils->GetSelectedIndex(kList), 1) << "past the end: ignored";

    // The answer is 1 both when the string is found and when it is added, so only the list length
    // tells the two apart.
    EXPECT_EQ(fUtils->SelectOrAddString(kList, PMString("One"), kTrue), 1);
    EXPECT_EQ(fUtils->GetListLength(kList), 2) << "found, nothing added";
    EXPECT_EQ(fUtils->GetSelectedIndex(kList), 0);

    // A string not yet in the list brings a "-" entry with it: the length goes from 2 to 4, with
    // "-" at index 2 and "Three", now selected, at index 3.
    EXPECT_EQ(fUtils->SelectOrAddString(kList, PMString("Three"), kTrue), 1);
    ASSERT_EQ(fUtils->GetListLength(kList), 4);
    EXPECT_EQ(fUtils->GetListString(kList, 2).GetUTF8String(), "-");
    EXPECT_EQ(fUtils->GetSelectedString(kList).GetUTF8String(), "Three");
    EXPECT_TRUE(fUtils->GetListString(kList, 9).IsEmpty());
}

TEST_F(TBUIUtilsTest, EnablingRedrawsOnlyOnAChangeAndSteppingKeepsToTheLimits)
{
    InterfacePtr<IControlView> check(fUtils->QueryWidget(kCheck));
    // The count is compared with its own earlier value, because opening the dialog may already
    // have invalidated the widget.
    const int32 before = check->GetInvalidateCount();
    fUtils->EnableWidget(kCheck, kTrue);
    EXPECT_EQ(check->GetInvalidateCount(), before) << "already enabled";
    fUtils->EnableWidget(kCheck, kFalse);
    EXPECT_GT(check->GetInvalidateCount(), before);
    EXPECT_FALSE(fUtils->IsWidgetEnabled(kCheck));
    fUtils->EnableWidgetRange(kList, kCheck, kFalse);
    EXPECT_FALSE(fUtils->IsWidgetEnabled(kList));
    EXPECT_FALSE(fUtils->IsWidgetEnabled(kEdit));

    // The answer tells whether the value moved, not whether the whole step fitted. From 5 a step
    // of 3 gives 8; 30 more stops at 10 and still answers true; 1 more cannot move and answers
    // false; -30 stops at 0.
    EXPECT_TRUE(fUtils->StepValue(kCounter, 3, kFalse));
    InterfacePtr<IControlView> bar(fUtils->QueryWidget(kCounter));
    InterfacePtr<ICounterControlData> counter(bar, IID_ICOUNTERCONTROLDATA);
    EXPECT_EQ(counter->GetValue(), 8);
    EXPECT_TRUE(fUtils->StepValue(kCounter, 30, kFalse));
    EXPECT_EQ(counter->GetValue(), 10) << "held at the maximum";
    EXPECT_FALSE(fUtils->StepValue(kCounter, 1, kFalse)) << "nowhere to go";
    EXPECT_TRUE(fUtils->StepValue(kCounter, -30, kFalse));
    EXPECT_EQ(counter->GetValue(), 0);

    // The check box is still disabled from the steps above, which does not keep code from setting
    // its state.
    fUtils->SetChecked(kCheck, kTrue, kFalse);
    EXPECT_TRUE(fUtils->IsChecked(kCheck));
}

TEST_F(TBUIUtilsTest, SelectedTextIsReplacedAndTheNewTextSelected)
{
    InterfacePtr<IControlView> edit(fUtils->QueryWidget(kEdit));
    InterfacePtr<IEditBoxSelection> selection(edit, IID_IEDITBOXSELECTION);
    struct Case {
        int32 fStart, fEnd;
        const char* fWith;
        ErrorCode fResult;
        const char* fText;
        int32 fSelectedStart, fSelectedEnd;
    };
    // The cases build on one another, so their order matters. Replacing 6 to 11 in "Hello world"
    // gives "Hello there"; a comma at the caret 5 gives "Hello, there" with 5 to 6 selected;
    // replacing the 7 characters of "Hello, " with nothing leaves "there" and a caret at 0.
    const Case cases[] = {
        {6, 11, "there", kSuccess, "Hello there", 6, 11},
        {5, 5, ",", kSuccess, "Hello, there", 5, 6},
        {0, 7, "", kSuccess, "there", 0, 0},
    };
    int32 start = -1, end = -1;
    for (const Case& c : cases) {
        fUtils->SetTextSelection(kEdit, c.fStart, c.fEnd);
        EXPECT_EQ(fUtils->ReplaceSelectedText(kEdit, PMString(c.fWith)), c.fResult) << c.fText;
        EXPECT_EQ(fUtils->GetText(kEdit).GetUTF8String(), c.fText);
        selection->GetSelection(start, end);
        EXPECT_EQ(start, c.fSelectedStart) << c.fText;
        EXPECT_EQ(end, c.fSelectedEnd) << c.fText;
    }
}

TEST_F(TBUIUtilsTest, TheSuppressedUISettingsReachThePanelsOwnWidgetsOnly)
{
    const auto path = fSandbox / "SuppressedUI.xml";
    // The stream is a temporary that ends with this statement, so the file is complete and closed
    // before it is reloaded. The settings name widgets by the numbers of their IDs.
    std::ofstream(path) << "<SuppressedUI>"
                           "<SuppressedWidget widgetID=\"" << kTable.Get() << "\" restrictionType=\"hide\"/>"
                           "<SuppressedWidget widgetID=\"" << kCheck.Get() << "\" restrictionType=\"disabled\"/>"
                           "<SuppressedWidget widgetID=\"" << kButtonInGroup.Get() << "\" restrictionType=\"hide\"/>"
                           "</SuppressedUI>";
    InterfacePtr<ISuppressedUI> suppressed(QueryTBUISuppressedUI());
    ASSERT_TRUE(suppressed);
    // The file is set on the same object that is then told to reload; the other way round the
    // reload would not see these settings.
    InterfacePtr<IFileData>(suppressed, IID_IFILEDATA)->Set(IDFile(path));
    suppressed->ReloadSuppressedUI();

    // Applying to the panel covers its direct children. "hide" leaves the enabled state alone and
    // "disabled" leaves the visibility alone, so both are checked for each widget.
    EXPECT_EQ(fUtils->ApplySuppressedUIToPanel(), kSuccess);
    EXPECT_FALSE(fUtils->IsWidgetVisible(kTable)) << "hidden";
    EXPECT_TRUE(fUtils->IsWidgetEnabled(kTable)) << "hidden, not disabled";
    EXPECT_FALSE(fUtils->IsWidgetEnabled(kCheck));
    EXPECT_TRUE(fUtils->IsWidgetVisible(kCheck));
    EXPECT_TRUE(fUtils->IsWidgetVisible(kButtonInGroup)) << "a grandchild is left alone";
    // The button's setting was loaded all along; it takes effect once the widget is named
    // directly.
    EXPECT_EQ(fUtils->ApplySuppressedUIToWidget(kButtonInGroup), kSuccess);
    EXPECT_FALSE(fUtils->IsWidgetVisible(kButtonInGroup));

    // Never shows again what was hidden by other means.
    fUtils->ShowWidget(kEdit, kFalse);
    // The settings have no entry for the edit box. Applying them succeeds and leaves its
    // visibility as the code before set it.
    EXPECT_EQ(fUtils->ApplySuppressedUIToWidget(kEdit), kSuccess);
    EXPECT_FALSE(fUtils->IsWidgetVisible(kEdit));
}

}  // namespace
