// The data source edit dialog as the combined data source dialog opens it: made by the dialog
// service from its resource, given its mode and named values, run by the scripted user, and
// read back by name.

#include "ITBUIDialog.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIExternalDataDialogData.h"
#include "TBUIExternalDataEditDialog.h"
#include "TBUIID.h"
#include "FileSource.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Sources = TBUIExternalDataDialogData::ExternalDataSourceList;

// One member as the combined data source dialog lists it (prefixes as stored).
TBUIExternalDataDialogData::ExternalDataSourceData Member(const char* name, const char* field, const char* key)
{
    return {PMString(name), PMString(field), PMString(key)};
}

DialogStep EditStep(DialogStep::Kind kind, const WidgetID& widget = WidgetID(0), const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    step.fText = PMString(text);
    return step;
}

}  // namespace

class TBUIDataSourceEditDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        for (const char* name : {"Catalogue", "Combined", "Prices.xml", "Products.csv", "Specs"})
            ASSERT_TRUE(MakeFileSource(fSandbox, name, "SKU,Name\n1,Lamp\n").GetDataBase());
        HeadlessUser::Get().ClearRecord();
    }

    // What the user sees and does while the dialog is open: `user` gets the dialog's widgets
    // and a way to act on them.
    struct Open {
        ITBUIUtils* fWidgets = nullptr;
        IDialog* fDialog = nullptr;
        bool Do(DialogStep::Kind kind, const WidgetID& widget = WidgetID(0), const char* text = "") const
        {
            return ScriptedDialogUser::PerformStep(fDialog, EditStep(kind, widget, text)) != kFalse;
        }
        std::string Text(const WidgetID& widget) const { return fWidgets->GetText(widget).GetUTF8String(); }
        std::vector<std::string> Offered() const
        {
            std::vector<std::string> names;
            for (int32 i = 0; i < fWidgets->GetListLength(kTBUIExternalDataSourceWidgetID); ++i)
                names.push_back(fWidgets->GetListString(kTBUIExternalDataSourceWidgetID, i).GetUTF8String());
            return names;
        }
    };

    // Opens the dialog the way its opener does; answers the dialog object, alive after the run.
    InterfacePtr<ITBUIDialog> Run(int32 mode, const std::function<void(ITBUIDialog*)>& give,
                                  const std::function<void(const Open&)>& user)
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(kTBUIExternalDataEditDialogRsrcID);
        EXPECT_TRUE(dialog);
        if (!dialog) return {};
        InterfacePtr<ITBUIDialog> values(dialog->GetDialogPanel(), IID_ITBUIDIALOG);
        EXPECT_TRUE(values);
        if (!values) return {};
        values->SetDialogMode(mode);
        give(values);
        HeadlessUser::Get().QueueDialogCallback(kTBUIExternalDataEditDialogRsrcID.Get(), [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> widgets(panel, IID_ITBUIUTILS);
            ASSERT_TRUE(widgets);
            user(Open{widgets, dialog});
        });
        dialog->Open();
        dialog->WaitForDialog();
        return values;
    }

    static void GiveMembers(ITBUIDialog* values, Sources members)
    {
        values->SetStringValue("dsName", PMString("Combined"));
        values->SetSharedValue("allDS", std::make_shared<Sources>(std::move(members)));
    }
};

TEST_F(TBUIDataSourceEditDialogTest, DefaultPrefixesAreTheNameBeforeItsLastDotTrimmed)
{
    struct Case {
        const char* name;
        const char* prefix;
    };
    for (const Case& c : std::vector<Case>{
             {"Prices.xml", "Prices"}, {"  Stock  ", "Stock"}, {".hidden", ""}, {"a.b.c", "a.b"}, {"Sup.", "Sup"}})
        EXPECT_EQ(TBUIExternalDataEditDialog::DefaultPrefix(PMString(c.name)).GetUTF8String(), c.prefix) << c.name;
}

TEST_F(TBUIDataSourceEditDialogTest, AddingOffersTheOtherSourcesProposesPrefixesAndKeepsTypedOnesFreeOfDots)
{
    auto values = Run(ITBUIDialog::kNewMode, [](ITBUIDialog* v) { GiveMembers(v, {Member("Products.csv", "P.", "P.")}); },
                      [](const Open& open) {
                          EXPECT_EQ(open.Offered(), (std::vector<std::string>{"Catalogue", "Prices.xml", "Specs"}))
                              << "neither the combined data source nor its member";
                          EXPECT_TRUE(open.fWidgets->IsWidgetEnabled(kTBUIExternalDataSourceWidgetID));
                          EXPECT_TRUE(open.fWidgets->IsChecked(kTBUIExternalDataAutoSyncWidgetID));
                          EXPECT_EQ(open.Text(kTBUIExternalDataKeyPrefixWidgetID), "Catalogue");
                          EXPECT_TRUE(open.Do(DialogStep::Kind::kChoose, kTBUIExternalDataSourceWidgetID, "Prices.xml"));
                          EXPECT_EQ(open.Text(kTBUIExternalDataKeyPrefixWidgetID), "Prices");
                          EXPECT_EQ(open.Text(kTBUIExternalDataFieldPrefixWidgetID), "Prices");

                          // A typed field prefix survives another choice; the untouched key prefix follows.
                          EXPECT_TRUE(open.Do(DialogStep::Kind::kSet, kTBUIExternalDataFieldPrefixWidgetID, "Sup"));
                          EXPECT_TRUE(open.Do(DialogStep::Kind::kChoose, kTBUIExternalDataSourceWidgetID, "Specs"));
                          EXPECT_EQ(open.Text(kTBUIExternalDataKeyPrefixWidgetID), "Specs");
                          EXPECT_EQ(open.Text(kTBUIExternalDataFieldPrefixWidgetID), "Sup");

                          EXPECT_TRUE(open.Do(DialogStep::Kind::kSet, kTBUIExternalDataKeyPrefixWidgetID, " a.b "));
                          EXPECT_EQ(open.Text(kTBUIExternalDataKeyPrefixWidgetID), "ab");
                          EXPECT_TRUE(open.Do(DialogStep::Kind::kUncheck, kTBUIExternalDataAutoSyncWidgetID));
                          EXPECT_TRUE(open.Do(DialogStep::Kind::kOK));
                      });
    ASSERT_TRUE(values);
    EXPECT_EQ(values->GetDialogResult(), 1);
    EXPECT_EQ(values->GetStringValue("dataSourceName").GetUTF8String(), "Specs");
    EXPECT_EQ(values->GetStringValue("keyPrefix").GetUTF8String(), "ab");
    EXPECT_EQ(values->GetStringValue("fieldPrefix").GetUTF8String(), "Sup");
    EXPECT_EQ(values->GetBoolValue("autoSync"), kFalse);
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(TBUIDataSourceEditDialogTest, PrefixesAnotherMemberUsesOrEmptyOnesAreRefusedFieldPrefixFirst)
{
    auto values = Run(
        ITBUIDialog::kNewMode,
        [](ITBUIDialog* v) { GiveMembers(v, {Member("Products.csv", "ABC.", "XYZ."), Member("Specs", "S.", "K.")}); },
        [](const Open& open) {
            EXPECT_EQ(open.Offered(), (std::vector<std::string>{"Catalogue", "Prices.xml"}));
            open.Do(DialogStep::Kind::kSet, kTBUIExternalDataFieldPrefixWidgetID, "abc");
            open.Do(DialogStep::Kind::kSet, kTBUIExternalDataKeyPrefixWidgetID, "xyz");
            open.Do(DialogStep::Kind::kOK);
            EXPECT_TRUE(open.fDialog->IsOpen());
            open.Do(DialogStep::Kind::kSet, kTBUIExternalDataFieldPrefixWidgetID, "Fresh");
            open.Do(DialogStep::Kind::kOK);
            EXPECT_TRUE(open.fDialog->IsOpen());
            // An emptied box is refused and shows the proposal again.
            open.Do(DialogStep::Kind::kSet, kTBUIExternalDataKeyPrefixWidgetID, "");
            open.Do(DialogStep::Kind::kOK);
            EXPECT_TRUE(open.fDialog->IsOpen());
            EXPECT_EQ(open.Text(kTBUIExternalDataKeyPrefixWidgetID), "Catalogue");
            open.Do(DialogStep::Kind::kSet, kTBUIExternalDataFieldPrefixWidgetID, "");
            open.Do(DialogStep::Kind::kOK);
            EXPECT_EQ(open.Text(kTBUIExternalDataFieldPrefixWidgetID), "Catalogue");
            // Field prefixes are compared with field prefixes only: another's key prefix is free.
            open.Do(DialogStep::Kind::kSet, kTBUIExternalDataFieldPrefixWidgetID, "k");
            open.Do(DialogStep::Kind::kOK);
        });
    ASSERT_TRUE(values);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Another data source already uses the prefix \"abc\".",
                                                      "Another data source already uses the prefix \"xyz\".",
                                                      "The key prefix cannot be empty.",
                                                      "The field prefix cannot be empty."}));
    EXPECT_EQ(values->GetDialogResult(), 1);
    EXPECT_EQ(values->GetStringValue("fieldPrefix").GetUTF8String(), "k");
    EXPECT_EQ(values->GetStringValue("keyPrefix").GetUTF8String(), "Catalogue");
}

TEST_F(TBUIDataSourceEditDialogTest, EditingShowsTheOneMemberDisabledWithItsPrefixesWithoutDots)
{
    auto values = Run(
        ITBUIDialog::kEditMode,
        [](ITBUIDialog* v) {
            GiveMembers(v, {Member("Catalogue", "C.", "Cat."), Member("Specs", "S.", "Sp.")});
            v->SetStringValue("dataSourceName", PMString("Specs"));
            v->SetStringValue("fieldPrefix", PMString("S."));
            v->SetStringValue("keyPrefix", PMString("Sp."));
            v->SetBoolValue("autoSync", kFalse);
        },
        [](const Open& open) {
            EXPECT_EQ(open.Offered(), (std::vector<std::string>{"Specs"}));
            EXPECT_FALSE(open.fWidgets->IsWidgetEnabled(kTBUIExternalDataSourceWidgetID));
            EXPECT_EQ(open.Text(kTBUIExternalDataKeyPrefixWidgetID), "Sp");
            EXPECT_EQ(open.Text(kTBUIExternalDataFieldPrefixWidgetID), "S");
            EXPECT_FALSE(open.fWidgets->IsChecked(kTBUIExternalDataAutoSyncWidgetID));
            // The member's own prefixes are not its rivals; another member's are.
            open.Do(DialogStep::Kind::kSet, kTBUIExternalDataFieldPrefixWidgetID, "c");
            open.Do(DialogStep::Kind::kOK);
            EXPECT_TRUE(open.fDialog->IsOpen());
            open.Do(DialogStep::Kind::kSet, kTBUIExternalDataFieldPrefixWidgetID, "S");
            open.Do(DialogStep::Kind::kCheck, kTBUIExternalDataAutoSyncWidgetID);
            open.Do(DialogStep::Kind::kOK);
        });
    ASSERT_TRUE(values);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Another data source already uses the prefix \"c\"."}));
    EXPECT_EQ(values->GetDialogResult(), 1);
    EXPECT_EQ(values->GetStringValue("dataSourceName").GetUTF8String(), "Specs");
    EXPECT_EQ(values->GetStringValue("fieldPrefix").GetUTF8String(), "S");
    EXPECT_EQ(values->GetStringValue("keyPrefix").GetUTF8String(), "Sp");
    EXPECT_EQ(values->GetBoolValue("autoSync"), kTrue);
}

TEST_F(TBUIDataSourceEditDialogTest, WithNothingToOfferOKIsRefusedAndCancelAnswersNothing)
{
    bool cancelled = false;
    auto values = Run(ITBUIDialog::kNewMode,
                      [](ITBUIDialog* v) {
                          GiveMembers(v, {Member("Catalogue", "C.", "C."), Member("Prices.xml", "P.", "P."),
                                          Member("Products.csv", "O.", "O."), Member("Specs", "S.", "S.")});
                      },
                      [&](const Open& open) {
                          EXPECT_TRUE(open.Offered().empty());
                          EXPECT_EQ(open.Text(kTBUIExternalDataKeyPrefixWidgetID), "");
                          open.Do(DialogStep::Kind::kSet, kTBUIExternalDataKeyPrefixWidgetID, "K");
                          open.Do(DialogStep::Kind::kSet, kTBUIExternalDataFieldPrefixWidgetID, "F");
                          open.Do(DialogStep::Kind::kOK);
                          EXPECT_TRUE(open.fDialog->IsOpen()) << "no data source: nothing to add";
                          cancelled = open.Do(DialogStep::Kind::kCancel);
                      });
    ASSERT_TRUE(values);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Choose the data source to add."}));
    EXPECT_EQ(values->GetDialogResult(), 0);
    EXPECT_FALSE(values->HasValue("dataSourceName"));
}
