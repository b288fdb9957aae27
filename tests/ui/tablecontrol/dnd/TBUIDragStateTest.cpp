// The session's drag state: the scopes set the drag-source code, the row-drag flag and the
// dragged field while they live and put back what was there when they end, also when the
// drag throws.

#include "ITBUIDragState.h"
#include "UIHostTest.h"

#include <stdexcept>

namespace {

class TBUIDragStateTest : public UIHostTest {
protected:
    static InterfacePtr<ITBUIDragState> State() { return TBUIDragStateAccess::Query(); }
};

// Counts the releases of what a reader attaches to a dragged field.
class Attached : public IPMUnknown {
public:
    void AddRef() const override { ++fCount; }
    void Release() const override { --fCount; }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    mutable int fCount = 1;
};

}  // namespace

TEST_F(TBUIDragStateTest, ScopesSetTheStateWhileTheyLiveAndNestedOnesPutBackTheOuter)
{
    auto state = State();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GetCurrentDragSource(), ITBUIDragState::kNoDragSource);
    EXPECT_EQ(state->IsTableRowDragInProgress(), 0);
    EXPECT_EQ(state->GetCurrentDraggedField(), nullptr);
    {
        TBUIDragSourceScope rows(ITBUIDragState::kDragRows);
        TBUIRowDragScope flag;
        EXPECT_EQ(state->GetCurrentDragSource(), 1);
        EXPECT_EQ(state->IsTableRowDragInProgress(), 1);
        {
            TBUIDragSourceScope field(ITBUIDragState::kDragColumnField);
            EXPECT_EQ(state->GetCurrentDragSource(), 4);
        }
        EXPECT_EQ(state->GetCurrentDragSource(), 1);
    }
    EXPECT_EQ(state->GetCurrentDragSource(), 0);
    EXPECT_EQ(state->IsTableRowDragInProgress(), 0);
}

TEST_F(TBUIDragStateTest, ADragThatThrowsLeavesNoCodeFlagOrField)
{
    auto state = State();
    ASSERT_TRUE(state);
    Attached attached;
    try {
        TBUIDragSourceScope code(ITBUIDragState::kDragPageItems);
        TBUIRowDragScope flag;
        TBUIDraggedFieldScope field(nullptr);
        field.GetField().fAttached = &attached;
        ASSERT_EQ(state->GetCurrentDraggedField(), &field.GetField());
        throw std::runtime_error("the drag failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(state->GetCurrentDragSource(), 0);
    EXPECT_EQ(state->IsTableRowDragInProgress(), 0);
    EXPECT_EQ(state->GetCurrentDraggedField(), nullptr);
    EXPECT_EQ(attached.fCount, 0) << "what was attached to the field is let go with the drag";
}
