// The plug-in's edit boxes telling their observers that a search is due: the quick search
// box after each key that changes its text, another box only for the keys that end or move
// through a search unless live search is switched on.

#include "ITBPreferenceManager.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ScriptedDialogUser.h"

namespace {

// SetUp opens the dialog by this ID and kBoxesRsrc, so BoxesResources has to register the view
// under the same pair.
constexpr PluginID kBoxesPluginID{0x79f00};
constexpr RsrcID kBoxesRsrc{707};
// The two boxes are of the same widget class and differ in ID and frame, so the quick search box
// is told apart by this ID.
constexpr WidgetID kQuickSearch{0xe54b2};
constexpr WidgetID kOtherBox{0x79f02};

const PlugInResources& BoxesResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kBoxesPluginID;
        r.fName = "edit boxes test";
        ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x79f00), .fFrame = {0, 0, 300, 80}, .fText = "Boxes"};
        dialog.fChildren = {{.fClass = kTBUIEditBoxWidgetBoss, .fID = kQuickSearch, .fFrame = {0, 0, 200, 20}},
                            {.fClass = kTBUIEditBoxWidgetBoss, .fID = kOtherBox, .fFrame = {0, 30, 200, 50}}};
        r.fViews = {{kBoxesRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

// Counts what a box tells on the search protocol while it lives.
class SearchNotices : public IObserver {
public:
    // Holds the box's subject for as long as it listens, and attaches for the one protocol, so
    // other changes in the box are not counted.
    explicit SearchNotices(IControlView* box) : fSubject(box, IID_ISUBJECT)
    {
        fSubject->AttachObserver(this, IID_ITBUIEDITBOXCHANGE);
    }
    // The subject would otherwise go on notifying an object that has left the stack.
    ~SearchNotices() override { fSubject->DetachObserver(this, IID_ITBUIEDITBOXCHANGE); }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    // Reference counts are ignored: the object belongs to the test's scope, and a Release must not
    // delete it.
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    void LazyUpdate(ISubject*, PMIID, MessageID) override {}
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }
    // One for each notice, whatever its message.
    void Update(MessageID, ISubject*, PMIID, void*) override { ++fCount; }

    int fCount = 0;

private:
    InterfacePtr<ISubject> fSubject;
};

class TBUIEditBoxEventHandlerTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static ResourcesOnlyPlugIn<&BoxesResources> plugIn;
        return {&plugIn};
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fDialog = OpenModelessDialog(kBoxesPluginID, kBoxesRsrc);
        ASSERT_TRUE(fDialog);
    }
    void TearDown() override
    {
        if (fDialog) fDialog->Close();
        UIHostTest::TearDown();
    }
    IControlView* Box(const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        return panel->FindWidget(id);
    }
    void Steps(std::initializer_list<DialogStep> steps)
    {
        for (const DialogStep& step : steps) ScriptedDialogUser::PerformStep(fDialog, step);
    }
    static void SetLive(const char* value)
    {
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        // Stored as text, and there is no way back to "not stored" here: a later call only
        // overwrites the value.
        settings->SetKeyValue(PMString("LiveQuickSearch"), PMString(value), PMString("Tabrova"), kFalse);
    }

    IDialog* fDialog = nullptr;
};

TEST_F(TBUIEditBoxEventHandlerTest, TheQuickSearchBoxSearchesLiveUnlessTheSettingTurnsItOff)
{
    struct Case {
        const char* fSetting;  // nullptr: not stored
        bool fLive;
    };
    // The unset case has to come first, before any value is stored. A missing setting leaves live
    // search on, while "1" turns it off just as "no" and "false" do.
    for (const Case& c : {Case{nullptr, true}, Case{"YES", true}, Case{"true", true}, Case{"no", false},
                          Case{"1", false}, Case{"false", false}}) {
        if (c.fSetting) SetLive(c.fSetting);
        // Emptied before the observer is attached, so that clearing the last case's text is not
        // counted.
        Steps({StepOf(DialogStep::Kind::kSet, kQuickSearch, PMString())});
        SearchNotices notices(Box(kQuickSearch));
        // Live, the three characters give 3 notices and Left, which changes no text, gives none.
        // Switched off, all four keys give 0.
        Steps({StepOf(DialogStep::Kind::kType, kQuickSearch, PMString("abc")),
               StepOf(DialogStep::Kind::kKey, kQuickSearch, PMString("Left"))});
        EXPECT_EQ(notices.fCount, c.fLive ? 3 : 0) << (c.fSetting ? c.fSetting : "unset") << ": one a changed text";
        // Return adds nothing to the 3 of a live search; with live search off it is the key that
        // starts the search, and the only notice.
        Steps({StepOf(DialogStep::Kind::kKey, kQuickSearch, PMString("Return"))});
        EXPECT_EQ(notices.fCount, c.fLive ? 3 : 1) << (c.fSetting ? c.fSetting : "unset") << ": Return when off";
    }
}

TEST_F(TBUIEditBoxEventHandlerTest, AnotherBoxAlwaysSearchesLive)
{
    // The value that silences the quick search box in the test above.
    SetLive("false");
    SearchNotices notices(Box(kOtherBox));
    // End has to come before Backspace: after Home the caret is at the start, with nothing before
    // it to delete. Two characters and one deletion make 3.
    Steps({StepOf(DialogStep::Kind::kType, kOtherBox, PMString("ab")),
           StepOf(DialogStep::Kind::kKey, kOtherBox, PMString("Home")),
           StepOf(DialogStep::Kind::kKey, kOtherBox, PMString("End")),
           StepOf(DialogStep::Kind::kKey, kOtherBox, PMString("Backspace"))});
    EXPECT_EQ(notices.fCount, 3) << "two characters and the deletion; Home and End change nothing";
}

}  // namespace
