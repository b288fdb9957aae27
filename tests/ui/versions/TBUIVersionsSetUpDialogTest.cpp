// The versions set-up dialog over a versioned document: what it loads, how its widgets
// govern each other, what validation refuses, what OK writes (one undo step) and Cancel does
// not, the groups table, and export and import of a versions preferences file.

#include "VersionsDialogTestBase.h"

#include "ITBTableController.h"
#include "TBUIVersionGroupRow.h"
#include "objectmodel/IStringData.h"
#include "user/PointerStep.h"
#include "ui/ScriptedPointerUser.h"
#include "user/ModifierKeys.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Settings = std::vector<std::string>;

// A file that cannot be opened yields an empty string, so a failed export shows up as a failed
// search in the text.
std::string SetUpFileText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

class TBUIVersionsSetUpDialogTest : public VersionsDialogTestBase {
protected:
    // Looks the groups table up in the panel on each call, so the helpers below hold no widget
    // between dialog actions.
    static InterfacePtr<ITBTableController> Groups(IPMUnknown* panel)
    {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        return InterfacePtr<ITBTableController>(widgets->FindWidget(WidgetID(0xa4216), 9999), IID_ITBTABLECONTROLLER);
    }
    // Flattens the table into one string so that a single comparison covers content, order and
    // selection: field=value>version, a star when selected, a space between rows. Two groups with
    // the second selected read "SKU=TB-1>DE Name=Lampe>FR*".
    static std::string GroupRows(IPMUnknown* panel)
    {
        std::string rows;
        InterfacePtr<ITBTableController> model(Groups(panel));
        // No row count is asked for: the loop ends at the first index where the cast gives null.
        for (int32 i = 0; auto* row = dynamic_cast<TBUIVersionGroupRow*>(model->GetRow(i)); ++i)
            rows += std::string(rows.empty() ? "" : " ") + PMString(row->GetFieldName()).GetUTF8String() + "=" +
                    PMString(row->GetValue()).GetUTF8String() + ">" + PMString(row->GetVersionName()).GetUTF8String() +
                    (row->IsSelected() ? "*" : "");
        return rows;
    }
    static void ClickGroupRow(IPMUnknown* panel, int32 row, uint32 keys = 0, bool twice = false)
    {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        PointerStep step;
        step.fKind = twice ? PointerStep::Kind::kDoubleClick : PointerStep::Kind::kClick;
        // The formula steps 20 per row from an offset of 20 and adds 10 to hit the middle: row 0
        // is clicked at y 30, row 1 at 50. The row need not exist, which lets a test click below
        // the last one.
        step.fWhere = PMPoint(30, 20 + 20 * row + 10);
        step.fModifiers = keys;
        ScriptedPointerUser::Run(widgets->FindWidget(WidgetID(0xa4216), 9999), {step});
    }
    // Writes two groups straight to the document, each as field, value, version. Call it before
    // the dialog is shown, which loads them into its table, and before taking a Steps baseline, so
    // that this write is not counted with the dialog's.
    void WithGroups(const UIDRef& document)
    {
        VersionGroupList groups{std::make_shared<VersionGroup>(VersionsDialogText("SKU"),
                                                               VersionsDialogText("TB-1"), VersionsDialogText("DE")),
                                std::make_shared<VersionGroup>(VersionsDialogText("Name"),
                                                               VersionsDialogText("Lampe"), VersionsDialogText("FR"))};
        Versions(document)->SetVersionGroups(groups);
    }
};

TEST_F(TBUIVersionsSetUpDialogTest, LoadsTheSettingsAndLaysOutTheMethod)
{
    const UIDRef document = VersionedDocument(false);
    // A name that no field of the data carries. The lists must still offer it, otherwise the
    // stored setting could not be shown as selected.
    Versions(document)->SetVersionField(VersionsDialogText("Version2"));
    // The lambda is handed over before ShowVersionsDialog and works on the open dialog. It
    // captures by reference, so the locals it uses must outlive that call at the end of the test.
    InDialog(450, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // A fatal assertion returns from the lambda only: the Cancel at its end is then skipped,
        // while the checks after the lambda still run.
        ASSERT_TRUE(utils);
        EXPECT_EQ(Entries(utils, 0x146c99), "Name|Page|Position|SKU|Version|Version2") << "not a field: appended";
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0x146c99)).GetUTF8String(), "Version2");
        // The asset list puts "Unspecified" and a separator before the fields, so index 0 stands
        // for an empty asset field, as the next check expects.
        EXPECT_EQ(Entries(utils, 0xe549a), "Unspecified|-|Name|Page|Position|SKU|Version|Version2");
        EXPECT_EQ(utils->GetSelectedIndex(WidgetID(0x8cca0)), 0) << "no asset field: unspecified";
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0x8cc9e)).GetUTF8String(), "Page");
        EXPECT_EQ(utils->GetText(WidgetID(0x146c96)).GetUTF8String(), "Page,Position");
        InterfacePtr<IControlView> window(panel, IID_ICONTROLVIEW);
        EXPECT_EQ(window->GetFrame().Height(), 658);
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x8cc5d))) << "common layer off";
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0xa42a1)));
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x146c00))) << "asset unspecified";
        EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(0xa42ab)));
        // From here on the widgets must react at once to each change, without OK: the check box
        // opens the common layer's name, and a chosen asset field opens the widget that was
        // disabled while it was unspecified.
        ASSERT_TRUE(Do(dialog, {.fKind = DialogStep::Kind::kCheck, .fWidget = WidgetID(0x8cc9d)}));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x8cc5d)));
        ASSERT_TRUE(Choose(dialog, 0x8cca0, "SKU"));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x146c00)));
        ASSERT_TRUE(Choose(dialog, 0xe548f, "Field-based"));
        // The method decides both the window height and which widgets are visible. Switching back
        // must restore the full 658, so the resizing may not add up over repeated changes.
        EXPECT_EQ(window->GetFrame().Height(), 232);
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0xa42ab))) << "the script button";
        EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(0x146c09)));
        ASSERT_TRUE(Choose(dialog, 0xe548f, "Frame-based"));
        EXPECT_EQ(window->GetFrame().Height(), 658);
        Cancel(dialog);
    });
    // The result is true after a Cancel as well, so it does not tell whether settings were
    // written.
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
}

TEST_F(TBUIVersionsSetUpDialogTest, RefusedSettingsKeepTheDialogOpenAndWriteNothing)
{
    const UIDRef document = VersionedDocument(true);
    Versions(document)->SetCommonLayerName(VersionsDialogText("Base"));
    // Taken after the name is set, so that only steps added by the dialog can make the later
    // comparison fail.
    const int32 before = Steps(document);
    InDialog(450, [&](IPMUnknown* panel, IDialog* dialog) {
        ASSERT_TRUE(Set(dialog, 0x8cc5d, ""));
        EXPECT_TRUE(OK(dialog)) << "the press is taken";
        EXPECT_TRUE(dialog->IsOpen()) << "the dialog stays open";
        EXPECT_EQ(Alerts(), std::vector<std::string>{"Base Version name cannot be empty"});
        HeadlessUser::Get().ClearRecord();
        // The name is made valid again and the page field changed, so that Cancel has a real
        // pending change to discard. Without it the page field check below would prove nothing.
        ASSERT_TRUE(Set(dialog, 0x8cc5d, "Base"));
        ASSERT_TRUE(Choose(dialog, 0x8cc9e, "SKU"));
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        Cancel(dialog);
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
    // The one count covers both the refused OK and the Cancel.
    EXPECT_EQ(Steps(document), before) << "cancel writes nothing";
    EXPECT_EQ(Versions(document)->GetPageField().GetUTF8String(), "Page");
    EXPECT_EQ(Versions(document)->GetCommonLayerName().GetUTF8String(), "Base");
}

TEST_F(TBUIVersionsSetUpDialogTest, OKWritesEverythingAsOneUndoStep)
{
    const UIDRef document = VersionedDocument(false);
    WithGroups(document);
    const int32 before = Steps(document);
    InDialog(450, [&](IPMUnknown* panel, IDialog* dialog) {
        ASSERT_TRUE(Choose(dialog, 0x8cc9e, "SKU"));
        ASSERT_TRUE(Choose(dialog, 0x8cca0, "Name"));
        ASSERT_TRUE(Set(dialog, 0xa42a4, "IT,ES"));
        // The delete button works on the selected row and is enabled only while exactly one is
        // selected, so the click on the row has to come first.
        ClickGroupRow(panel, 0);
        ASSERT_TRUE(Click(dialog, 0xa4260)) << "delete the first group";
        InterfacePtr<IStringData> script(panel, IID_ISTRINGDATA);
        // The script goes directly into the panel's string data, from which OK takes it, so the
        // test needs no script editor.
        script->Set(VersionsDialogText("print(1)"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
    InterfacePtr<ITBVersionData> versions(Versions(document));
    // Page field, asset field, ignored versions, script and groups all changed, yet the history
    // grows by one. Writing them as separate steps would fail here.
    EXPECT_EQ(Steps(document), before + 1);
    EXPECT_EQ(versions->GetPageField().GetUTF8String(), "SKU");
    EXPECT_EQ(versions->GetAssetField().GetUTF8String(), "Name");
    EXPECT_EQ(VersionsDialogJoined(versions->GetIgnoredVersions()), "IT|ES");
    EXPECT_EQ(versions->GetCustomScript().GetUTF8String(), "print(1)");
    ASSERT_EQ(versions->GetVersionGroups().size(), 1u);
    EXPECT_EQ(versions->GetVersionGroups()[0]->fVersion.GetUTF8String(), "FR");
    // One undo must bring back all five settings together, including the deleted group. The same
    // interface pointer is read before and after it.
    Undo(document);
    EXPECT_EQ(versions->GetPageField().GetUTF8String(), "Page");
    EXPECT_EQ(versions->GetAssetField().GetUTF8String(), "");
    EXPECT_EQ(VersionsDialogJoined(versions->GetIgnoredVersions()), "");
    EXPECT_EQ(versions->GetCustomScript().GetUTF8String(), "");
    EXPECT_EQ(versions->GetVersionGroups().size(), 2u);
}

TEST_F(TBUIVersionsSetUpDialogTest, CommonFieldsSplitAtEveryCommaButTheLast)
{
    const UIDRef document = VersionedDocument(true);
    InDialog(450, [&](IPMUnknown*, IDialog* dialog) {
        // The method comes first because it changes the layout; the base name then goes into
        // 0x8cc5e, not the 0x8cc5d used by the frame-based tests.
        ASSERT_TRUE(Choose(dialog, 0xe548f, "Field-based"));
        ASSERT_TRUE(Choose(dialog, 0x146c95, "Version"));
        ASSERT_TRUE(Set(dialog, 0x8cc5e, "Base"));
        // Covers three cases at once: the doubled comma keeps an empty entry, the blank before b
        // is not trimmed, and the final comma adds no entry. The result is the three names "a", ""
        // and " b".
        ASSERT_TRUE(Set(dialog, 0x146c96, "a,, b,"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
    EXPECT_EQ(VersionsDialogJoined(Versions(document)->GetCommonFieldNames()), "a|| b");
    EXPECT_FALSE(Versions(document)->IsFrameBased());
}

TEST_F(TBUIVersionsSetUpDialogTest, GroupButtonsFollowTheSelection)
{
    const UIDRef document = VersionedDocument(true);
    WithGroups(document);
    InDialog(450, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE Name=Lampe>FR");
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0xa425e)));
        ClickGroupRow(panel, 1);
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE Name=Lampe>FR*");
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xa425e)));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xa4260)));
        // Shift adds row 0 to the selected row 1. Both buttons then go off, since they need
        // exactly one selected row.
        ClickGroupRow(panel, 0, ModifierKeys::kShift);
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE* Name=Lampe>FR*");
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0xa425e))) << "two selected";
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0xa4260)));
        ClickGroupRow(panel, 0);
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE* Name=Lampe>FR") << "a plain click: that row alone";
        // Row 0 was the last plain click, so the range runs from there to row 1.
        ClickGroupRow(panel, 1, ModifierKeys::kOptionAlt);
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE* Name=Lampe>FR*") << "Option: the range";
        // Row 5 gives y 130, beneath the two rows, whose clicks land at 30 and 50.
        ClickGroupRow(panel, 5);
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE Name=Lampe>FR") << "below the rows: nothing selected";
        Cancel(dialog);
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
    EXPECT_EQ(Versions(document)->GetVersionGroups().size(), 2u);
}

TEST_F(TBUIVersionsSetUpDialogTest, ExportWritesTheWidgetsAndImportRestoresThem)
{
    const UIDRef document = VersionedDocument(true);
    WithGroups(document);
    Versions(document)->SetCommonLayerName(VersionsDialogText("Base"));
    const std::filesystem::path file = fSandbox / "prefs.xml";
    const std::filesystem::path broken = fSandbox / "broken.xml";
    // The temporary stream is closed at the end of the statement, so the unfinished XML is on disk
    // before the dialog reads it.
    std::ofstream(broken) << "<versions><oops>";
    // The answers are used up in the order of the clicks below: export, import, import of the
    // broken file, export to the missing folder. Another click that opens a chooser needs its
    // answer queued at the matching place.
    HeadlessUser::Get().QueueChooserAnswer(VersionsDialogText(file.string()));
    HeadlessUser::Get().QueueChooserAnswer(VersionsDialogText(file.string()));
    HeadlessUser::Get().QueueChooserAnswer(VersionsDialogText(broken.string()));
    HeadlessUser::Get().QueueChooserAnswer(VersionsDialogText((fSandbox / "missing" / "p.xml").string()));
    InDialog(450, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        ASSERT_TRUE(Click(dialog, 0xa4204));
        const std::string xml = SetUpFileText(file);
        EXPECT_NE(xml.find("versionentireslot = \"false\""), std::string::npos) << xml;
        EXPECT_NE(xml.find("TB-1"), std::string::npos) << xml;
        // The exit status is 0 only for well-formed XML, so xmllint must be installed where the
        // tests run; its error output is discarded.
        EXPECT_EQ(std::system(("xmllint --noout " + file.string() + " 2>/dev/null").c_str()), 0);
        // Page field, layer name and groups are all moved away from the exported state, so that
        // the import has something to restore in each.
        ASSERT_TRUE(Choose(dialog, 0x8cc9e, "SKU"));
        ASSERT_TRUE(Set(dialog, 0x8cc5d, "Other"));
        ClickGroupRow(panel, 0);
        ASSERT_TRUE(Click(dialog, 0xa4260));
        EXPECT_EQ(GroupRows(panel), "Name=Lampe>FR");
        ASSERT_TRUE(Click(dialog, 0xa4205));
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0x8cc9e)).GetUTF8String(), "Page");
        EXPECT_EQ(utils->GetText(WidgetID(0x8cc5d)).GetUTF8String(), "Base");
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE Name=Lampe>FR");
        EXPECT_TRUE(Alerts().empty());
        ASSERT_TRUE(Click(dialog, 0xa4205)) << "a broken file";
        ASSERT_EQ(Alerts().size(), 1u);
        EXPECT_NE(Alerts()[0].find("Invalid file format"), std::string::npos) << Alerts()[0];
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE Name=Lampe>FR") << "widgets kept";
        // Drops the alert of the broken file, so the count of one below belongs to the failed
        // export alone.
        HeadlessUser::Get().ClearRecord();
        ASSERT_TRUE(Click(dialog, 0xa4204)) << "into a folder that is not there";
        EXPECT_EQ(Alerts().size(), 1u);
        Cancel(dialog);
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
    EXPECT_EQ(Versions(document)->GetCommonLayerName().GetUTF8String(), "Base");
}

TEST_F(TBUIVersionsSetUpDialogTest, ImportDropsAGroupWithAnEmptyPart)
{
    const UIDRef document = VersionedDocument(true);
    const std::filesystem::path file = fSandbox / "prefs.xml";
    K2Vector<PMString> settings(17, VersionsDialogText(""));
    settings[4] = VersionsDialogText("0");
    // Each part ends with the separator: field, value, version. In the second entry two separators
    // follow each other after SKU, so its value is empty and the import must skip it while keeping
    // its neighbours in order.
    K2Vector<PMString> groups{VersionsDialogText("SKU[<@fNULLf@>]TB-1[<@fNULLf@>]DE[<@fNULLf@>]"),
                              VersionsDialogText("SKU[<@fNULLf@>][<@fNULLf@>]FR[<@fNULLf@>]"),
                              VersionsDialogText("Name[<@fNULLf@>]Kissen[<@fNULLf@>]FR[<@fNULLf@>]")};
    K2Vector<PMString> fields{VersionsDialogText("Page"), VersionsDialogText("Position")};
    // The file is written through the document's own Export, so the test can put in a group with
    // an empty part and still have the format the import reads.
    ASSERT_TRUE(Versions(document)->Export(IDFile(file), settings, groups, fields));
    HeadlessUser::Get().QueueChooserAnswer(VersionsDialogText(file.string()));
    InDialog(450, [&](IPMUnknown* panel, IDialog* dialog) {
        ASSERT_TRUE(Click(dialog, 0xa4205));
        EXPECT_EQ(GroupRows(panel), "SKU=TB-1>DE Name=Kissen>FR");
        Cancel(dialog);
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
    // The document started without groups, so the two imported rows lived only in the dialog's
    // table.
    EXPECT_TRUE(Versions(document)->GetVersionGroups().empty()) << "cancel: the document's groups as they were";
}
