// Widget trees from resources, the widgets' data as subjects, and the dump.

#include "UITestFixture.h"

#include "objectmodel/IIntData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/ObjectModel.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialogController.h"
#include "ui/IDropDownListController.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/UIDumper.h"
#include "ui/WidgetBuilder.h"

#include <gtest/gtest.h>

namespace {

// Notes every change it hears as "protocol message".
class MessageLog : public CObserver {
public:
    // The log lives on a test's stack, so AddRef and Release do nothing and no reference count
    // ever deletes it. The test must therefore see that no subject still calls it after it has
    // gone.
    MessageLog() : CObserver(nullptr) {}
    void AddRef() const override {}
    void Release() const override {}
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void Update(MessageID message, ISubject*, PMIID protocol, void* changedBy) override
    {
        // The protocol goes first, the message second, the reverse of Update's parameter order.
        // The expected lists below read the same way: {0x60E, 0x76A} is protocol 0x60E with
        // message 0x76A.
        fHeard.push_back({protocol.Get(), message.Get()});
        // The untyped changedBy is read as a CounterChange only under the counter protocol; the
        // cast would be invalid for the others. The struct is copied so a test can read it after
        // Update returns, and a later counter change overwrites it.
        if (protocol == IID_ICOUNTERCONTROLDATA)
            fCounterChange = *static_cast<ICounterControlData::CounterChange*>(changedBy);
    }
    std::vector<std::pair<uint32, uint32>> fHeard;
    ICounterControlData::CounterChange fCounterChange{};
};

// Each call builds a separate tree with the resource's starting values, so a test can change its
// widgets without touching another's.
InterfacePtr<IControlView> BuildTestTree()
{
    return InterfacePtr<IControlView>(
        WidgetBuilder::BuildFromResource(RsrcSpec("", kUITestPluginID, kViewRsrcType, kTestDialogRsrc)));
}

// The result is a plain pointer that holds no reference: it is good only while the caller keeps
// root alive. The root must be a panel, because the queried interface is used unchecked.
IControlView* FindWidget(IControlView* root, WidgetID id)
{
    InterfacePtr<IPanelControlData> panel(root, IID_IPANELCONTROLDATA);
    return panel->FindWidget(id);
}

using WidgetTreeTest = UITest;
using WidgetDataTest = UITest;

TEST_F(WidgetTreeTest, AResourceBuildsWithItsIDsAndDumpsAlikeTwice)
{
    InterfacePtr<IControlView> root = BuildTestTree();
    ASSERT_TRUE(root);
    for (WidgetID id : {kNameLabelWidget, kNameEditWidget, kPasswordWidget, kCountWidget, kFlagWidget, kRadioAWidget,
                        kSizeDropDownWidget, kScrollWidget, kColourListWidget, kComboWidget, kSeparatorWidget,
                        kOKButtonWidgetID, kCancelButtonWidgetID})
        EXPECT_NE(FindWidget(root, id), nullptr) << std::hex << id.Get();

    const std::string dump = UIDumper::DumpWidget(root);
    // The second dump comes from a newly built tree, not from the first one again, so anything
    // that differs from build to build, such as an address, would fail here.
    EXPECT_EQ(dump, UIDumper::DumpWidget(BuildTestTree()));
    // Every kind shows its data; the password never shows.
    for (const char* line :
         {"dialog-panel 0x75100 (0,0,420,400) \"Test Dialog\"\n",
          "  edit-box 0x75102 (200,10,410,30) \"initial\" selection 7-7\n",
          "  password-box 0x75103 (200,40,410,60) \"******\" selection 6-6\n",
          "  number-box 0x75104 (200,70,300,90) \"5\" selection 1-1\n",
          "  check-box 0x75105 (10,40,190,60) \"Flag\" unchecked\n",
          "    radio-button 0x75107 (10,20,170,40) \"A\" checked\n",
          "    drop-down 0x75109 (180,20,360,40) entries [\"One\", \"Two\", -, \"Three\"] selected 0\n",
          "  scroll-bar 0x7510b (390,100,406,220) value 10 of 0..100\n",
          "  list 0x7510a (10,230,200,330) entries [\"Red\", \"Green\", \"Blue\"]\n",
          "  button 0x602 (320,360,400,380) \"OK\"\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin\n" << dump;
    // The dump may tell the password's length, as the six asterisks and the selection 6-6 above
    // do, but not its text.
    EXPECT_EQ(dump.find("secret"), std::string::npos);
}

TEST_F(WidgetTreeTest, FindWidgetReachesAGrandchildOnlyWithinItsDepth)
{
    InterfacePtr<IControlView> root = BuildTestTree();
    InterfacePtr<IPanelControlData> panel(root, IID_IPANELCONTROLDATA);
    IControlView* radio = panel->FindWidget(kRadioBWidget);
    ASSERT_NE(radio, nullptr);
    // The radio button sits in a group that sits in the dialog's panel. Depth 1 stops at the
    // group, and depth 2 takes in the group's own children.
    EXPECT_EQ(panel->FindWidget(kRadioBWidget, 1), nullptr);
    EXPECT_EQ(panel->FindWidget(kRadioBWidget, 2), radio);
}

TEST_F(WidgetTreeTest, TheParentQuerySkipsHoldersWithoutTheInterface)
{
    InterfacePtr<IControlView> root = BuildTestTree();
    IControlView* radio = FindWidget(root, kRadioAWidget);
    InterfacePtr<IWidgetParent> parent(radio, IID_IWIDGETPARENT);
    // The group holding the radio button has no controller; the dialog's panel has.
    InterfacePtr<IControlView> group(parent->GetParent(), IID_ICONTROLVIEW);
    EXPECT_EQ(group->GetWidgetID(), kChoicesGroupWidget);
    // The search climbs from the radio button past the group to the dialog's panel. Comparing the
    // result with the root's own controller below proves which holder answered.
    InterfacePtr<IDialogController> controller(
        static_cast<IDialogController*>(parent->QueryParentFor(IID_IDIALOGCONTROLLER)));
    InterfacePtr<IDialogController> rootController(root, IID_IDIALOGCONTROLLER);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller.get(), rootController.get());
    // This tree was built straight from the resource with no window around it, so the climb runs
    // out of parents and gives null.
    EXPECT_EQ(parent->QueryParentFor(IID_IWINDOW), nullptr);
}

TEST_F(WidgetTreeTest, AnUnknownResourceGivesNoDialogAndAnErrorNamingIt)
{
    EXPECT_EQ(MakeDialog(RsrcID(999)), nullptr);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    const std::string message = ErrorUtils::PMGetGlobalErrorString().GetUTF8String();
    EXPECT_NE(message.find("'VIEW' 999 of plug-in 0x75000"), std::string::npos) << message;
    // This is an ASSERT because the next line indexes the first record, which must exist.
    ASSERT_EQ(RecordOf({UserEventKind::kDialog}).size(), 1u);
    EXPECT_NE(RecordOf({UserEventKind::kDialog})[0].find("dialog refused 999"), std::string::npos);
}

TEST_F(WidgetTreeTest, AWidgetThatGoesWithObserversAttachedDropsThemAndNamesThem)
{
    // Declared outside the block so that it outlives the tree: the observer is still valid when
    // the widget it is attached to goes.
    MessageLog log;
    {
        InterfacePtr<IControlView> root = BuildTestTree();
        InterfacePtr<ISubject> flag(FindWidget(root, kFlagWidget), IID_ISUBJECT);
        flag->AttachObserver(&log, IID_ITRISTATECONTROLDATA);
        // Exactly one also shows that building the tree leaves no attachments of its own in the
        // count.
        EXPECT_EQ(UIDiagnostics::CountLiveAttachments(), 1);
    }
    EXPECT_EQ(UIDiagnostics::CountLiveAttachments(), 0);
    const auto left = UIDiagnostics::TakeLeftAttachments();
    ASSERT_EQ(left.size(), 1u);
    // 0x62b is the tri-state protocol the log was attached under.
    EXPECT_NE(left[0].find("for protocol 0x62b"), std::string::npos) << left[0];
}

TEST_F(WidgetDataTest, TextNotifiesOnceWhenAskedAndNeverOtherwise)
{
    InterfacePtr<IControlView> root = BuildTestTree();
    InterfacePtr<ITextControlData> text(FindWidget(root, kNameEditWidget), IID_ITEXTCONTROLDATA);
    InterfacePtr<ISubject> subject(text, IID_ISUBJECT);
    MessageLog log;
    subject->AttachObserver(&log, IID_ITEXTCONTROLDATA);
    text->SetString(PMString("quiet"), kTrue, kFalse);
    EXPECT_TRUE(log.fHeard.empty());
    // Only the last argument differs from the quiet call above, so it alone decides whether
    // observers are told.
    text->SetString(PMString("told"), kTrue, kTrue);
    EXPECT_EQ(log.fHeard, (std::vector<std::pair<uint32, uint32>>{{0x603, 0}}));
    EXPECT_EQ(text->GetString(), PMString("told"));
    // The log is declared after the root and so is destroyed first. Detaching here keeps the
    // subject from holding a pointer to a dead observer.
    subject->DetachObserver(&log, IID_ITEXTCONTROLDATA);
}

TEST_F(WidgetDataTest, CheckingTellsTheTrueStateAndAScrollBarHoldsItsMaximum)
{
    InterfacePtr<IControlView> root = BuildTestTree();
    MessageLog log;
    InterfacePtr<ITriStateControlData> flag(FindWidget(root, kFlagWidget), IID_ITRISTATECONTROLDATA);
    InterfacePtr<ISubject> flagSubject(flag, IID_ISUBJECT);
    flagSubject->AttachObserver(&log, IID_ITRISTATECONTROLDATA);
    flag->Select();
    flag->Select();  // no change: nothing told
    EXPECT_EQ(log.fHeard, (std::vector<std::pair<uint32, uint32>>{{0x62B, 0x768}}));

    // Drops the check box's notice so that the next comparison sees the scroll bar's alone; the
    // log stays attached to both.
    log.fHeard.clear();
    InterfacePtr<ICounterControlData> bar(FindWidget(root, kScrollWidget), IID_ICOUNTERCONTROLDATA);
    InterfacePtr<ISubject> barSubject(bar, IID_ISUBJECT);
    barSubject->AttachObserver(&log, IID_ICOUNTERCONTROLDATA);
    // The bar runs from 0 to 100 and starts at 10. Setting 120 is held to 100 and tells one
    // change, 10 to 100; setting 100 afterwards changes nothing and tells nothing.
    bar->SetValue(120);
    bar->SetValue(100);
    EXPECT_EQ(bar->GetValue(), 100);
    EXPECT_EQ(log.fHeard, (std::vector<std::pair<uint32, uint32>>{{0x60E, 0x76A}}));
    EXPECT_EQ(log.fCounterChange.fOldValue, 10);
    EXPECT_EQ(log.fCounterChange.fNewValue, 100);
    flagSubject->DetachObserver(&log, IID_ITRISTATECONTROLDATA);
    barSubject->DetachObserver(&log, IID_ICOUNTERCONTROLDATA);
}

TEST_F(WidgetDataTest, ASeparatorOrAMissingEntryCannotBeChosen)
{
    InterfacePtr<IControlView> root = BuildTestTree();
    InterfacePtr<IDropDownListController> sizes(FindWidget(root, kSizeDropDownWidget), IID_IDROPDOWNLISTCONTROLLER);
    // The entries are One, Two, a separator and Three at indexes 0 to 3, so 2 is the separator and
    // 9 lies past the end. Both refusals leave the starting selection, 0, in place.
    EXPECT_FALSE(sizes->Select(2));
    EXPECT_FALSE(sizes->Select(9));
    EXPECT_EQ(sizes->GetSelected(), 0);
    EXPECT_TRUE(sizes->Select(3));
    InterfacePtr<IStringListControlData> entries(sizes, IID_ISTRINGLISTCONTROLDATA);
    // Three is the selected entry when it is removed. The selection becomes -1, none, rather than
    // moving to a neighbour.
    entries->RemoveString(3);
    EXPECT_EQ(sizes->GetSelected(), -1);
}

TEST_F(UITest, AButtonKnowsTheWidgetItServesFromItsResource)
{
    IDialog* dialog = MakeDialog(kBookPanelDialogRsrc, IDialog::kModeless);
    ASSERT_NE(dialog, nullptr);
    InterfacePtr<IIntData> serves(FindIn(dialog, kBookMenuButtonWidget), IID_ITARGETWIDGETDATA);
    ASSERT_TRUE(serves);
    // The served widget's ID is stored as a plain integer, hence the cast before it is compared as
    // a WidgetID.
    EXPECT_EQ(WidgetID(static_cast<uint32>(serves->Get())), kBookListWidget);
    EXPECT_EQ(UIDumper::DumpWidget(FindIn(dialog, kBookMenuButtonWidget)),
              "button 0x75802 (10,210,90,230) \"Menu\" serves 0x75801\n");
    // A button declared without one serves none.
    IDialog* other = MakeDialog(kTestDialogRsrc, IDialog::kModeless);
    InterfacePtr<IIntData> none(FindIn(other, kOKButtonWidgetID), IID_ITARGETWIDGETDATA);
    ASSERT_TRUE(none);
    // The interface is present even on a button that serves nothing, so code must test the value
    // for 0, not the pointer for null.
    EXPECT_EQ(none->Get(), 0);
}

}  // namespace
