// The plug-in's own dialog framework: named values by type, and a dialog of a test resource
// run through the framework's controller and observer (what reaches the dialog object, in
// which order, and the result it ends with).

#include "ITBUIDialog.h"
#include "TBUIDialog.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the dialog framework through a small plug-in registered for these tests, with one
// dialog class that records its callbacks and one bare class that counts its destructions. The
// factory list and the resources tie both classes to bosses, and the plug-in object hands the two
// to the host. Each callback appends a word to one shared list, which the tests compare with an
// expected sequence, so the list has to be empty when a scenario starts. Fields, refusal and the
// final result travel through the named values found on the dialog's panel.
InterfaceFactory*& FrameworkTestFactories()
{
    // A function-local static is initialised at its first use, so the head is null and ready
    // whichever static initialiser asks for it first.
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kFrameworkTestPluginID{0x79c00};
constexpr ClassID kFrameworkDialogBoss{0x79c10};
constexpr ClassID kFrameworkProbeBoss{0x79c11};
constexpr ImplementationID kFrameworkDialogImpl{0x79c20};
constexpr ImplementationID kFrameworkProbeImpl{0x79c21};
constexpr RsrcID kFrameworkDialogRsrc{600};
constexpr WidgetID kFrameworkNestedButton{0x79c05};

std::vector<std::string>& Steps()
{
    static std::vector<std::string> steps;
    return steps;
}

// A dialog that records what reaches it, refuses its fields while "refuse" is set and
// watches a button nested in a group panel.
class RecordingDialog : public TBUIDialog {
public:
    explicit RecordingDialog(IPMUnknown* boss) : TBUIDialog(boss) {}

    void InitializeDialogFields(IActiveContext*) override { Steps().push_back("init"); }
    WidgetID ValidateDialogFields(IActiveContext*) override
    {
        Steps().push_back("validate");
        // Naming a widget refuses the confirmation; the invalid ID lets it pass. With nothing
        // stored under "refuse" the value reads as false, so a fresh dialog accepts its fields.
        return GetBoolValue("refuse") ? kFrameworkNestedButton : kInvalidWidgetID;
    }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override { Steps().push_back("apply"); }
    void AutoAttach() override
    {
        // The outcome goes into the list instead of an assertion, so a failed attachment appears
        // as a wrong step in the test's comparison.
        Steps().push_back(AttachToWidget(kFrameworkNestedButton, IID_IBOOLEANCONTROLDATA) ? "attach" : "attach failed");
    }
    void AutoDetach() override
    {
        // Names the same widget and protocol as the attachment, so the two calls pair up.
        DetachFromWidget(kFrameworkNestedButton, IID_IBOOLEANCONTROLDATA);
        Steps().push_back("detach");
    }
    void Update(MessageID change, ISubject*, PMIID protocol, void*) override
    {
        // Both the protocol and the message must match, so other notifications leave no step and
        // cannot disturb the expected order.
        if (protocol == IID_IBOOLEANCONTROLDATA && change == kTrueStateMessage) Steps().push_back("update");
    }
};
TZ_DEFINE_IMPLEMENTATION_(FrameworkTestFactories, RecordingDialog, kFrameworkDialogImpl, nullptr)

// An object whose end the tests can see.
int gFrameworkProbesGone = 0;
class FrameworkProbe : public TBUIDialog {
public:
    explicit FrameworkProbe(IPMUnknown* boss) : TBUIDialog(boss) {}
    ~FrameworkProbe() override { ++gFrameworkProbesGone; }
};
TZ_DEFINE_IMPLEMENTATION_(FrameworkTestFactories, FrameworkProbe, kFrameworkProbeImpl, nullptr)

ViewWidget FrameworkDialogView()
{
    // The button sits two groups down (0x79c04, then 0x79c06), so attaching to it needs a search
    // through the nested levels, not just the dialog's direct children.
    ViewWidget nested{.fClass = kGroupPanelWidgetBoss, .fID = WidgetID(0x79c04), .fFrame = {10, 10, 200, 60}};
    nested.fChildren = {{.fClass = kGroupPanelWidgetBoss, .fID = WidgetID(0x79c06), .fFrame = {5, 5, 180, 45}}};
    nested.fChildren[0].fChildren = {
        {.fClass = kButtonWidgetBoss, .fID = kFrameworkNestedButton, .fFrame = {5, 5, 80, 25}, .fText = "Add"}};
    ViewWidget dialog{.fClass = kFrameworkDialogBoss, .fID = WidgetID(0x79c03), .fFrame = {0, 0, 300, 120}};
    // The initialiser list copies the nested panel, so its children have to be complete by now;
    // later changes to the local would not reach the dialog.
    dialog.fChildren = {nested,
                        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {200, 90, 280, 110},
                         .fText = "OK"},
                        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID,
                         .fFrame = {110, 90, 190, 110}, .fText = "Cancel"}};
    return dialog;
}

const PlugInResources& FrameworkResources()
{
    // Built once on first use and kept for the whole run, so the returned reference stays valid.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kFrameworkTestPluginID;
        r.fName = "dialog framework test";
        // The dialog boss extends the stock dialog boss with the framework's controller and
        // observer plus the recording class. The probe boss has no parent and a single interface,
        // so its values are tested without a dialog around them.
        r.fClasses = {{kFrameworkDialogBoss,
                       kDialogBoss,
                       {{IID_IDIALOGCONTROLLER, kTBUIDialogControllerImpl},
                        {IID_IOBSERVER, kTBUIDialogObserverImpl},
                        {IID_ITBUIDIALOG, kFrameworkDialogImpl}}},
                      {kFrameworkProbeBoss, kInvalidClass, {{IID_ITBUIDIALOG, kFrameworkProbeImpl}}}};
        r.fViews = {{kFrameworkDialogRsrc, "", FrameworkDialogView()}};
        return r;
    }();
    return resources;
}

class FrameworkTestPlugIn : public PlugIn {
public:
    FrameworkTestPlugIn() : PlugIn(&FrameworkResources, &FrameworkTestFactories) {}
};

}  // namespace

class TBUIDialogFrameworkTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static because the host receives a bare pointer, which must stay valid after this call
        // returns.
        static FrameworkTestPlugIn plugIn;
        return {&plugIn};
    }

    void SetUp() override
    {
        UIHostTest::SetUp();
        // The list outlives a single test, so steps of an earlier one would otherwise stand in
        // front of the expected ones.
        Steps().clear();
    }

    // A fresh object of the framework's base, alone on a boss (the caller releases it).
    static ITBUIDialog* NewValues()
    {
        return static_cast<ITBUIDialog*>(CreateObject(kFrameworkProbeBoss, IID_ITBUIDIALOG));
    }

    // The values are held by a counted reference so that a test can still read the result after
    // the dialog has ended.
    struct Opened {
        IDialog* fDialog = nullptr;
        InterfacePtr<ITBUIDialog> fValues;
    };
    static Opened Open()
    {
        Opened opened;
        opened.fDialog = OpenModelessDialog(kFrameworkTestPluginID, kFrameworkDialogRsrc);
        // Without a dialog the values stay empty, which is why callers assert both members before
        // use.
        if (opened.fDialog) opened.fValues = InterfacePtr<ITBUIDialog>(opened.fDialog->GetDialogPanel(), IID_ITBUIDIALOG);
        return opened;
    }
};

TEST_F(TBUIDialogFrameworkTest, ValuesComeBackByTheirTypeAndAbsentOrMistypedNamesReadEmpty)
{
    InterfacePtr<ITBUIDialog> values(NewValues());
    ASSERT_TRUE(values);
    values->SetStringValue("dataSourceName", PMString("Prices"));
    values->SetStringValue("dataSourceName", PMString("Specs"));
    values->SetBoolValue("autoSync", kTrue);
    values->SetInt32Value("count", -7);
    EXPECT_EQ(values->GetStringValue("dataSourceName"), PMString("Specs")) << "the second store wins";
    EXPECT_EQ(values->GetBoolValue("autoSync"), kTrue);
    EXPECT_EQ(values->GetInt32Value("count"), -7);

    EXPECT_EQ(values->GetStringValue("fieldPrefix"), PMString());
    EXPECT_EQ(values->GetBoolValue("never"), kFalse);
    EXPECT_EQ(values->GetInt32Value("never"), 0);
    EXPECT_EQ(values->QueryInterfaceValue("project"), nullptr);
    EXPECT_FALSE(values->GetValue("never"));
    EXPECT_FALSE(values->HasValue("never"));

    // Another type's read answers that type's empty value, never the bytes of the stored one.
    EXPECT_EQ(values->GetBoolValue("dataSourceName"), kFalse);
    EXPECT_EQ(values->GetInt32Value("dataSourceName"), 0);
    EXPECT_EQ(values->GetStringValue("count"), PMString());
    EXPECT_EQ(values->QueryInterfaceValue("count"), nullptr);
    // The name exists but holds an integer, so a read as a shared object gives an empty pointer.
    EXPECT_FALSE(values->GetSharedValue<std::vector<int>>("count"));

    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    values->SetSharedValue("hierarchy", shared);
    // The temporary pointer dies at the end of this statement, so it adds nothing to the use count
    // checked at the end.
    values->GetSharedValue<std::vector<int>>("hierarchy")->push_back(3);
    EXPECT_EQ(*shared, (std::vector<int>{1, 2, 3})) << "one object passed on, not a copy";
    EXPECT_FALSE(values->GetSharedValue<std::vector<double>>("hierarchy"));

    values->RemoveValue("count");
    EXPECT_FALSE(values->HasValue("count"));
    EXPECT_TRUE(values->HasValue("autoSync"));
    values->ClearValues();
    EXPECT_FALSE(values->HasValue("autoSync"));
    EXPECT_EQ(values->GetStringValue("dataSourceName"), PMString());
    EXPECT_EQ(shared.use_count(), 1) << "cleared values let go of what they held";
}

TEST_F(TBUIDialogFrameworkTest, AnInterfaceValueOutlivesTheOpenersReference)
{
    InterfacePtr<ITBUIDialog> values(NewValues());
    // The object holding the values is of the counted class too, but it lives until the test
    // returns, so a count of 1 below can come from the stored probe alone.
    gFrameworkProbesGone = 0;
    ITBUIDialog* probe = NewValues();
    values->SetInterfaceValue("project", probe);
    // Gives up the opener's reference; from here the stored value has to keep the probe alive for
    // the pointer comparison below.
    probe->Release();
    EXPECT_EQ(gFrameworkProbesGone, 0) << "the value keeps it";
    InterfacePtr<IPMUnknown> held(values->QueryInterfaceValue("project"));
    EXPECT_EQ(held.get(), static_cast<IPMUnknown*>(probe));
    // This reference must go before the value is replaced, or it would keep the probe alive and
    // the count would stay at 0.
    held.reset();
    values->SetInterfaceValue("project", nullptr);
    EXPECT_EQ(values->QueryInterfaceValue("project"), nullptr) << "nothing stored reads as nothing";
    EXPECT_EQ(gFrameworkProbesGone, 1) << "replaced: let go";
}

TEST_F(TBUIDialogFrameworkTest, OnlyAConfirmationThatPassesValidationEndsWithResultOne)
{
    Opened first = Open();
    ASSERT_TRUE(first.fDialog && first.fValues);
    // The fields are initialised before the observer attaches, so changes made while filling them
    // raise no update step.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"init", "attach"}));
    first.fValues->SetBoolValue("refuse", kTrue);
    EXPECT_FALSE(first.fDialog->ConfirmDialog());
    EXPECT_TRUE(first.fDialog->IsOpen()) << "refused: still open";
    EXPECT_EQ(first.fValues->GetDialogResult(), 0);

    // The nested button reaches the dialog through the observer it attached.
    InterfacePtr<IPanelControlData> panel(first.fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    InterfacePtr<ISubject> button(panel->FindWidget(kFrameworkNestedButton), IID_ISUBJECT);
    ASSERT_TRUE(button);
    // The change is sent by hand, without a click, to test the path from the subject to the
    // dialog's Update.
    button->Change(kTrueStateMessage, IID_IBOOLEANCONTROLDATA);

    first.fValues->SetBoolValue("refuse", kFalse);
    EXPECT_TRUE(first.fDialog->ConfirmDialog());
    EXPECT_EQ(first.fValues->GetDialogResult(), 1);
    // The first "validate" is the refused attempt and has no "apply" after it; the second passes,
    // so "apply" and then "detach" follow.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"init", "attach", "validate", "update", "validate", "apply",
                                                 "detach"}));

    Steps().clear();
    Opened second = Open();
    ASSERT_TRUE(second.fDialog && second.fValues);
    second.fDialog->CancelDialog();
    EXPECT_EQ(second.fValues->GetDialogResult(), 0) << "cancelled with valid fields";
    // Cancelling neither validates nor applies, but it still detaches.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"init", "attach", "detach"}));
}

TEST_F(TBUIDialogFrameworkTest, InitialisingTheFieldsAgainForgetsAnEarlierConfirmation)
{
    Opened opened = Open();
    ASSERT_TRUE(opened.fDialog && opened.fValues);
    // Stands in for a confirmation left over from an earlier use of the same dialog object.
    opened.fValues->SetDialogResult(1);
    opened.fValues->SetDialogMode(ITBUIDialog::kEditMode);
    InterfacePtr<IDialogController> controller(opened.fDialog->GetDialogPanel(), IID_IDIALOGCONTROLLER);
    // Called through the controller, since the reset belongs to the framework and not to the
    // recording class's own override, which just notes a step.
    controller->InitializeDialogFields(nullptr);
    EXPECT_EQ(opened.fValues->GetDialogResult(), 0);
    EXPECT_EQ(opened.fValues->GetDialogMode(), ITBUIDialog::kEditMode) << "the opener's mode stays";
    opened.fDialog->Close();
}
