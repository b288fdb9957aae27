// The user's panel, hold and undo lines: steps on a registered panel's widgets as a person
// takes them, keys held from a line on, undo of the front history, and a refused line that
// names itself and ends the script.

#include "UITestFixture.h"

#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/ILayerList.h"
#include "layout/LayerCommandUtils.h"
#include "testing/DocumentBuilder.h"
#include "ui/IPanelMgr.h"
#include "ui/ScriptedPanelUser.h"
#include "user/UserScript.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Runs short user scripts against one registered panel and checks what reached it. Run loads a
// script and plays its queued lines. Three traces are then compared: the panel's own log of
// applied text and keys, the line listener's notes in fTold, and the headless user's event record.
// The log and fTold keep growing over several runs within a test, so a test that needs a fresh
// start clears them itself.
constexpr WidgetID kActingPanel{0xF6910};

class ScriptedPanelUserTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        auto panels = QueryApplication<IPanelMgr>();
        ASSERT_TRUE(panels);
        InterfacePtr<IControlView> panel(
            panels->CreatePanelControlView(RsrcSpec("", kUITestPluginID, kViewRsrcType, kActingPanelRsrc)));
        ASSERT_TRUE(panel);
        // The ID is set before registration, and the action gets the same number; scripts refer to
        // the panel by its name "Acting" instead.
        panel->SetWidgetID(kActingPanel);
        ASSERT_EQ(panels->RegisterPanel(8, panel, kTrue, PMString("Acting", PMString::kDontTranslateDuringCall),
                                        ActionID(kActingPanel.Get()), 600.0, PMString(), 0, kUITestPluginID, 0),
                  kSuccess);
        // Notes each line the user tells of as number and verb, such as "2 hold". The listener
        // captures this fixture and so may only be called while the fixture lives.
        HeadlessUser::Get().SetLineListener(
            [this](const HeadlessUser::LineRun& run) { fTold.push_back(std::to_string(run.fLine) + " " + run.fVerb); });
    }

    // Loads `script` and runs its acts; the error of a refused line.
    std::string Run(const std::string& script)
    {
        std::string error;
        EXPECT_TRUE(UserScript::Load(script, error)) << error;
        // Emptied after loading so that what Run answers comes from playing the script alone.
        error.clear();
        const bool ran = ScriptedPanelUser::RunQueued(error) != kFalse;
        // Success and an empty error must go together: a refused line has to say why, and a
        // completed run must leave no message.
        EXPECT_EQ(ran, error.empty()) << error;
        return error;
    }

    // Picks out the entries the panel's button writes; the log is shared with the rest of the test
    // plug-in.
    std::vector<std::string> PanelLog() const
    {
        std::vector<std::string> log;
        for (const std::string& line : UITestLog())
            if (line.rfind("panel apply", 0) == 0) log.push_back(line);
        return log;
    }

    std::vector<std::string> fTold;
};

TEST_F(ScriptedPanelUserTest, APanelLineTypesIntoThePanelAndClicksItsButtonWithTheKeysHeld)
{
    EXPECT_EQ(Run("panel Acting: type 0x75b01 \"lamp\"; click 0x75b02\n"
                  "hold alt\n"
                  "panel Acting: click 0x75b02\n"
                  "hold none\n"
                  "panel Acting: click 0x75b02\n"),
              "");
    EXPECT_EQ(PanelLog(), (std::vector<std::string>{"panel apply \"lamp\" alt up", "panel apply \"lamp\" alt down",
                                                    "panel apply \"lamp\" alt up"}));
    EXPECT_EQ(fTold, (std::vector<std::string>{"1 panel", "2 hold", "3 panel", "4 hold", "5 panel"}));
    // The panel did not show: the user opened it first.
    const std::vector<std::string> lines = RecordOf({UserEventKind::kLine});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "line panel 1 \"Acting\" shown first, 2 step(s)");
    EXPECT_EQ(lines[1], "line hold 2 alt");
    EXPECT_EQ(lines[2], "line panel 3 \"Acting\" 1 step(s)");
    EXPECT_NE(RecordOf({UserEventKind::kWidgetStep})[0].find("step type 0x75b01 \"lamp\""), std::string::npos);
    EXPECT_EQ(HeadlessUser::Get().GetModifierKeys(), 0u);
}

TEST_F(ScriptedPanelUserTest, PointerLinesRunInTheirPlaceAmongTheActsOnTheWidgetGiven)
{
    std::string error;
    ASSERT_TRUE(UserScript::Load("panel Acting: type 0x75b01 \"a\"\n"
                                 "click 50 50\n"
                                 "hold alt\n"
                                 "click 50 50\n"
                                 "panel Acting: type 0x75b01 \"b\"\n"
                                 "click 50 50\n"
                                 "wheel 0 2\n",
                                 error))
        << error;
    auto panels = QueryApplication<IPanelMgr>();
    // The second argument is the widget that pointer lines such as "click 50 50" act on; they name
    // no panel themselves.
    ASSERT_TRUE(ScriptedPanelUser::RunQueued(error, panels->GetPanelFromWidgetID(kActingPanel))) << error;
    EXPECT_EQ(PanelLog(), (std::vector<std::string>{"panel apply \"a\" alt up", "panel apply \"a\" alt down",
                                                    "panel apply \"ab\" alt down"}));
    EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 0u);
    // Each pointer line is told on its own, those in a row too.
    EXPECT_EQ(fTold, (std::vector<std::string>{"1 panel", "2 click", "3 hold", "4 click", "5 panel", "6 click",
                                               "7 wheel"}));
}

TEST_F(ScriptedPanelUserTest, ARefusedLineNamesItselfAndNothingAfterItRuns)
{
    // Each row pairs a script with the exact message of its refused line. The order matters for
    // the last two: the first undo row needs a session without a workspace, and the loop opens one
    // for the row after it.
    const struct {
        const char* fScript;
        const char* fError;
    } refused[] = {
        {"panel Nobody: click 0x75b02\npanel Acting: click 0x75b02\n",
         "line 1: no panel \"Nobody\" is registered"},
        {"hold alt\npanel Acting: click 0x75b02; click 0x75b09; click 0x75b02\nhold none\n",
         "line 2: step 2 (click 0x75b09): no widget 0x75b09 in the panel"},
        {"panel Acting: key 0x75b01 Hyper\nclick 1 1\npanel Acting: click 0x75b02\n",
         "line 1: step 1 (key 0x75b01 Hyper): no key is named \"Hyper\""},
        {"panel Acting: flyout\npanel Acting: click 0x75b02\n",
         "line 1: step 1 (flyout): the panel has no flyout menu"},
        {"undo 1\npanel Acting: click 0x75b02\n",
         "line 1: there is no front document and no session workspace to undo in"},
        {"\nundo 1\npanel Acting: click 0x75b02\n", "line 2: the session has 0 step(s) to undo, not 1"},
    };
    for (const auto& r : refused) {
        // Without a document the session's history is undone, once it has a workspace.
        if (r.fScript[0] == '\n') {
            ASSERT_EQ(GetExecutionContextSession()->OpenWorkspace(fSandbox / "ws"), kSuccess);
        }
        // Both lists keep growing otherwise, and the counts below are per script.
        UITestLog().clear();
        fTold.clear();
        EXPECT_EQ(Run(r.fScript), r.fError) << r.fScript;
        const size_t clicks = std::string(r.fScript).find("hold alt") == 0 ? 1u : 0u;
        EXPECT_EQ(PanelLog().size(), clicks) << r.fScript << ": only the steps before the refused one ran";
        EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 0u) << r.fScript << ": the later lines are dropped";
        // The lines told are those that ran plus the refused one: 2 for the "hold alt" script
        // (hold, panel) and 1 for the others.
        EXPECT_EQ(fTold.size(), clicks + 1) << r.fScript << ": the listener hears of the refused line too";
        EXPECT_EQ(RecordOf({UserEventKind::kLine}).back().rfind("line refused ", 0), 0u);
        // The "hold none" of the second script never runs, so Alt would stay down for the next
        // row.
        HeadlessUser::Get().SetModifierKeys(0);
    }
}

TEST_F(ScriptedPanelUserTest, AFlyoutStepShowsThePanelsFlyoutMenuAtItsTopRightForTheNextMenuLine)
{
    auto panels = QueryApplication<IPanelMgr>();
    auto actions = QueryApplication<IActionManager>();
    auto menus = QueryApplication<IMenuManager>();
    ASSERT_TRUE(panels && actions && menus);
    // This only gives the panel the menu's name. The menu comes into being with its first item, so
    // the flyout step is still refused here.
    panels->SetPanelFlyoutMenu(kActingPanel, PMString("ActingMenu", PMString::kDontTranslateDuringCall));
    EXPECT_EQ(Run("panel Acting: flyout\n"),
              "line 1: step 1 (flyout): the panel's flyout menu \"ActingMenu\" is not there");
    actions->AddAction(ActionID(0xF6911), PMString("Thing", PMString::kDontTranslateDuringCall));
    menus->AddMenuItem(ActionID(0xF6911), PMString("ActingMenu", PMString::kDontTranslateDuringCall), 10);
    // Drops the events of the refused attempt, so that the two menu events counted below belong to
    // the next run.
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Run("panel Acting: flyout\nmenu \"\"\n"), "");
    InterfacePtr<IControlView> panel(panels->GetPanelFromWidgetID(kActingPanel), IID_ICONTROLVIEW);
    // The expected place is worked out from the panel itself, since the palette's position is not
    // fixed by this test.
    const PMPoint corner = panel->WindowToGlobal(PMPoint(panel->GetBBox().Right(), panel->GetBBox().Top()));
    char where[64];
    // The %g form prints whole coordinates without decimals, as the record does: 260, not
    // 260.000000.
    std::snprintf(where, sizeof where, "at (%g,%g)", ToDouble(corner.X()), ToDouble(corner.Y()));
    const std::vector<std::string> shown = RecordOf({UserEventKind::kMenu});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::string("menu show \"ActingMenu\" ") + where);
    EXPECT_EQ(shown[1].rfind("menu dismiss", 0), 0u);

    // A menu line naming no item of the menu is refused like any line: the acts after it are
    // dropped, and named as not run.
    EXPECT_EQ(Run("panel Acting: flyout\nmenu \"Thnig\"\nhold shift\n"),
              "line 2: the menu \"ActingMenu\" has no item \"Thnig\"");
    EXPECT_EQ(HeadlessUser::Get().GetModifierKeys(), 0u) << "the hold line did not run";
    EXPECT_EQ(HeadlessUser::Get().GetPendingScriptLines(), std::vector<int32>{3});
    EXPECT_EQ(Run("hold none\n"), "") << "a new script runs from its start";
}

TEST_F(ScriptedPanelUserTest, AMainMenuLineWithNoMenuOpenChoosesItsWholePath)
{
    auto actions = QueryApplication<IActionManager>();
    auto menus = QueryApplication<IMenuManager>();
    ASSERT_TRUE(actions && menus);
    actions->AddAction(ActionID(0xF6912), PMString("Thing", PMString::kDontTranslateDuringCall));
    // The item is two levels down, so the path in the script goes from the menu bar's name through
    // "Acting" to the action's name.
    menus->AddMenuItem(ActionID(0xF6912), PMString("Main:Acting", PMString::kDontTranslateDuringCall), 10);
    EXPECT_EQ(Run("menu \"Main:Acting:Thing\"\n"), "");
    // An item not there is refused and ends the script.
    EXPECT_EQ(Run("menu \"Main:Acting:Other\"\nundo 1\n"), "line 1: the item \"Main:Acting:Other\" was not performed");
    // Numbering starts at 1 for each script, and the "undo 1" behind the refused item was never
    // told.
    EXPECT_EQ(fTold, (std::vector<std::string>{"1 menu", "1 menu"}));
}

TEST_F(ScriptedPanelUserTest, UndoTakesBackStepsOfTheFrontDocumentAllOrNothing)
{
    const UIDRef document = DocumentBuilder().Build();
    ASSERT_NE(document.GetDataBase(), nullptr);
    // The undo line takes no document, so the one just built is made the front document for it to
    // work on.
    DocumentManager::Get().SetFrontDocument(document);
    for (const char* name : {"One", "Two", "Three"}) {
        InterfacePtr<ICommand> command(
            LayerCommandUtils::CreateNewLayerCmd(document, PMString(name, PMString::kDontTranslateDuringCall)));
        // Each processed command is one undo step of this document, three in all.
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    ASSERT_TRUE(layers);
    // Counted after the three layers are in, so "undo 2" must bring it down by exactly 2.
    const int32 before = layers->GetLayerCount();

    EXPECT_EQ(Run("undo 2\n"), "");
    EXPECT_EQ(layers->GetLayerCount(), before - 2);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(document.GetDataBase()), 1);
    // With 3 - 2 = 1 step left, asking for 2 is refused as a whole; the one available step is not
    // taken back either.
    EXPECT_EQ(Run("undo 2\n"), "line 1: the front document has 1 step(s) to undo, not 2");
    EXPECT_EQ(layers->GetLayerCount(), before - 2) << "nothing undone";
    EXPECT_EQ(fTold, (std::vector<std::string>{"1 undo", "1 undo"}));
}

}  // namespace
