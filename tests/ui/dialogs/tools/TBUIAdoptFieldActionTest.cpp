// The Adopt Fields submenu's entries: enabled only with a front document; a script whose
// name holds "XML" after its first letter adopts XML tags, any other re-points the
// document's links, synchronises and redraws; a script gone since the menu was built is
// said to be gone and nothing runs.

#include "ToolDialogsFixture.h"

#include "actions/IActionManager.h"
#include "session/IApplication.h"

#include <filesystem>
#include <fstream>

namespace adopt_field_action_test {

// Drives the submenu's component through UpdateActionStates and DoAction, against scripts written
// into the project's folder, and reads the effect back as link names and alerts. The script tests
// place markers, write the scripts and then choose an entry by index, in that order, because
// WriteScripts also gives the entries their names. The script body appends X to `key`, so a relink
// shows as TB-200/Price turning into TB-200X/Price. Links and alerts are compared whole, so the
// record is cleared before a choice whose alerts must stand alone.
class TBUIAdoptFieldActionTest : public ToolDialogsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ToolDialogsTest::SetUp());
        ASSERT_TRUE(OpenCatalogue());
        fEntries.reset(static_cast<IActionComponent*>(CreateObject(kTBUIAdoptFieldMenuBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fEntries);
    }
    void TearDown() override
    {
        // Released before the base takes its session down; left to the destructor, the reference
        // would go only after the base TearDown had run.
        fEntries.reset();
        ToolDialogsTest::TearDown();
    }
    std::filesystem::path ScriptFolder() const { return AdoptFieldsFolder(fProject); }
    // The scripts written, and the submenu's items named after them as its rebuild names them.
    void WriteScripts(const std::vector<std::string>& names, const std::string& body)
    {
        std::filesystem::create_directories(ScriptFolder());
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
        ASSERT_TRUE(actions);
        for (size_t i = 0; i < names.size(); ++i) {
            // The temporary stream closes at the end of the statement, so the file is complete on
            // disk before its entry is added.
            std::ofstream(ScriptFolder() / (names[i] + ".lua"), std::ios::binary) << body;
            // Entry i gets ID 0x146c76 + i and the script's name without ".lua"; Choose counts
            // from the same base, so the two must change together.
            actions->AddAction(ActionID(0x146c76 + static_cast<uint32>(i)), PMString(names[i].c_str()),
                               kTBUIAdoptFieldMenuBoss);
        }
    }
    // Entry `index` chosen in the panel's menu.
    void Choose(int32 index) const
    {
        fEntries->DoAction(nullptr, ActionID(0x146c76 + static_cast<uint32>(index)), kNoMousePoint, fTable);
    }
    int16 StateOf(uint32 action) const
    {
        IActionStateList list({ActionID(action)});
        fEntries->UpdateActionStates(nullptr, &list, kNoMousePoint, fTable);
        return list.GetNthActionState(0);
    }

    InterfacePtr<IActionComponent> fEntries;
    // Links are compared in order: TB-200 comes first although TB-100 is placed first.
    const std::vector<std::string> kPlaced{"TB-200/Price", "TB-100/Price"};
    const std::vector<std::string> kRelinked{"TB-200X/Price", "TB-100X/Price"};
};

TEST_F(TBUIAdoptFieldActionTest, EntriesAreEnabledOnlyWithAFrontDocument)
{
    EXPECT_EQ(StateOf(0x146c76), kDisabledAction);
    PlaceFields({{fProject, "TB-100", "Price"}, {fProject, "TB-200", "Price"}});
    EXPECT_EQ(StateOf(0x146c76), kEnabledAction);
    // This ID lies 8 above the first entry and the test writes no script, so the state follows the
    // document and not the scripts.
    EXPECT_EQ(StateOf(0x146c7e), kEnabledAction);
}

TEST_F(TBUIAdoptFieldActionTest, XMLAfterTheFirstLetterAdoptsAndAnyOtherNameRelinks)
{
    PlaceFields({{fProject, "TB-100", "Price"}, {fProject, "TB-200", "Price"}});
    ASSERT_EQ(Links(), kPlaced);
    // XML stands at index 6 in the first name, at 0 in the second, and in the third only in lower
    // case. The body is the same for all three, so a different outcome can come only from the
    // name.
    WriteScripts({"PricesXML", "XMLPrices", "Pricesxml"}, "key = key .. 'X'");
    Choose(0);
    EXPECT_EQ(Links(), kPlaced) << "an XML adoption re-points no link";
    EXPECT_EQ(Alerts(), std::vector<std::string>{"0 Link(s) Adopted"}) << "the adoption's own report";
    HeadlessUser::Get().ClearRecord();
    Choose(1);
    EXPECT_EQ(Links(), kRelinked) << "a name that starts with XML relinks";
    // Puts the links back for the third choice; without it the script would append a second X.
    CmdUtils::Undo(fDocument.GetDataBase());
    ASSERT_EQ(Links(), kPlaced) << "the relink is one step";
    Choose(2);
    EXPECT_EQ(Links(), kRelinked) << "a lower-case xml does not count";
    for (const std::string& alert : Alerts()) ADD_FAILURE() << alert;
}

TEST_F(TBUIAdoptFieldActionTest, AScriptGoneSinceTheMenuWasBuiltIsSaidToBeGoneAndNothingRuns)
{
    PlaceFields({{fProject, "TB-100", "Price"}, {fProject, "TB-200", "Price"}});
    WriteScripts({"First", "Second"}, "key = key .. 'X'");
    // Removed after the entries were named: entry 0 still says First, while a lookup by position
    // in the folder would now find Second.
    std::filesystem::remove(ScriptFolder() / "First.lua");
    Choose(0);
    EXPECT_EQ(Links(), kPlaced) << "Second, now first in the folder, does not run in its place";
    EXPECT_EQ(Alerts(), std::vector<std::string>{"The script \"First\" is no longer in the Adopt Fields folder."});
    HeadlessUser::Get().ClearRecord();
    // One below the first entry; Choose(5) below gives 0x146c7b, past the two entries 0x146c76 and
    // 0x146c77.
    fEntries->DoAction(nullptr, ActionID(0x146c75), kNoMousePoint, fTable);
    Choose(5);
    EXPECT_EQ(Links(), kPlaced) << "IDs outside the entries do nothing";
    EXPECT_TRUE(Alerts().empty());
    Choose(1);
    EXPECT_EQ(Links(), kRelinked) << "the script the menu named still runs where it now stands";
}

}  // namespace adopt_field_action_test
