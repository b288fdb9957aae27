// The update statistics: names kept once and in order, and the summary message built from
// the counters in its fixed order of clauses.

#include "ModelHostTest.h"

#include "TBUpdateDocumentStats.h"

#include <string>

namespace {

// Drives a statistics object by hand, with no document or data source, and compares the whole
// message text, so a change to a clause's wording, order or separator shows up here. Each test
// makes its own TBUpdateDocumentStats and shares no counts with the others. Calls record what an
// update met, the message getters turn what is recorded so far into text, and Reset begins a new
// round while keeping part of the record.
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
    // A count of zero must read the same as no report at all: "No fields", not "0 fields".
    stats.FieldsUpdated(0);
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(), "No fields were updated in the document.");
    EXPECT_EQ(stats.GetBookMessage().GetUTF8String(), "No fields were updated in the book.");
    // Recording goes on after a message was read: the next one is built from the new count, here
    // with the singular wording.
    stats.FieldUpdated();
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(), "1 field was updated in the document.");
}

TEST_F(TBUpdateDocumentStatsTest, EveryClauseInItsPlaceWithNamesOnceAndSorted)
{
    TBUpdateDocumentStats stats;
    stats.FieldsUpdated(12);
    // The repeated "Stock" is dropped and the rest sorted, so the message lists "Cat, Stock".
    for (const char* name : {"Stock", "Cat", "Stock"}) stats.AddToMissingProjects(Name(name));
    stats.FieldNotUpdatedDueToLockedLayer();
    stats.AddOtherDataSource(PMString("Prices", PMString::kDontTranslateDuringCall));
    stats.AddOtherDataSource(PMString("Archive", PMString::kDontTranslateDuringCall));
    // Reported twice, yet its clause says "Some fields" without a number; the locked rules below,
    // also reported twice, do show their count of 2.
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

    // The first three clauses run on in one paragraph, joined by a space; each later one starts
    // after two carriage returns. Name lists end without a full stop.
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

// Fields whose records are gone: those that went with a card taken out are told as the card,
// those still in the document are named, and only they still need removing.
TEST_F(TBUpdateDocumentStatsTest, FieldsThatWentWithTheirCardsAreNotNamedAsPlaced)
{
    auto text = [](const char* value) { return PMString(value, PMString::kDontTranslateDuringCall); };
    TBUpdateDocumentStats stats;
    // FC-004 comes twice, as if placed twice: both placements count towards removal, though its
    // name is shown once.
    for (const char* key : {"FC-017", "FC-004", "FC-004", "Z9"}) {
        stats.FieldWithoutRecord(text("Products"), text(key), text("Name"));
        stats.FieldWithoutRecord(text("Products"), text(key), text("Description"));
    }
    stats.FieldWithoutRecord(text("Stock"), text("S1"), text("Count"));
    stats.FieldNeedsRemoving();  // a field its record no longer has
    // Four keys with two fields each give 8, S1 adds 1 and the field without a record name adds 1.
    EXPECT_EQ(stats.GetFieldsNeedingRemoval(), 10u);
    // Cards are given by key alone. FC-004 takes 4 fields off the count, FC-017 2 and S1 1,
    // leaving 10 - 7 = 3. NOFIELDS had no field reported, so it changes no count and is not named
    // in the message.
    for (const char* key : {"FC-004", "FC-017", "S1", "NOFIELDS"}) stats.CardTakenOut(text(key));

    EXPECT_EQ(stats.GetFieldsNeedingRemoval(), 3u) << "Z9's two placements and the field without its field";
    // Cards are grouped by data source, keys sorted within each. The placed fields are sorted too:
    // "Description" precedes "Name" although it was reported after it. The field reported through
    // FieldNeedsRemoving has no name to list and shows only in the general clause.
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(),
              "No fields were updated in the document."
              "\r\rThe cards of FC-004, FC-017 (Products); S1 (Stock) were taken out by the rule set applied again: "
              "their records are gone."
              "\r\rSome fields show records or fields that no longer exist and need removing."
              "\r\rThese placed fields show records their data sources no longer have: \"Description\" of Z9 "
              "(Products), \"Name\" of Z9 (Products)");

    stats.Reset();
    // FC-004 was a card taken out before the reset; were it still remembered, this field would be
    // told as the card instead of named as placed.
    stats.FieldWithoutRecord(text("Products"), text("FC-004"), text("Name"));
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(),
              "No fields were updated in the document."
              "\r\rSome fields show records or fields that no longer exist and need removing."
              "\r\rThese placed fields show records their data sources no longer have: \"Name\" of FC-004 (Products)")
        << "a reset forgets the cards taken out";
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
    // The 3 updated fields, the skipped field and the missing "Cat" are gone after the reset; the
    // other data source and the table rule are still told.
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(),
              "No fields were updated in the document."
              "\r\rThe document also holds fields of other data sources: Prices"
              "\r\rThese formatting rules are missing or could not be applied: Grid");
}

}  // namespace
