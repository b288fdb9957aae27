// The versions' script and group dialogs through the dialog service, and the set-up dialog
// adding, editing and keeping groups through the group dialog.

#include "VersionsDialogTestBase.h"

#include "TBUIVersionGroupRow.h"
#include "ui/ScriptedPointerUser.h"

namespace {

// Runs the script and group dialogs by queued steps and checks that edits come back on OK and are
// dropped on Cancel. Each script is queued under its dialog's number before the call or click that
// opens that dialog. The last test nests them: the set-up dialog's own steps queue scripts for the
// group dialog it opens, and the groups are checked first in the table, then in the document. OK
// and Cancel steps need no widget or text, hence the defaults.
DialogStep EditStep(DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    return {.fKind = kind, .fWidget = WidgetID(widget), .fText = VersionsDialogText(text)};
}

}  // namespace

using TBUIVersionsEditDialogsTest = VersionsDialogTestBase;

TEST_F(TBUIVersionsEditDialogsTest, TheScriptComesBackOnlyWhenChanged)
{
    using K = DialogStep::Kind;
    PMString script = VersionsDialogText("");
    HeadlessUser::Get().QueueDialogScript(522, {EditStep(K::kType, 0xa429c, "a"), EditStep(K::kKey, 0xa429c, "Return"),
                                                EditStep(K::kType, 0xa429c, "b"), EditStep(K::kOK)});
    EXPECT_TRUE(Dialogs()->EditVersionsText(script));
    // "a", the line break and "b" make three bytes; which break character is used stays open, as
    // only the first and last are compared.
    EXPECT_EQ(script.GetUTF8String().size(), 3u) << "two lines";
    EXPECT_EQ(script.GetUTF8String().front(), 'a');
    EXPECT_EQ(script.GetUTF8String().back(), 'b');

    // The call edits its argument in place, so a copy is needed to show that neither an unchanged
    // OK nor a cancel alters it.
    const PMString before = script;
    HeadlessUser::Get().QueueDialogScript(522, {EditStep(K::kOK)});
    EXPECT_FALSE(Dialogs()->EditVersionsText(script)) << "unchanged";
    HeadlessUser::Get().QueueDialogScript(522, {EditStep(K::kType, 0xa429c, "zz"), EditStep(K::kCancel)});
    EXPECT_FALSE(Dialogs()->EditVersionsText(script)) << "cancelled";
    EXPECT_EQ(script, before);
}

TEST_F(TBUIVersionsEditDialogsTest, TheGroupDialogOffersTheSortedFieldsAndAnswersOnOKOnly)
{
    using K = DialogStep::Kind;
    VersionedDocument();
    // The order is field, value, version. "Unknown" is not among the fields offered, so the
    // chooser falls back to "Name", and OK writes that back: the list becomes Name|v|DE.
    K2Vector<PMString> texts{VersionsDialogText("Unknown"), VersionsDialogText("v"), VersionsDialogText("DE")};
    InDialog(532, [](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        EXPECT_EQ(Entries(utils, 0xa4219), "Name|Page|Position|SKU|Version");
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0xa4219)).GetUTF8String(), "Name") << "not a field: the first";
        EXPECT_EQ(utils->GetText(WidgetID(0xa421b)).GetUTF8String(), "DE");
        OK(dialog);
    });
    EXPECT_TRUE(Dialogs()->EditStringList(texts));
    EXPECT_EQ(VersionsDialogJoined(texts), "Name|v|DE");
    HeadlessUser::Get().QueueDialogScript(532, {EditStep(K::kSet, 0xa421a, "w"), EditStep(K::kCancel)});
    EXPECT_FALSE(Dialogs()->EditStringList(texts));
    EXPECT_EQ(VersionsDialogJoined(texts), "Name|v|DE");
}

TEST_F(TBUIVersionsEditDialogsTest, TheSetUpDialogAddsAndEditsGroupsThroughTheGroupDialog)
{
    using K = DialogStep::Kind;
    const UIDRef document = VersionedDocument();
    Versions(document)->SetCommonLayerName(VersionsDialogText("Base"));
    InDialog(450, [&](IPMUnknown* panel, IDialog* dialog) {
        // The click below opens the group dialog, so its answers must be waiting before the button
        // is pressed.
        HeadlessUser::Get().QueueDialogScript(532, {EditStep(K::kChoose, 0xa4219, "SKU"),
                                                    EditStep(K::kSet, 0xa421a, "TB-100"),
                                                    EditStep(K::kSet, 0xa421b, "DE"), EditStep(K::kOK)});
        ASSERT_TRUE(Click(dialog, 0xa425f));
        HeadlessUser::Get().QueueDialogScript(532, {EditStep(K::kSet, 0xa421a, "TB-200"), EditStep(K::kCancel)});
        ASSERT_TRUE(Click(dialog, 0xa425f)) << "a new group cancelled adds nothing";
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        IControlView* table = widgets->FindWidget(WidgetID(0xa4216), 9999);
        PointerStep twice;
        twice.fKind = PointerStep::Kind::kDoubleClick;
        // The point has to fall on the table's single row, as the double click opens the group
        // under it.
        twice.fWhere = PMPoint(30, 30);
        HeadlessUser::Get().QueueDialogScript(532, {EditStep(K::kSet, 0xa421b, "FR"), EditStep(K::kOK)});
        ScriptedPointerUser::Run(table, {twice});
        // The edit button works on the row left selected by the double click. "IT" is typed but
        // cancelled, so the version stays "FR".
        HeadlessUser::Get().QueueDialogScript(532, {EditStep(K::kSet, 0xa421b, "IT"), EditStep(K::kCancel)});
        ASSERT_TRUE(Click(dialog, 0xa425e)) << "edit, cancelled: kept";
        InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
        // One row shows that the cancelled group was not added and that editing changed the row in
        // place; it also guards GetRow(0).
        ASSERT_EQ(model->GetNumberOfRows(), 1);
        // The cast gives null for a row of another type, which the next line catches before the
        // row is used.
        auto* row = dynamic_cast<TBUIVersionGroupRow*>(model->GetRow(0));
        ASSERT_TRUE(row);
        EXPECT_EQ(PMString(row->GetValue()).GetUTF8String(), "TB-100");
        EXPECT_EQ(PMString(row->GetVersionName()).GetUTF8String(), "FR");
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
    // After OK the group is in the document's version data too, named after the chosen field.
    ASSERT_EQ(Versions(document)->GetVersionGroups().size(), 1u);
    EXPECT_EQ(Versions(document)->GetVersionGroups()[0]->fName.GetUTF8String(), "SKU");
}
