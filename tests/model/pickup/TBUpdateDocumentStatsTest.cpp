// The update statistics: names kept once and in order, and the summary message built from
// the counters in its fixed order of clauses.

#include "ModelHostTest.h"

#include "TBUpdateDocumentStats.h"

#include <string>

namespace {

class TBUpdateDocumentStatsTest : public ModelHostTest {
protected:
    TBUpdateDocumentStatsTest() : ModelHostTest("stats") {}
};

WideString Name(const char* name)
{
    return WideString(name);
}

TEST_F(TBUpdateDocumentStatsTest, FreshStatisticsSayNothingWasUpdated)
{
    TBUpdateDocumentStats stats;
    stats.FieldsUpdated(0);
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(), "No fields were updated in the document.");
    EXPECT_EQ(stats.GetBookMessage().GetUTF8String(), "No fields were updated in the book.");
    stats.FieldUpdated();
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(), "1 field was updated in the document.");
}

TEST_F(TBUpdateDocumentStatsTest, EveryClauseInItsPlaceWithNamesOnceAndSorted)
{
    TBUpdateDocumentStats stats;
    stats.FieldsUpdated(12);
    for (const char* name : {"Stock", "Cat", "Stock"}) stats.AddToMissingProjects(Name(name));
    stats.FieldNotUpdatedDueToLockedLayer();
    stats.AddOtherDataSource(PMString("Prices", PMString::kDontTranslateDuringCall));
    stats.AddOtherDataSource(PMString("Archive", PMString::kDontTranslateDuringCall));
    stats.FieldNeedsRemoving();
    stats.FieldNeedsRemoving();
    stats.FieldSkipped();
    stats.RuleUpdated();
    stats.RuleNotUpdatedAsLocked();
    stats.RuleNotUpdatedAsLocked();
    stats.RuleNotUpdatedLockedLayer();
    stats.AddMissingRule(Name("Banner"));
    stats.RuleSetUpdated();
    stats.RuleSetUpdated();
    for (const char* name : {"B", "A", "C", "A"}) stats.AddMissingRuleSet(Name(name));
    stats.AddInvalidOrMissingTableRule(Name("Grid"));

    const std::string expected =
        "12 fields were updated in the document."
        " Some fields were not updated because their data sources are not open: Cat, Stock"
        " Some fields are on locked layers and were not updated."
        "\r\rThe document also holds fields of other data sources: Archive, Prices"
        "\r\rSome fields show records or fields that no longer exist and need removing."
        "\r\r1 formatting-rule or imported-text field was left as it is: fields of these kinds cannot be updated "
        "yet."
        "\r\r1 formatting rule was updated."
        "\r\r2 formatting rules are locked and were not updated."
        "\r\rSome formatting rules are on locked layers and were not updated."
        "\r\rThese formatting rules do not exist: Banner"
        "\r\r2 rule sets were updated."
        "\r\rThese rule sets do not exist: A, B, C"
        "\r\rThese formatting rules are missing or could not be applied: Grid";
    const PMString message = stats.GetDocumentMessage();
    EXPECT_EQ(message.GetUTF8String(), expected);
    EXPECT_FALSE(message.IsTranslatable()) << "shown as it stands";
}

TEST_F(TBUpdateDocumentStatsTest, ResetKeepsTableRulesAndOtherDataSources)
{
    TBUpdateDocumentStats stats;
    stats.FieldsUpdated(3);
    stats.FieldSkipped();
    stats.AddToMissingProjects(Name("Cat"));
    stats.AddOtherDataSource(PMString("Prices", PMString::kDontTranslateDuringCall));
    stats.AddInvalidOrMissingTableRule(Name("Grid"));
    stats.Reset();
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(),
              "No fields were updated in the document."
              "\r\rThe document also holds fields of other data sources: Prices"
              "\r\rThese formatting rules are missing or could not be applied: Grid");
}

}  // namespace
