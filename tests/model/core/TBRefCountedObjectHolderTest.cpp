/*
 * Checks that a holder created through the object model keeps exactly one reference on the object
 * set in it, next to two plain numbers. The probes' recorded deaths and counts show when that
 * reference is taken and given back: on replacing, on clearing with nil, on setting the same
 * object again and when the holder itself is destroyed.
 */
#include "ITBRefCountedObjectHolder.h"
#include "ModelCoreFixture.h"
#include "RefCountedProbe.h"
#include "objectmodel/InterfacePtr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RefCountedObjectHolderTest : public ModelCoreFixture {
protected:
    InterfacePtr<ITBRefCountedObjectHolder> NewHolder() const
    {
        // The InterfacePtr takes over the reference of the new object, so the holder is destroyed
        // when the last such pointer goes out of scope.
        return InterfacePtr<ITBRefCountedObjectHolder>(
            static_cast<ITBRefCountedObjectHolder*>(CreateObject(kTestHolderBoss, IID_ITBREFCOUNTEDOBJECTHOLDER)));
    }

    std::vector<std::string> fDeaths;
};

TEST_F(RefCountedObjectHolderTest, StartsEmptyAndKeepsTwoValues)
{
    InterfacePtr<ITBRefCountedObjectHolder> holder = NewHolder();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetRefCountedObject(), nullptr);
    EXPECT_EQ(holder->GetFirstValue(), 0);
    EXPECT_EQ(holder->GetSecondValue(), 0);

    holder->SetFirstValue(-7);
    holder->SetSecondValue(42);
    EXPECT_EQ(holder->GetFirstValue(), -7);
    EXPECT_EQ(holder->GetSecondValue(), 42);
}

// Replacing a by b destroys a, whose only reference was the holder's; setting nil does the same to
// b.
TEST_F(RefCountedObjectHolderTest, SettingAnObjectReleasesThePreviousOne)
{
    InterfacePtr<ITBRefCountedObjectHolder> holder = NewHolder();
    auto* a = new RefCountedProbe("a", fDeaths);
    auto* b = new RefCountedProbe("b", fDeaths);

    holder->SetRefCountedObject(a);
    EXPECT_EQ(a->GetRefCount(), 1);
    holder->SetRefCountedObject(b);
    EXPECT_THAT(fDeaths, ElementsAre("a"));
    EXPECT_EQ(holder->GetRefCountedObject(), b);
    EXPECT_EQ(b->GetRefCount(), 1);

    holder->SetRefCountedObject(nullptr);
    EXPECT_THAT(fDeaths, ElementsAre("a", "b"));
    EXPECT_EQ(holder->GetRefCountedObject(), nullptr);
}

TEST_F(RefCountedObjectHolderTest, SettingTheHeldObjectAgainKeepsItAlive)
{
    InterfacePtr<ITBRefCountedObjectHolder> holder = NewHolder();
    auto* a = new RefCountedProbe("a", fDeaths);
    holder->SetRefCountedObject(a);

    // The count is 1 here, so releasing the old object before referencing the new one would
    // destroy it and store a dangling pointer.
    holder->SetRefCountedObject(a);
    EXPECT_THAT(fDeaths, IsEmpty());
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(holder->GetRefCountedObject(), a);
}

TEST_F(RefCountedObjectHolderTest, DestroyedHolderReleasesItsObjectExactlyOnce)
{
    auto* shared = new RefCountedProbe("shared", fDeaths);
    shared->AddRef();  // someone else's reference
    {
        InterfacePtr<ITBRefCountedObjectHolder> holder = NewHolder();
        holder->SetRefCountedObject(shared);
        // One reference is the test's own, one the holder's. Only the holder's goes at the end of
        // the block.
        EXPECT_EQ(shared->GetRefCount(), 2);
    }
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_THAT(fDeaths, IsEmpty());

    {
        InterfacePtr<ITBRefCountedObjectHolder> holder = NewHolder();
        // Nobody else holds this probe, so it must die with the holder.
        holder->SetRefCountedObject(new RefCountedProbe("owned", fDeaths));
    }
    EXPECT_THAT(fDeaths, ElementsAre("owned"));
    // Gives back the reference taken at the start, without which the probe would leak.
    shared->Release();
}

}  // namespace
