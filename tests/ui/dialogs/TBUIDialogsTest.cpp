// The dialog service's shared routines and its text and list operations: what each hands
// its dialog, what it copies back and when, and the operations not offered yet.

#include "ITBUIDialogs.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "base/UID.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/RsrcSpec.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Opening a dialog through the service returns only after it has closed, so a test that needs the
// panel queues its work with OnDialog first and then makes the call. What the work leaves on the
// panel's data interfaces is what the service reads when it copies results back.
class TBUIDialogsTest : public UIHostTest {
protected:
    // A fatal assertion in a called function ends just that function. The wrapper turns a failed
    // base set-up into an early return here, before the user's record is touched.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // The start-up's own alerts are not the tests'.
        HeadlessUser::Get().ClearRecord();
    }

    ITBUIDialogs* Dialogs() const { return Utils<ITBUIDialogs>().get(); }

    // `work` on the panel of the next dialog of `resource` while it waits; OK after it.
    static void OnDialog(int32 resource, std::function<void(IPMUnknown*)> work)
    {
        HeadlessUser::Get().QueueDialogCallback(resource, std::move(work));
    }

    // Closed dialogs are released before counting, so the number stands for dialogs still open and
    // not for ones merely awaiting release.
    static int32 OpenDialogs()
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> manager(application, IID_IDIALOGMGR);
        manager->ReleaseClosedDialogs();
        return manager->CountDialogs();
    }

    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
};

TEST_F(TBUIDialogsTest, CreateDialogMakesADeclaredResourceAndNothingElse)
{
    IDialog* dialog = Dialogs()->CreateDialog(kTBUIVersionsMoveDialogRsrcID);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsModal());
    // The dialog was made but not run, so the test has to close it itself.
    dialog->Close();
    // An undeclared resource gives null, and the empty alert list shows that the user is told
    // nothing about it.
    EXPECT_EQ(Dialogs()->CreateDialog(RsrcID(4711)), nullptr);
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();
}

// The option editor copies both texts back when either changed, and only then.
TEST_F(TBUIDialogsTest, EditCleansingOptionCopiesBothWhenEitherChanged)
{
    // This pass reads the pair and leaves it alone. OK then follows, and the call still answers
    // false, because the result depends on the texts and not on the button.
    OnDialog(499, [](IPMUnknown* panel) {
        InterfacePtr<IStringListData> pair(panel, IID_ISTRINGLISTDATA);
        EXPECT_EQ(pair->Get(), (K2Vector<PMString>{PMString("a"), PMString("b")})) << "handed on its own widget";
    });
    // The order in the list is fixed: find is element 0 and change is element 1.
    PMString find("a"), change("b");
    EXPECT_FALSE(Dialogs()->EditCleansingOption(find, change)) << "OK without a change";

    OnDialog(499, [](IPMUnknown* panel) {
        // As the controller stores what the user typed on OK.
        InterfacePtr<IStringListData>(panel, IID_ISTRINGLISTDATA)->Set({PMString("a"), PMString("c")});
        InterfacePtr<IDialog> dialog(
            static_cast<IDialog*>(InterfacePtr<IWidgetParent>(panel, IID_IWIDGETPARENT)->QueryParentFor(IID_IDIALOG)));
        // The work closes the dialog itself with the OK button's ID. The list now holds a and c,
        // so one element of two differs: the call answers true, find stays a and change becomes c.
        dialog->Close(kOKButtonWidgetID);
    });
    EXPECT_TRUE(Dialogs()->EditCleansingOption(find, change));
    EXPECT_EQ(find, PMString("a"));
    EXPECT_EQ(change, PMString("c"));
    EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(TBUIDialogsTest, TheDefaultProviderSettingTakesOnlyTheValueBack)
{
    // The value is element 1. Replacing element 0 while 12 stays 12 counts as no change, so the
    // answer is false.
    OnDialog(480, [](IPMUnknown* panel) {
        InterfacePtr<IStringListData>(panel, IID_ISTRINGLISTDATA)->Set({PMString("Other"), PMString("12")});
    });
    PMString value("12");
    EXPECT_FALSE(Dialogs()->EditPreferenceValue(PMString("Timeout"), value, ITBUIDialogs::kNumber, PMString()))
        << "element 0 changed only";
    EXPECT_EQ(value, PMString("12"));
}

TEST_F(TBUIDialogsTest, TheVersionsMoveDialogIsHandedTheNamesJoined)
{
    // The separator stands between names and not after the last: three names give two separators,
    // one name gives none, and no names give an empty text.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"x", "y", "z"}, "x<65@40>y<65@40>z"}, {{"x"}, "x"}, {{}, ""}};
    for (const auto& [names, joined] : cases) {
        // The starting text differs from all the expected ones. With an empty start, a dialog that
        // did not open would pass the case without names.
        std::string handed = "not opened";
        K2Vector<PMString> handedTexts;
        // Capturing by reference works because the callback runs inside the ShowVersionsMoveDialog
        // call below, while these locals are alive.
        OnDialog(508, [&](IPMUnknown* panel) {
            handed = InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Get().GetUTF8String();
            handedTexts = InterfacePtr<IStringListData>(panel, IID_ISTRINGLISTDATA)->Get();
        });
        K2Vector<PMString> texts{PMString("t")};
        K2Vector<PMString> list;
        for (const char* name : names) list.push_back(PMString(name));
        EXPECT_TRUE(Dialogs()->ShowVersionsMoveDialog(texts, list));
        EXPECT_EQ(handed, joined);
        EXPECT_EQ(handedTexts, texts);
    }
}

// The versions choice gives its integer back in every case it ran, cancelled too; its list
// only when it answers as many texts as it was handed.
TEST_F(TBUIDialogsTest, ChooseVersionsReadsTheIntegerBackAndAListOfTheSameLength)
{
    UIDList items;
    // The work checks that the caller's integer arrived as -1, then stores a list of four texts
    // and the integer 3 before cancelling. Both are read back despite the cancel.
    OnDialog(507, [](IPMUnknown* panel) {
        EXPECT_EQ(InterfacePtr<IIntData>(panel, IID_IINTDATA)->Get(), -1);
        EXPECT_TRUE(InterfacePtr<IUIDListData>(panel, IID_IUIDLISTDATA)->Get());
        InterfacePtr<IStringListData>(panel, IID_ISTRINGLISTDATA)
            ->Set({PMString("Summer"), PMString("true"), PMString("Winter"), PMString("false")});
        InterfacePtr<IIntData>(panel, IID_IINTDATA)->Set(3);
        InterfacePtr<IDialog> dialog(
            static_cast<IDialog*>(InterfacePtr<IWidgetParent>(panel, IID_IWIDGETPARENT)->QueryParentFor(IID_IDIALOG)));
        dialog->CancelDialog();
    });
    K2Vector<PMString> names{PMString("Summer"), PMString("false"), PMString("Winter"), PMString("false")};
    int32 version = -1;
    EXPECT_TRUE(Dialogs()->ChooseVersions(names, items, version));
    EXPECT_EQ(version, 3);
    EXPECT_EQ(names[1], PMString("true"));

    // One text against the four handed in: the call still answers true, but names keeps its four
    // elements, with true at index 1 from the first pass.
    OnDialog(507, [](IPMUnknown* panel) {
        InterfacePtr<IStringListData>(panel, IID_ISTRINGLISTDATA)->Set({PMString("Summer")});
    });
    EXPECT_TRUE(Dialogs()->ChooseVersions(names, items, version));
    EXPECT_EQ(names.size(), 4u) << "a list of another length is not taken";
    EXPECT_EQ(names[1], PMString("true"));
}

}  // namespace
