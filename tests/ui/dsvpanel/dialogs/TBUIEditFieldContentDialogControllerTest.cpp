// The edit field content dialog: the content it shows, OK off over key fields only, what OK
// and Cancel leave in its data, and the box emptied either way.

#include "ITBUIUtils.h"
#include "PanelDialogFixture.h"
#include "TestPlugIns.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "ui/ScriptedDialogUser.h"

namespace {

// Edit, which every test here goes through, seeds the string, bool and int data of the panel
// before the dialog opens. While it is open, the box and the OK button are read first, and only
// then does the test's act type and close. After RunDialog returns, the same data and the box are
// read again from the dialog the fixture keeps. The tests compare the two halves of the Outcome
// with what they seeded.
constexpr WidgetID kText{0xe54a3};

class TBUIEditFieldContentDialogControllerTest : public PanelDialogTest {
protected:
    // fShown and fOKEnabled are taken before act runs, the other members after the dialog has
    // closed. The -1 in fApplied is none of the values a test expects.
    struct Outcome {
        std::string fShown;
        bool fOKEnabled = false;
        WidgetID fClosedBy;
        int32 fApplied = -1;
        std::string fContent;
        std::string fBoxAfter;
    };
    // The dialog over `content`; `act` types and closes it (or leaves it to the host).
    Outcome Edit(const char* content, bool allKeys, const std::function<void(ITBUIUtils*, IDialog*)>& act)
    {
        Outcome outcome;
        EXPECT_TRUE(RunDialog(
            kTBUIEditFieldContentDialogResourceID,
            [&](IControlView* panel) {
                InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)
                    ->Set(PMString(content, PMString::kDontTranslateDuringCall));
                InterfacePtr<IBoolData>(panel, IID_IBOOLDATA)->Set(allKeys ? kTrue : kFalse);
                // 7 is neither 1, expected after OK, nor 0, expected after Cancel, so a dialog
                // that left the flag alone would fail both checks.
                InterfacePtr<IIntData>(panel, IID_IINTDATA)->Set(7);
            },
            [&](IControlView* panel, IDialog* dialog) {
                InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
                // Read before act, whose SetText would replace the proposed text.
                outcome.fShown = utils->GetText(kText).GetUTF8String();
                outcome.fOKEnabled = utils->IsWidgetEnabled(kOKButtonWidgetID);
                act(utils, dialog);
            }));
        IControlView* panel = fDialog->GetDialogPanel();
        outcome.fClosedBy = fDialog->GetClosedBy();
        outcome.fApplied = InterfacePtr<IIntData>(panel, IID_IINTDATA)->Get();
        outcome.fContent = InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Get().GetUTF8String();
        outcome.fBoxAfter = InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS)->GetText(kText).GetUTF8String();
        return outcome;
    }
};

TEST_F(TBUIEditFieldContentDialogControllerTest, OKStoresTheTextEvenUnchangedAndEmptiesTheBox)
{
    // The empty string means that the box is not touched, not that it is cleared: the first pass
    // confirms the text as shown, the second a new one.
    for (const char* typed : {"", "Walnut Desk Lamp"}) {
        const Outcome ok = Edit("Oak Desk Lamp\nsecond line", false, [&](ITBUIUtils* utils, IDialog* dialog) {
            if (*typed) utils->SetText(kText, PMString(typed, PMString::kDontTranslateDuringCall), kTrue);
            EXPECT_TRUE(dialog->ConfirmDialog());
        });
        EXPECT_EQ(ok.fShown, "Oak Desk Lamp\nsecond line");
        EXPECT_TRUE(ok.fOKEnabled);
        EXPECT_EQ(ok.fApplied, 1);
        // On the untouched pass both lines must come back, so the line break has to survive the
        // way through the box.
        EXPECT_EQ(ok.fContent, *typed ? typed : "Oak Desk Lamp\nsecond line");
        EXPECT_EQ(ok.fBoxAfter, "");
    }
    EXPECT_EQ(Edit("", false, [](ITBUIUtils*, IDialog* dialog) { dialog->ConfirmDialog(); }).fShown, "")
        << "fields that differ: nothing shown";
}

TEST_F(TBUIEditFieldContentDialogControllerTest, CancelKeepsTheContentAndTheFlagAndEmptiesTheBox)
{
    const Outcome cancelled = Edit("Chair", false, [](ITBUIUtils* utils, IDialog* dialog) {
        utils->SetText(kText, PMString("Stool", PMString::kDontTranslateDuringCall), kTrue);
        dialog->CancelDialog();
    });
    EXPECT_EQ(cancelled.fClosedBy, kCancelButtonWidgetID);
    EXPECT_EQ(cancelled.fApplied, 0);
    EXPECT_EQ(cancelled.fContent, "Chair");
    EXPECT_EQ(cancelled.fBoxAfter, "");
}

TEST_F(TBUIEditFieldContentDialogControllerTest, OverKeyFieldsOnlyOKIsOffAndCancelCloses)
{
    // Starts as true so that the check below fails if act never ran.
    bool okTaken = true;
    const Outcome keys = Edit("TB-100", true, [&](ITBUIUtils*, IDialog* dialog) {
        // The refused OK must leave the dialog open, or the Cancel step after it would have
        // nothing to close.
        okTaken = ScriptedDialogUser::PerformStep(dialog, StepOf(DialogStep::Kind::kOK));
        EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog, StepOf(DialogStep::Kind::kCancel)));
    });
    EXPECT_FALSE(okTaken);
    EXPECT_FALSE(keys.fOKEnabled);
    EXPECT_EQ(keys.fClosedBy, kCancelButtonWidgetID);
    EXPECT_EQ(keys.fApplied, 0);
    EXPECT_EQ(keys.fContent, "TB-100");
}

}  // namespace
