// A view's lock flag as the XML attribute "enabled" and as a value copied between views.

#include "ViewPartsFixture.h"

#include "ITBDSVLockState.h"

#include "objectmodel/IIntData.h"

namespace {

class DSVLockStateTest : public ViewPartsFixture {};

// The flag is the view boss's own IIntData, so the test sets and reads it there while XML and
// Clone go through the lock state; both sides have to reach the same integer.
TEST_F(DSVLockStateTest, TheLockIsWrittenReadAndCopiedThroughTheViewsFlag)
{
    InterfacePtr<ITBDSVLockState> state(NewPart<ITBDSVLockState>(kTBDSVBoss));
    ASSERT_TRUE(state);
    InterfacePtr<IIntData> lock(state, IID_IINTDATA);
    lock->Set(1);
    EXPECT_EQ(WriteXML(state.get(), "lock"), "<lock enabled=true></lock>");
    lock->Set(0);
    EXPECT_EQ(WriteXML(state.get(), "lock"), "<lock enabled=false></lock>");

    ASSERT_TRUE(ReadXML(state.get(), "lock", "<lock/>"));
    EXPECT_EQ(lock->Get(), 0) << "a missing attribute leaves the flag";
    // The writer emits true or false, but the reader also takes YES in capitals, which turns the 0
    // into 1.
    ASSERT_TRUE(ReadXML(state.get(), "lock", "<lock enabled=\"YES\"/>"));
    EXPECT_EQ(lock->Get(), 1);

    InterfacePtr<ITBDSVLockState> other(NewPart<ITBDSVLockState>(kTBDSVBoss));
    other->Clone(state);
    EXPECT_EQ(InterfacePtr<IIntData>(other, IID_IINTDATA)->Get(), 1);
}

}  // namespace
