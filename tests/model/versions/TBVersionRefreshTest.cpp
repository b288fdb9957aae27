#include "VersionRecordsFixture.h"

#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "PaginationUtilsStandIn.h"

using RefreshTest = VersionRecordsTest;

// K1 to K3 fall under DE, since "de" is matched without regard to case and the first spelling
// stays; K4 and K5 give FR. NL has only a deleted record, IT is ignored and ES is filtered out, so
// none of these gets an entry.
TEST_F(RefreshTest, VersionsComeFromLiveInFilterRecordsInTheSpellingFirstMet)
{
    Add({{"K1", "Lamp", "DE", "1", "1"},
         {"K2", "Sofa", "de", "1", "2"},
         {"K3", "Desk", "DE", "2", "1"},
         {"K4", "Lampe", "FR", "1", "1"},
         {"K5", "Canape", "FR", "1", "2"},
         {"K7", "Lampada", "IT", "1", "1"},
         {"K8", "Filtered", "ES", "1", "1"}});
    Add({"K6", "Bureau", "NL", "2", "1"})->SetSynchroniseStatus(ITBRecord::kDeleted);
    fVersions->IgnoreVersion(PMString("IT"));
    ITBDSVFilter* filter = fVersions->GetDSVFilter();
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kNotEquals, PMString("Filtered"));
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_EQ(VersionNames(), "DE FR ");
    // The six are K1 to K6: the deleted K6 counts as a versioned record although its version NL is
    // not listed.
    EXPECT_EQ(fVersions->CountVersionedRecords(), 6) << "the deleted one is in, the ignored and filtered out not";
    EXPECT_EQ(Data()->GetAllVersionRecords().Length(), 7);
    // A version that a refresh finds by itself starts out active but hidden.
    EXPECT_FALSE(fVersions->Get(PMString("DE"))->fVisible);
    EXPECT_TRUE(fVersions->Get(PMString("DE"))->fActive);
}

TEST_F(RefreshTest, TheCommonLayerVersionGetsNoEntry)
{
    Add({{"K1", "Lamp", "DE", "1", "1"}, {"K2", "Lamp", "Base", "1", "1"}});
    Data()->SetCommonLayerEnabled(kTrue);
    Refresh();
    EXPECT_EQ(VersionNames(), "DE ");
    // The record of the common layer's version is still used: its slot counts as populated
    // although the test has placed no frame.
    EXPECT_TRUE(fVersions->IsSlotPopulated(VersionSlot(PMString("Base"), PMString("1::::1"))));
}

TEST_F(RefreshTest, AnUnopenableOrUnconfiguredDataSource)
{
    Add({"K1", "Lamp", "DE", "1", "1"});
    Data()->SetDataSourceName(PMString("Nowhere"));
    Refresh();
    EXPECT_NE(Error(), "") << "the data source manager's reason";
    EXPECT_EQ(VersionNames(), "");

    // The valid name goes back first, so that the empty version field is the only thing that
    // differs from a working setup. An empty field means versions are not configured, which gives
    // no entries and no error.
    Data()->SetDataSourceName(PMString("Markets"));
    Data()->SetVersionField(PMString());
    Refresh();
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(VersionNames(), "");
    EXPECT_TRUE(Data()->GetSlotNames().empty());

    // A field name that is set but unknown is an error, in contrast to the empty one before.
    Data()->SetVersionField(PMString("Market"));
    Refresh();
    EXPECT_EQ(Error(), "\"Market\" is neither a field nor a special field name.");
}

TEST_F(RefreshTest, TheModuleHelperLivesDuringTheRefreshOnlyAlsoWhenItFails)
{
    Add({"K1", "Lamp", "DE", "1", "1"});
    // No helper count can be -1, so the check below also fails if the hook never runs.
    int32 aliveDuring = -1;
    PaginationHelperUtilsStandIn::WhenMade([&] { aliveDuring = PaginationHelperUtilsStandIn::HelpersAlive(); });
    const int32 made = PaginationHelperUtilsStandIn::HelpersMade();
    Refresh();
    EXPECT_EQ(aliveDuring, 1);
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersMade(), made + 1);
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersAlive(), 0);
    EXPECT_EQ(TBVersionData::GetPaginationHelper(), nullptr);

    // The page index "abc" is rejected only after the helper was made, as the count of two shows.
    // This covers the failing way out, which must release the helper as well.
    Add({"K2", "Sofa", "DE", "abc", "1"});
    Refresh();
    EXPECT_EQ(Error(), "Invalid value for page index abc");
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersMade(), made + 2);
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersAlive(), 0);
    EXPECT_EQ(TBVersionData::GetPaginationHelper(), nullptr);
    // The hook refers to the local aliveDuring and must be gone before the test returns, or a
    // helper made later would write to a variable that no longer exists.
    PaginationHelperUtilsStandIn::WhenMade(nullptr);
}

TEST_F(RefreshTest, ARefreshAskedForDuringARefreshIsRefusedWithADataError)
{
    Add({"K1", "Lamp", "DE", "1", "1"});
    std::string inner;
    // The hook runs while the outer refresh is at work, so this Refresh is nested in it. The error
    // is copied on the spot, to be compared apart from what the outer refresh leaves behind.
    PaginationHelperUtilsStandIn::WhenMade([&] {
        Refresh();
        inner = Error();
    });
    Refresh();
    // With the hook still set, the last Refresh below would nest again and report the same error.
    PaginationHelperUtilsStandIn::WhenMade(nullptr);
    const std::string busy = "The versions are being refreshed already: the refresh asked for meanwhile was not run.";
    EXPECT_EQ(inner, busy);
    EXPECT_EQ(Error(), busy) << "the outer refresh still tells";
    EXPECT_EQ(VersionNames(), "DE ") << "the outer refresh went on";
    // The refusal does not stick: the next refresh on its own runs normally and clears the error.
    Refresh();
    EXPECT_EQ(Error(), "");
}

TEST_F(RefreshTest, TheTemporaryViewShowsTheRecordsOfTheChosenVersionsAndSlots)
{
    Add({{"DE1", "Lampe", "DE", "1", "1"},
         {"FR1", "Lampe", "FR", "1", "1"},
         {"FR2", "Lampadaire", "FR", "1", "1"},
         {"FR3", "Canape", "FR", "2", "1"}});
    EXPECT_EQ(fVersions->QueryTempDSV(kTrue, nullptr, nullptr, ITBVersionData::kSlotWantAll), nullptr)
        << "not linked yet";
    Refresh();
    ASSERT_EQ(Error(), "");
    // FR1 and FR2 share FR's slot 1::::1. DE1 has the right slot but another version, and FR3 the
    // right version but slot 2::::1, so both lists must apply for exactly two records to show.
    const K2Vector<PMString> french{PMString("FR")};
    const K2Vector<PMString> first{PMString("1::::1")};
    struct Case {
        int32 want;
        const char* shown;
    };
    // Nothing is placed yet: every slot is an empty one.
    const Case cases[] = {{ITBVersionData::kSlotWantAll, "FR1 FR2 "},
                          {ITBVersionData::kSlotWantPopulated, ""},
                          {ITBVersionData::kSlotWantEmpty, "FR1 FR2 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        InterfacePtr<ITBDSV> view(fVersions->QueryTempDSV(kTrue, &french, &first, c.want));
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        ASSERT_TRUE(utils);
        std::string shown;
        for (const char* key : {"DE1", "FR1", "FR2", "FR3"})
            if (utils->ContainsRecord(PMString(key))) shown += std::string(key) + " ";
        EXPECT_EQ(shown, c.shown);
    }
    InterfacePtr<ITBDSV> again(fVersions->QueryTempDSV(kFalse, nullptr, nullptr, ITBVersionData::kSlotWantAll));
    InterfacePtr<ITBDSV> before(fVersions->QueryTempDSV(kFalse, nullptr, nullptr, ITBVersionData::kSlotWantAll));
    EXPECT_EQ(again.get(), before.get()) << "one temporary view while the link holds";

    InterfacePtr<ITBProductGroupWrapper> wrapper(
        fVersions->QueryWrapper(VersionSlot(PMString("FR"), PMString("2::::1"))));
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(wrapper->GetAllChildrenWereSelected());
}

TEST_F(RefreshTest, ANewDataSourceNameIsOneUndoStepAndRefreshes)
{
    Add({{"K1", "Lamp", "DE", "1", "1"}, {"K2", "Lampe", "FR", "1", "1"}});
    // The fixture's source is already named, so the name is emptied first to make the next call a
    // real change. This happens before the steps are read and does not enter the count.
    Data()->SetDataSourceName(PMString());
    const int32 steps = Steps();
    fVersions->Process_SetDataSourceName(PMString("Markets"));
    EXPECT_EQ(Steps(), steps + 1);
    // The test never calls Refresh itself: the versions are there because
    // Process_SetDataSourceName refreshes.
    EXPECT_EQ(VersionNames(), "DE FR ");
    fVersions->Process_SetDataSourceName(PMString("Markets"));
    EXPECT_EQ(Steps(), steps + 1) << "the same name is no change";
}
