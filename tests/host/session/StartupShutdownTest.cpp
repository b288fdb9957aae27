// Start-up in registration order, lazy start-up at the first idle slice, shut-down reversed.

#include "SessionTestFixture.h"

#include "session/IApplication.h"
#include "session/IdlePump.h"
#include "session/StartupShutdown.h"

#include <vector>

namespace {

using Log = std::vector<std::string>;

// Steps through start-up, idle slices and shut-down by hand and reads the order of the services
// from TestLog(). The first test takes the application from kStarting through kRunning to
// kQuitting; the second shuts down before an idle slice has run. State() queries the application
// afresh at each call, so a check sees the state of that moment.
class StartupShutdownTest : public SessionTest {
protected:
    IApplication::ApplicationState State() const
    {
        return InterfacePtr<IApplication>(fSession->QueryApplication())->GetApplicationState();
    }
};

TEST_F(StartupShutdownTest, StartsInRegistrationOrderLazyAtFirstIdleAndShutsDownReversed)
{
    EXPECT_EQ(State(), IApplication::kStarting);
    StartupShutdown::RunStartup();
    EXPECT_EQ(TestLog(), (Log{"startup first", "startup second"}));
    EXPECT_EQ(State(), IApplication::kRunning);
    StartupShutdown::RunStartup();  // once per session
    EXPECT_EQ(TestLog().size(), 2u);

    EXPECT_FALSE(IdlePump::IsQuiet());
    IdlePump::RunOneSlice();
    // The second slice shows that the lazy service starts once only: the log still has three
    // entries, not four.
    IdlePump::RunOneSlice();
    EXPECT_EQ(TestLog(), (Log{"startup first", "startup second", "startup lazy"}));

    TestLog().clear();
    // The result matches the three services that started, the lazy one included.
    EXPECT_EQ(StartupShutdown::RunShutdown(), 3);
    EXPECT_EQ(TestLog(), (Log{"shutdown lazy", "shutdown second", "shutdown first"}));
    EXPECT_FALSE(StartupShutdown::IsStarted());
    EXPECT_EQ(State(), IApplication::kQuitting);
}

TEST_F(StartupShutdownTest, ALazyServiceThatNeverStartedIsNotShutDown)
{
    StartupShutdown::RunStartup();
    StartupShutdown::RunShutdown();
    IdlePump::RunOneSlice();  // after shut-down the lazy start-up is no longer due
    EXPECT_EQ(TestLog(), (Log{"startup first", "startup second", "shutdown second", "shutdown first"}));
}

}  // namespace
