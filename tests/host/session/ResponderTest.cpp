// Document signals reach the responders registered for them, in registration order.

#include "SessionTestFixture.h"

#include "objectmodel/IIntData.h"
#include "session/SignalBroadcaster.h"

#include <vector>

namespace {

using Log = std::vector<std::string>;

class ResponderTest : public SessionTest {};

TEST_F(ResponderTest, EachSignalReachesItsRespondersInRegistrationOrder)
{
    const UIDRef document(nullptr, UID(42));
    struct Case {
        ServiceID fSignal;
        Log fExpected;
    };
    const std::string uid = " uid 42";
    const Case cases[] = {
        // The first plug-in's responder lists several IDs; the second's names one.
        {kAfterNewDocSignalResponderService, {"first 3596" + uid, "second 3596" + uid}},
        {kBeforeCloseDocSignalResponderService, {"first 3609" + uid}},
        {kAfterOpenDocSignalResponderService, {}},
    };
    for (const Case& c : cases) {
        TestLog().clear();
        EXPECT_EQ(SignalBroadcaster::Fire(c.fSignal, document), int32(c.fExpected.size())) << c.fSignal.Get();
        EXPECT_EQ(TestLog(), c.fExpected) << c.fSignal.Get();
    }
}

TEST_F(ResponderTest, TheSignalManagerAnswersTheChangersInterfaces)
{
    InterfacePtr<IIntData> command = Create<IIntData>(kTestIntBoss);
    command->Set(7);
    SignalBroadcaster::Fire(kDeleteStoryRespService, UIDRef(), command);
    EXPECT_EQ(TestLog(), (Log{"first 539 uid 0 changer 7"}));
    TestLog().clear();
    SignalBroadcaster::Fire(kDeleteStoryRespService, UIDRef());
    EXPECT_EQ(TestLog(), (Log{"first 539 uid 0"}));
}

}  // namespace
