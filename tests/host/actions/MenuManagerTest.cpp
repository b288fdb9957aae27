// Menus: items by path and position, states asked as a menu shows, dynamic items rebuilt,
// context menus chosen from by the headless user.

#include "ActionsTestPlugIn.h"

#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/HostTestFixture.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

namespace {

// Starts a host with the test plug-in for each test and adds five actions but no menu items, so a
// test's menus hold just what it puts in.
class MenuManagerTest : public HostTestFixture {
protected:
    MenuManagerTest() : HostTestFixture("menus") {}

    void SetUp() override
    {
        MakeSandbox();
        HeadlessUser::Get().Reset();
        // The record and the counter are statics of the plug-in. Left over from an earlier test, a
        // count of 2 would make the first rebuild show three items.
        PerformedActions().clear();
        RecentRebuilds() = 0;
        StartHost({ActionsTestPlugIn()}, false);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fActions = InterfacePtr<IActionManager>(application, IID_IACTIONMANAGER);
        fMenus = InterfacePtr<IMenuManager>(application, IID_IMENUMANAGER);
        // Without both managers SetUp ends here and the test body is not run, though TearDown
        // still is.
        ASSERT_TRUE(fActions && fMenus);
        // "kZebraKey" is a key of the plug-in's en_US string table and shows as "Zebra"; "Apple"
        // and "Locked" show as written. The name "-" makes the action a separator wherever it is
        // placed.
        const struct {
            ActionID fAction;
            const char* fName;
        } actions[] = {{kZebraAction, "kZebraKey"},
                       {kAppleAction, "Apple"},
                       {kLockedAction, "Locked"},
                       {kCheckedAction, "Checked"},
                       {kSeparatorAction, "-"}};
        for (const auto& a : actions)
            fActions->AddAction(a.fAction, PMString(a.fName), kTestCommandsComponentBoss, PMString("Test"),
                                kDefaultPlugInEnabling);
    }
    void TearDown() override
    {
        // Both managers belong to the running host, so the references are let go before it stops.
        fActions.reset();
        fMenus.reset();
        StopHost();
        // The error code is global: a test that ends on a refused action, as the enabling test
        // does, would otherwise hand its error to the next one.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        HeadlessUser::Get().Reset();
        RemoveSandbox();
    }

    // Holds showings, choices, refusals and dismissals; rebuilds are recorded under another kind
    // and do not appear here.
    static std::vector<std::string> MenuRecord()
    {
        std::vector<std::string> lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kMenu))
            lines.push_back(event.ToString());
        return lines;
    }

    InterfacePtr<IActionManager> fActions;
    InterfacePtr<IMenuManager> fMenus;
};

TEST_F(MenuManagerTest, ItemsShowInPositionOrderWithTheStatesTheirComponentsGive)
{
    // The items go in out of order, so the dump can be right only if it sorts by position.
    const PMString sub("Main:&Window:Sub");
    fMenus->AddMenuItem(kZebraAction, sub, 900);
    fMenus->AddMenuItem(kAppleAction, sub, 600);
    // A last path part of "-" is not a submenu: it puts a separator in Sub itself, here between
    // 600 and 900, and needs no action.
    fMenus->AddMenuItem(kInvalidActionID, PMString("Main:&Window:Sub:-"), 899);
    fMenus->AddMenuItem(kSeparatorAction, sub, 1100);
    fMenus->AddMenuItem(kCheckedAction, sub, 1000);
    fMenus->AddMenuItem(kLockedAction, sub, 950);
    // With no action and no "-", the call places the submenu itself: Sub gets position 50 within
    // Window, which is why the dump shows it after Apple at 10.
    fMenus->AddMenuItem(kInvalidActionID, sub, 50);
    fMenus->AddMenuItem(kAppleAction, PMString("Main:&Window"), 10);

    // The dump shows what the component answered and not only what was added: Locked is disabled,
    // and Checked has its new name and its mark. The separator action shows as a bare "-" without
    // its ID.
    EXPECT_EQ(fMenus->Dump(),
              "Main\n"
              "  0 Window\n"
              "    10 Apple action 0x77002\n"
              "    50 Sub\n"
              "      600 Apple action 0x77002\n"
              "      899 -\n"
              "      900 Zebra action 0x77001\n"
              "      950 Locked action 0x77003 disabled\n"
              "      1000 Checked (2) action 0x77004 checked\n"
              "      1100 -\n");

    // Apple was in Window and in Sub, and one call takes out both. The separator at 899 has no
    // action and so is missing from the list below, while the separator action is listed.
    fMenus->RemoveMenuItem(kAppleAction);
    EXPECT_EQ(fMenus->GetMenuActions(sub),
              (std::vector<ActionID>{kZebraAction, kLockedAction, kCheckedAction, kSeparatorAction}))
        << "an action's items go from every menu";
    // Window still holds Sub with four actions, yet its own list is empty: a submenu's actions do
    // not count for its parent.
    EXPECT_TRUE(fMenus->GetMenuActions(PMString("Main:Window")).empty()) << "\"&\" marks only the shortcut";

    // Without the second argument the menu is emptied but stays; with kTrue the menu goes too, and
    // its parent is left in place.
    fMenus->RemoveMenu(sub);
    EXPECT_TRUE(fMenus->HasMenu(sub));
    EXPECT_TRUE(fMenus->GetMenuActions(sub).empty());
    fMenus->RemoveMenu(sub, kTrue);
    EXPECT_FALSE(fMenus->HasMenu(sub));
    EXPECT_TRUE(fMenus->HasMenu(PMString("Main:&Window")));
}

TEST_F(MenuManagerTest, ADynamicItemIsRebuiltEachTimeItsMenuShows)
{
    fActions->AddAction(kRecentAction, PMString("Recent files"), kTestRecentComponentBoss, PMString("Test"),
                        kAlwaysEnabled);
    // The last ID counts as part of the range: 0x77100 to 0x77109, the ten that the rebuild may
    // add. The rebuild names no component, so the range is where its actions get one.
    fActions->AddDynamicActionRange(kFirstRecentAction, ActionID(kFirstRecentAction.Get() + 9),
                                    kTestRecentComponentBoss);
    const PMString recent("Main:&File:Open Recent");
    // kTrue marks the item as dynamic. Position 0 keeps it ahead of the rebuilt items, which start
    // at 10.
    fMenus->AddMenuItem(kRecentAction, recent, 0, kTrue);

    // Each call builds the menu and so raises the counter. An extra call, even one just to print
    // the texts, would shift every number checked after it.
    auto texts = [&] {
        std::vector<std::string> shown;
        for (const IMenuManager::BuiltItem& item : fMenus->BuildMenu(recent))
            shown.push_back(item.fText.GetUTF8String());
        return shown;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"Recent files", "Recent 1"}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Recent files", "Recent 1", "Recent 2"}));
    EXPECT_EQ(RecentRebuilds(), 2);
    // The second recent action, 0x77101, exists since the second build.
    EXPECT_EQ(fActions->GetActionComponent(ActionID(kFirstRecentAction.Get() + 1)), kTestRecentComponentBoss)
        << "an action of the range added at run time gets the range's component";

    // Only two items exist before this call. The choice is found because the menu is rebuilt
    // first: the counter goes from 2 to 3, and "Recent 3" comes in as 0x77102.
    EXPECT_EQ(fMenus->ChooseMenuItem(PMString("Main:&File:Open Recent:Recent 3")),
              ActionID(kFirstRecentAction.Get() + 2))
        << "choosing shows the menu: a third item";
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(MenuManagerTest, AnUnnamedDynamicItemOnlyAsksForTheRebuild)
{
    // The missing name is what matters here: in the test before, the same item was named and stood
    // first in its own menu.
    fActions->AddAction(kRecentAction, PMString(), kTestRecentComponentBoss, PMString("Test"), kAlwaysEnabled);
    const PMString recent("Main:&File:Open Recent");
    fMenus->AddMenuItem(kRecentAction, recent, 0, kTrue);
    std::vector<std::string> shown;
    for (const IMenuManager::BuiltItem& item : fMenus->BuildMenu(recent)) shown.push_back(item.fText.GetUTF8String());
    EXPECT_EQ(shown, (std::vector<std::string>{"Recent 1"})) << "what the rebuild put in, and nothing for the item";
    EXPECT_EQ(RecentRebuilds(), 1);
}

// Removing an action's items finds them wherever they were put: under a path spelt with or
// without "&", in a menu removed and made again, as a separator; items at one position keep
// the order they came in, and one added again goes after the others.
TEST_F(MenuManagerTest, AnActionsItemsGoFromEveryMenuTheyWerePutInAndEqualPositionsKeepTheirOrder)
{
    const PMString window("Main:&Window");
    fMenus->AddMenuItem(kAppleAction, window, 10);
    // Window is spelt without "&" here and with it above, but both mean one menu, so Sub lands
    // beside the Apple at 10.
    fMenus->AddMenuItem(kAppleAction, PMString("Main:Window:Sub"), 5);
    fMenus->AddMenuItem(kAppleAction, PMString("Context"), 5);
    fMenus->AddMenuItem(kZebraAction, PMString("Context"), 5);
    fMenus->AddMenuItem(kLockedAction, PMString("Context"), 5);
    // Apple is already in Context at 5. Adding it again moves it behind Zebra and Locked and
    // leaves no second one.
    fMenus->AddMenuItem(kAppleAction, PMString("Context"), 5);
    // A separator that carries an action: unlike one with kInvalidActionID it is listed by
    // GetMenuActions and can be removed by its action.
    fMenus->AddMenuItem(kCheckedAction, PMString("Context:-"), 7);
    EXPECT_EQ(fMenus->GetMenuActions(PMString("Context")),
              (std::vector<ActionID>{kZebraAction, kLockedAction, kAppleAction, kCheckedAction}));

    // Takes Window and Sub below it, and with them two of Apple's three places. Only the one in
    // Context is left until the menu is made again.
    fMenus->RemoveMenu(window, kTrue);
    fMenus->AddMenuItem(kZebraAction, PMString("Main:Window"), 20);
    fMenus->AddMenuItem(kAppleAction, PMString("Main:Window:Other"), 1);
    // The two places are Context and the new Other. A count of 3 or 4 would mean that places in
    // the removed menus were still remembered.
    ASSERT_EQ(fMenus->FindItemPlaces(kAppleAction).size(), 2u);

    fMenus->RemoveMenuItem(kAppleAction);
    fMenus->RemoveMenuItem(kCheckedAction);
    EXPECT_TRUE(fMenus->FindItemPlaces(kAppleAction).empty());
    EXPECT_EQ(fMenus->GetMenuActions(PMString("Context")), (std::vector<ActionID>{kZebraAction, kLockedAction}))
        << "the separator of an action goes with it";
    EXPECT_EQ(fMenus->GetMenuActions(window), std::vector<ActionID>{kZebraAction});
    // Added after a full removal and then removed once more, so the record of Apple's places has
    // to start afresh and still be complete.
    fMenus->AddMenuItem(kAppleAction, PMString("Context"), 1);
    EXPECT_EQ(fMenus->GetMenuActions(PMString("Context")),
              (std::vector<ActionID>{kAppleAction, kZebraAction, kLockedAction}));
    fMenus->RemoveMenuItem(kAppleAction);
    EXPECT_EQ(fMenus->GetMenuActions(PMString("Context")), (std::vector<ActionID>{kZebraAction, kLockedAction}));

    // Put in again after its menu was emptied or made again, an item moves and is not doubled.
    fMenus->RemoveMenu(PMString("Context"));
    // Zebra goes to 3, Locked to 4, then Zebra to 5, which leaves Locked before Zebra. Were the
    // emptied menu's old places still held, the second Zebra could be missed or doubled.
    fMenus->AddMenuItem(kZebraAction, PMString("Context"), 3);
    fMenus->AddMenuItem(kLockedAction, PMString("Context"), 4);
    fMenus->AddMenuItem(kZebraAction, PMString("Context"), 5);
    EXPECT_EQ(fMenus->GetMenuActions(PMString("Context")), (std::vector<ActionID>{kLockedAction, kZebraAction}));
    fMenus->RemoveMenu(PMString("Main:Window"), kTrue);
    // The two spellings name one menu, so the second call moves Zebra from 1 to 2 instead of
    // adding another.
    fMenus->AddMenuItem(kZebraAction, window, 1);
    fMenus->AddMenuItem(kZebraAction, PMString("Main:Window"), 2);
    EXPECT_EQ(fMenus->GetMenuActions(window), std::vector<ActionID>{kZebraAction});
    EXPECT_EQ(fMenus->FindItemPlaces(kZebraAction).size(), 2u) << "Context and Window";
}

TEST_F(MenuManagerTest, AContextMenuRunsTheChosenItemWithItsPointAndWidget)
{
    const PMString menu("TestContextMenu");
    fMenus->AddMenuItem(kAppleAction, menu, 100);
    fMenus->AddMenuItem(kLockedAction, menu, 200);
    fMenus->AddMenuItem(kZebraAction, PMString("TestContextMenu:More"), 10);
    // Any object would do as the widget, since only its identity is compared. The pointer holds it
    // to the end of the test, which keeps the plain pointer in the record valid.
    InterfacePtr<IPMUnknown> widget(CreateObject(kTestRecentComponentBoss, IID_IACTIONCOMPONENT));

    // Choices wait in a queue and each showing takes the next one. A path is relative to the menu
    // shown, so "More:Zebra" goes through its submenu More.
    HeadlessUser::Get().QueueMenuChoice(PMString("More:Zebra"));
    HeadlessUser::Get().QueueMenuChoice(PMString("Locked"));
    HeadlessUser::Get().QueueMenuChoice(PMString("Pear"));
    HeadlessUser::Get().QueueMenuChoice(PMString());
    EXPECT_EQ(fMenus->PopUpMenu(menu, PMPoint(40, 50), widget), kZebraAction);
    // Four showings for three choices left: Locked, Pear and the empty one. The last finds the
    // queue empty and ends as a dismissal too, not as a wait or an error.
    for (int shown = 0; shown < 4; ++shown)
        EXPECT_EQ(fMenus->PopUpMenu(menu, PMPoint(40, 50), widget), kInvalidActionID);

    ASSERT_EQ(PerformedActions().size(), 1u) << "the disabled item ran nothing";
    EXPECT_EQ(PerformedActions()[0].fAction, kZebraAction);
    EXPECT_EQ(PerformedActions()[0].fPoint, PMPoint(40, 50));
    EXPECT_EQ(PerformedActions()[0].fWidget, widget.get());
    const std::string shown = "menu show \"TestContextMenu\" at (40,50)";
    // Five showings give ten lines, each a show followed by its outcome. The chosen item is named
    // by its text alone, without "More".
    EXPECT_EQ(MenuRecord(), (std::vector<std::string>{shown, "menu choose \"Zebra\" action 0x77001",  //
                                                      shown, "menu refused \"Locked\" disabled: nothing runs", shown,
                                                      "menu refused \"Pear\" no such item",  //
                                                      shown, "menu dismiss \"TestContextMenu\" nothing chosen", shown,
                                                      "menu dismiss \"TestContextMenu\" nothing chosen"}));
}

TEST_F(MenuManagerTest, AScriptsMenuLineIsToldOnceItsChoiceRanAndAfterTheLineThatOpenedIt)
{
    const PMString menu("TestContextMenu");
    fMenus->AddMenuItem(kZebraAction, menu, 10);
    std::vector<std::string> told;
    // The listener writes to a local by reference, so it must not be called once this test has
    // returned. It notes how many actions had run at the moment of telling.
    HeadlessUser::Get().SetLineListener([&told](const HeadlessUser::LineRun& run) {
        told.push_back(std::to_string(run.fLine) + " " + run.fText + (run.fRefusal.empty() ? "" : ": " + run.fRefusal) +
                       ", " + std::to_string(PerformedActions().size()) + " performed");
    });
    // The second argument is the script line the choice came from, which the listener gets back as
    // fLine.
    HeadlessUser::Get().QueueMenuChoice(PMString("Zebra"), 3);
    HeadlessUser::Get().QueueMenuChoice(PMString("Pear"), 5);
    EXPECT_EQ(fMenus->PopUpMenu(menu, PMPoint(1, 1), nullptr), kZebraAction);
    EXPECT_EQ(told, (std::vector<std::string>{"3 menu \"Zebra\", 1 performed"}));

    // A line that opens a menu is told first, once it is done.
    HeadlessUser::Get().HoldLineTells();
    // The choice of Pear is used up and fails here, while tells are held, so nothing reaches the
    // listener yet.
    EXPECT_EQ(fMenus->PopUpMenu(menu, PMPoint(1, 1), nullptr), kInvalidActionID);
    HeadlessUser::Get().TellLineRun({4, "panel", "panel \"P\": right-click 0x10", ""});
    EXPECT_EQ(told.size(), 1u);
    HeadlessUser::Get().ReleaseLineTells();
    EXPECT_EQ(told, (std::vector<std::string>{"3 menu \"Zebra\", 1 performed", "4 panel \"P\": right-click 0x10, 1 performed",
                                              "5 menu \"Pear\": the menu \"TestContextMenu\" has no item \"Pear\", 1 performed"}));
    EXPECT_EQ(HeadlessUser::Get().TakeScriptStop(), "line 5: the menu \"TestContextMenu\" has no item \"Pear\"")
        << "a line naming no item stops the script";
}

TEST_F(MenuManagerTest, AnActionRunsOnlyWhenItsStateSaysItIsEnabled)
{
    // Apple was added in SetUp with other flags; adding the same ID again puts the new ones in
    // force.
    fActions->AddAction(kAppleAction, PMString("Apple"), kTestCommandsComponentBoss, PMString("Test"),
                        kDisableIfNoFrontDocument);
    // Three different reasons not to run: the component disables Locked, its flags disable Apple
    // while no document is in front, and 0x77999 was never added.
    const struct {
        ActionID fAction;
        bool fRuns;
    } cases[] = {{kZebraAction, true}, {kLockedAction, false}, {kAppleAction, false}, {ActionID(0x77999), false}};
    for (const auto& c : cases) {
        // Both results are cleared for each case, or Zebra's run and the first refusal would carry
        // over into the later cases.
        PerformedActions().clear();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        fActions->PerformAction(GetExecutionContextSession()->GetActiveContext(), c.fAction, kNoMousePoint, nullptr);
        EXPECT_EQ(PerformedActions().size(), c.fRuns ? 1u : 0u) << c.fAction.Get();
        // A refused action must leave an error, so a caller can tell it from one that ran.
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode() == kSuccess, c.fRuns) << c.fAction.Get();
    }
    IActionStateList states({kZebraAction, kLockedAction, kCheckedAction, kAppleAction});
    fActions->UpdateActionStates(nullptr, &states);
    // States are read by index, in the order the IDs were given to the list. The component touches
    // neither Zebra nor Apple, so those two states come from the manager.
    EXPECT_EQ(states.GetNthActionState(0), kEnabledAction);
    EXPECT_EQ(states.GetNthActionState(1), kDisabledAction);
    EXPECT_EQ(states.GetNthActionState(2), kEnabledAction | kSelectedAction);
    EXPECT_EQ(states.GetNthActionState(3), kDisabledAction) << "no front document";
    EXPECT_EQ(fActions->GetActionArea(kZebraAction), PMString("Test"));
    EXPECT_EQ(fActions->GetEnablingFlags(kZebraAction), 0x102u);
}

// The user's record shows a dynamic menu's rebuild only when the menu is shown to the user:
// the menu and the widget it is for, and each item the rebuild put in with its path, place,
// enabling flags and area.
TEST_F(MenuManagerTest, AShownMenusRebuildIsInTheUsersRecordWithWhatItPutIn)
{
    fActions->AddAction(kRecentAction, PMString(), kTestRecentComponentBoss, PMString("Test"), kAlwaysEnabled);
    fMenus->AddMenuItem(kRecentAction, PMString("Main:&File:Open Recent"), 0, kTrue);
    // Building File also rebuilds the dynamic menu inside it and takes the counter to 1. That is
    // why the choice below, the second rebuild, can find "Recent 2".
    fMenus->BuildMenu(PMString("Main:&File"));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kMenuRebuild).empty()) << "built, not shown";
    EXPECT_EQ(fMenus->ChooseMenuItem(PMString("Main:&File:Open Recent:Recent 2")), ActionID(kFirstRecentAction.Get() + 1));
    std::vector<std::string> lines;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kMenuRebuild))
        lines.push_back(event.ToString());
    // Positions 10 and 11 are those the rebuild gave. Flags are 0x0 and the area is empty because
    // it added its actions with an ID and a name only.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "rebuild menu \"Main:&File:Open Recent\" for 0x77010 no widget",
                         "rebuild item \"Recent 1\" 0x77100 path \"Main:&File:Open Recent\" at 10 enabling 0x0 area \"\"",
                         "rebuild item \"Recent 2\" 0x77101 path \"Main:&File:Open Recent\" at 11 enabling 0x0 area \"\"",
                     }));
}

}  // namespace
