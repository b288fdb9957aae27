// The version list's sort direction: natural, ascending, descending, each change one undoable
// step, and no step for the direction already in force.

#include "VersionRecordsFixture.h"

namespace {

class VersionSortTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        Add({{"R1", "x", "b", "1", "1"}, {"R2", "x", "A", "1", "1"}, {"R3", "x", "c", "1", "1"}});
        Refresh();
        ASSERT_EQ(Error(), "");
    }
};

TEST_F(VersionSortTest, EachChangeMovesToTheNextDirectionAndNaturalOrderComesBack)
{
    ASSERT_EQ(VersionNames(), "b A c ");
    struct Step {
        int32 direction;
        const char* names;
    } const steps[] = {{1, "A b c "}, {2, "c b A "}, {0, "b A c "}, {1, "A b c "}};
    int32 steps0 = Steps();
    for (const Step& step : steps) {
        fVersions->ChangeSortDirection();
        EXPECT_EQ(fVersions->GetSortDirection(), step.direction);
        EXPECT_EQ(VersionNames(), step.names) << "direction " << step.direction;
        EXPECT_EQ(Steps(), ++steps0);
    }
    Undo();
    EXPECT_EQ(fVersions->GetSortDirection(), 0);
    Undo();
    EXPECT_EQ(fVersions->GetSortDirection(), 2);
}

TEST_F(VersionSortTest, SettingTheDirectionInForceMakesNoStepAndAStoredDirectionSortsARefresh)
{
    const int32 before = Steps();
    EXPECT_EQ(Data()->Process_SetSortDirection(0), kSuccess);
    EXPECT_EQ(Steps(), before);
    EXPECT_EQ(Data()->Process_SetSortDirection(2), kSuccess);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(Data()->Process_SetSortDirection(2), kSuccess);
    EXPECT_EQ(Steps(), before + 1);
    Refresh();
    EXPECT_EQ(VersionNames(), "c b A ");
    // A reset stores no step and leaves the list as it is until the next rebuild.
    fVersions->ResetSortDirection();
    EXPECT_EQ(VersionNames(), "c b A ");
    Refresh();
    EXPECT_EQ(VersionNames(), "b A c ");
    EXPECT_EQ(Steps(), before + 1);
}

}  // namespace
