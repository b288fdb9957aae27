#include "VersionRecordsFixture.h"

#include "ITBDSVFilter.h"
#include "PaginationUtilsStandIn.h"

using RefreshTest = VersionRecordsTest;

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
    EXPECT_EQ(fVersions->CountVersionedRecords(), 6) << "the deleted one is in, the ignored and filtered out not";
    EXPECT_EQ(Data()->GetAllVersionRecords().Length(), 7);
    EXPECT_FALSE(fVersions->Get(PMString("DE"))->fVisible);
    EXPECT_TRUE(fVersions->Get(PMString("DE"))->fActive);
}

TEST_F(RefreshTest, TheCommonLayerVersionGetsNoEntry)
{
    Add({{"K1", "Lamp", "DE", "1", "1"}, {"K2", "Lamp", "Base", "1", "1"}});
    Data()->SetCommonLayerEnabled(kTrue);
    Refresh();
    EXPECT_EQ(VersionNames(), "DE ");
    EXPECT_TRUE(fVersions->IsSlotPopulated(VersionSlot(PMString("Base"), PMString("1::::1"))));
}

TEST_F(RefreshTest, AnUnopenableOrUnconfiguredDataSource)
{
    Add({"K1", "Lamp", "DE", "1", "1"});
    Data()->SetDataSourceName(PMString("Nowhere"));
    Refresh();
    EXPECT_NE(Error(), "") << "the data source manager's reason";
    EXPECT_EQ(VersionNames(), "");

    Data()->SetDataSourceName(PMString("Markets"));
    Data()->SetVersionField(PMString());
    Refresh();
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(VersionNames(), "");
    EXPECT_TRUE(Data()->GetSlotNames().empty());

    Data()->SetVersionField(PMString("Market"));
    Refresh();
    EXPECT_EQ(Error(), "\"Market\" is neither a field nor a special field name.");
}

TEST_F(RefreshTest, TheModuleHelperLivesDuringTheRefreshOnlyAlsoWhenItFails)
{
    Add({"K1", "Lamp", "DE", "1", "1"});
    int32 aliveDuring = -1;
    PaginationHelperUtilsStandIn::WhenMade([&] { aliveDuring = PaginationHelperUtilsStandIn::HelpersAlive(); });
    const int32 made = PaginationHelperUtilsStandIn::HelpersMade();
    Refresh();
    EXPECT_EQ(aliveDuring, 1);
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersMade(), made + 1);
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersAlive(), 0);
    EXPECT_EQ(TBVersionData::GetPaginationHelper(), nullptr);

    Add({"K2", "Sofa", "DE", "abc", "1"});
    Refresh();
    EXPECT_EQ(Error(), "Invalid value for page index abc");
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersMade(), made + 2);
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersAlive(), 0);
    EXPECT_EQ(TBVersionData::GetPaginationHelper(), nullptr);
    PaginationHelperUtilsStandIn::WhenMade(nullptr);
}

TEST_F(RefreshTest, ARefreshAskedForDuringARefreshIsRefusedWithADataError)
{
    Add({"K1", "Lamp", "DE", "1", "1"});
    std::string inner;
    PaginationHelperUtilsStandIn::WhenMade([&] {
        Refresh();
        inner = Error();
    });
    Refresh();
    PaginationHelperUtilsStandIn::WhenMade(nullptr);
    const std::string busy = "The versions are being refreshed already: the refresh asked for meanwhile was not run.";
    EXPECT_EQ(inner, busy);
    EXPECT_EQ(Error(), busy) << "the outer refresh still tells";
    EXPECT_EQ(VersionNames(), "DE ") << "the outer refresh went on";
    Refresh();
    EXPECT_EQ(Error(), "");
}
