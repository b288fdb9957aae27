// The application's action manager: actions by ID with their names, as each session's
// application starts them (none).

#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/SessionSetup.h"

#include <gtest/gtest.h>

namespace {

// Runs each test in a session of its own, on an object model that is started before the session
// and stopped only after it has ended. The tests reach the manager through Actions(), which asks
// the current session for it on every call, so it also finds the new manager after a test has
// replaced the session.
class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartObjectModel();
        // A fatal failure here skips the test's body, but TearDown still runs.
        ASSERT_NE(SessionSetup::CreateSession(), nullptr);
    }
    void TearDown() override
    {
        SessionSetup::EndSession();
        StopObjectModel();
    }
    // Needs a current session, since its pointer is used unchecked.
    static InterfacePtr<IActionManager> Actions()
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        return InterfacePtr<IActionManager>(application, IID_IACTIONMANAGER);
    }
};

TEST_F(ActionManagerTest, ActionsAreKnownByIDWithTheirNamesUntilRemoved)
{
    InterfacePtr<IActionManager> actions = Actions();
    ASSERT_TRUE(actions) << "on the application";
    const ActionID update{0x53501};
    EXPECT_FALSE(actions->IsValidAction(update));
    EXPECT_TRUE(actions->GetActionName(update).IsEmpty());

    actions->AddAction(update, PMString("0x53500kUpdateKey"));
    EXPECT_TRUE(actions->IsValidAction(update));
    EXPECT_EQ(actions->GetActionName(update), PMString("0x53500kUpdateKey"));
    EXPECT_TRUE(actions->GetActionName(update).IsTranslatable()) << "a key, translated where it is shown";
    actions->AddAction(update, PMString("Update"));
    EXPECT_EQ(actions->GetActionName(update), PMString("Update")) << "added again: renamed";

    actions->RemoveAction(update);
    EXPECT_FALSE(actions->IsValidAction(update));
    EXPECT_TRUE(actions->GetActionName(update).IsEmpty());
    // This ID was never added: removing it has only to return quietly.
    actions->RemoveAction(ActionID{0x53502});
}

TEST_F(ActionManagerTest, EachSessionStartsWithoutActions)
{
    // The pointer is a temporary, released at the end of this statement, so the test holds no
    // interface when the session ends.
    Actions()->AddAction(ActionID{0x53501}, PMString("Update"));
    SessionSetup::EndSession();
    // TearDown ends this second session.
    ASSERT_NE(SessionSetup::CreateSession(), nullptr);
    EXPECT_FALSE(Actions()->IsValidAction(ActionID{0x53501}));
}

// Only an action added with a component can be performed; anything else says so.
TEST_F(ActionManagerTest, AnActionWithoutAComponentIsNotPerformed)
{
    InterfacePtr<IActionManager> actions = Actions();
    actions->AddAction(ActionID{0x53501}, PMString("Update"));
    // The first ID is added without a component, the second not at all; both must fail alike.
    for (ActionID action : {ActionID{0x53501}, ActionID{0x53502}}) {
        actions->PerformAction(nullptr, action, kNoMousePoint, nullptr);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
        // The error code is global: left set, the first ID's failure would let the second pass
        // unproved.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

}  // namespace
