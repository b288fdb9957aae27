/*
 * Checks the two ways a TBRefCountedPtr starts out, adding a reference or taking over an existing
 * one, and that it releases one at the end of its scope.
 */
#include "RefCountedProbe.h"
#include "TBRefCountedPtr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(RefCountedPtrTest, TakingTheFirstReferenceDestroysTheObjectAtScopeEnd)
{
    std::vector<std::string> deaths;
    {
        // kTrue adds a reference, lifting the new object from 0 to 1.
        TBRefCountedPtr<RefCountedProbe> held(new RefCountedProbe("a", deaths), kTrue);
        EXPECT_EQ(held->GetRefCount(), 1);
    }
    EXPECT_THAT(deaths, ElementsAre("a"));
}

TEST(RefCountedPtrTest, AdoptingAQueriedReferenceReleasesItOnce)
{
    std::vector<std::string> deaths;
    auto* probe = new RefCountedProbe("a", deaths);
    probe->AddRef();  // the owner's reference
    probe->AddRef();  // what a Query... call hands over
    {
        // kFalse takes over the second reference, so the count stays 2 and falls to 1 at scope
        // end; adding one here would leak the probe.
        TBRefCountedPtr<RefCountedProbe> adopted(probe, kFalse);
        EXPECT_EQ(adopted.get(), probe);
        EXPECT_EQ(probe->GetRefCount(), 2);
    }
    EXPECT_EQ(probe->GetRefCount(), 1);
    EXPECT_THAT(deaths, IsEmpty());
    probe->Release();
    EXPECT_THAT(deaths, ElementsAre("a"));
}

TEST(RefCountedPtrTest, NilStaysNil)
{
    TBRefCountedPtr<RefCountedProbe> empty(nullptr, kTrue);
    EXPECT_EQ(empty.get(), nullptr);
    // The pointer also tests as false, and its destructor has nothing to release.
    EXPECT_FALSE(empty);
}

}  // namespace
