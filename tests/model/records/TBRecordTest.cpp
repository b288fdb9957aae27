/*
 * Checks a record's key building, field lookups, reference counts, state marks and definition
 * changes, first on plain records and then on proxies that borrow fields from other records. Each
 * test builds its records through a fixture that hands out fields and definitions, keeps them
 * alive with Hold, calls one group of record methods and compares the result with fixed values.
 * Reference counts are compared as exact numbers, so one extra holder in a test changes the
 * expected value. The last group adds a manager with one named source and checks how the
 * "datasource" field steers the key.
 */
#include "RecordFixture.h"

#include "ITBExternalDataManager.h"
#include "TBError.h"
#include "TBExternalDataManager.h"
#include "TBID.h"
#include "TBProxyRecord.h"

#include "base/HostClock.h"
#include "base/IDTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FieldSetup = RecordFixture::FieldSetup;

// The vector borrows its definitions: the fixture keeps one reference to each and the vector adds
// none. Tests that expect a count of 2 after linking rely on this.
K2Vector<ITBFieldDefinition*> DefinitionsOf(RecordFixture& fixture, std::initializer_list<FieldSetup> setups)
{
    K2Vector<ITBFieldDefinition*> definitions;
    for (const FieldSetup& setup : setups) definitions.push_back(fixture.Definition(setup));
    return definitions;
}

// Key parts are joined with "||", and an empty key field still adds its separator. Contents "1",
// "" and "3" therefore give "1", "||", nothing, "||", "3", which reads "1||||3".
TEST(TBRecordTest, KeyJoinsTheRawContentsOfKeyFieldsInOrder)
{
    struct Case {
        const char* fWhy;
        std::vector<FieldSetup> fFields;
        const char* fKey;
    };
    const std::vector<Case> cases = {
        {"no key field gives the empty key", {{"A", "x"}, {"B", "y"}}, ""},
        {"empty contents still take their place", {{"A", "1", true}, {"B", "", true}, {"C", "3", true}}, "1||||3"},
        {"a trailing empty part", {{"SKU", "A12", true}, {"Size", "", true}}, "A12||"},
        {"non-key fields are skipped", {{"SKU", "A12", true}, {"Name", "Lamp"}, {"Size", "XL", true}}, "A12||XL"},
    };
    for (const Case& c : cases) {
        RecordFixture fixture;
        // The record starts with the key "old", so the case that expects an empty key also shows
        // that building replaces the former key instead of leaving it when no key field exists.
        auto record = Hold(fixture.Record("old", {}));
        for (const FieldSetup& setup : c.fFields) record->AddField(fixture.Field(setup));
        record->BuildUniqueIdentifier();
        EXPECT_EQ(record->GetUniqueIdentifier(), PMString(c.fKey)) << c.fWhy;
    }
}

// A field is marked as part of the key by its definition, so one without a definition is passed
// over. It leaves no empty place either: the result is "A12", not "A12||" as it would be for an
// empty key field.
TEST(TBRecordTest, AFieldWithoutDefinitionNeverJoinsTheKey)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("old", {{"SKU", "A12", true}}));
    // The new field has no holder until AddField; from then on the record's reference keeps it
    // alive.
    record->AddField(new TBField("Size", "XL"));
    record->BuildUniqueIdentifier();
    EXPECT_EQ(record->GetUniqueIdentifier(), PMString("A12"));
}

TEST(TBRecordTest, NameLookupsFollowCaseAndWhiteSpaceRules)
{
    RecordFixture fixture;
    // The odd names are deliberate input: "SKU " ends in a blank, "Name" and "name" differ only in
    // case, and "Größe" has letters outside ASCII. Their order matters too, since the first match
    // wins.
    auto record = Hold(fixture.Record("K", {{"Name", "first"}, {"SKU ", "a"}, {"name", "second"}, {"Größe", "M"}}));
    ITBField* name = record->GetFieldByIndex(0);
    ITBField* sku = record->GetFieldByIndex(1);
    ITBField* lowerName = record->GetFieldByIndex(2);
    ITBField* size = record->GetFieldByIndex(3);

    // Case-insensitive lookups answer the first of two names that differ only in case.
    EXPECT_EQ(record->GetFieldByName("NAME"), name);
    EXPECT_EQ(record->GetFieldIndexByName("nAmE"), 0);
    EXPECT_EQ(record->GetFieldByName("name"), name) << "a later name spelled exactly as asked does not come first";
    EXPECT_EQ(record->GetFieldByNameCaseSensitive("name"), lowerName);
    EXPECT_EQ(record->GetFieldByNameCaseSensitive("NAME"), nullptr);
    // Lower-casing turns the asked name into "grösse" with six characters, while the stored name
    // becomes "größe" with five. The sharp s is not expanded, but the capital Ö is folded, which
    // is why the next lookup succeeds.
    EXPECT_EQ(record->GetFieldByName("GRÖSSE"), nullptr);  // lengths differ after lower-casing
    EXPECT_EQ(record->GetFieldByName("GRÖßE"), size);

    // Only leading and trailing white space is ignored, on both sides.
    EXPECT_EQ(record->GetFieldByName("sku"), nullptr);
    // Both sides are trimmed before comparing, so " sku " and the stored "SKU " both come down to
    // the same three letters, compared without case. The blank inside "S KU" below stays and
    // prevents a match.
    EXPECT_EQ(record->GetFieldByNameIgnoringWhiteSpace(" sku "), sku);
    EXPECT_EQ(record->GetFieldIndexByNameIgnoringWhiteSpace("\tSKU"), 1);
    EXPECT_EQ(record->GetFieldIndexByNameIgnoringWhiteSpace("S KU"), -1);

    // UTF-8 names: an exact byte match first, then the white-space-ignoring lookup.
    EXPECT_EQ(record->GetFieldBySTDNameIgnoringWhiteSpace("Größe"), size);
    // No stored name has exactly the bytes " sku", so the first step finds nothing and the
    // trimmed, case-blind lookup answers index 1.
    EXPECT_EQ(record->GetFieldIndexBySTDNameIgnoringWhiteSpace(" sku"), 1);
    EXPECT_EQ(record->GetFieldIndexBySTDNameIgnoringWhiteSpace("missing"), -1);

    // The Query form hands the caller a reference of its own: the count goes from the record's 1
    // to 2. The Release at the end is needed to give it back, whereas the Get forms return
    // borrowed pointers.
    ITBField* queried = record->QueryFieldByName("sku ");
    ASSERT_EQ(queried, sku);
    EXPECT_EQ(sku->GetRefCount(), 2);
    queried->Release();
}

// With two fields the valid indexes are 0 and 1. The values tried are one below, one past the end
// and the smallest int16; lookups answer null or false for them, and removal must leave both
// fields in place.
TEST(TBRecordTest, IndexLookupsTreatNegativeAndEndAlike)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K", {{"A", "1"}, {"B", "2"}}));
    for (int16 index : {int16{-1}, int16{2}, int16{-32768}}) {
        EXPECT_EQ(record->GetFieldByIndex(index), nullptr) << index;
        EXPECT_EQ(record->QueryFieldByIndex(index), nullptr) << index;
        EXPECT_FALSE(record->FieldContainsOnlyWhitespace(index)) << index;
        record->RemoveFieldByIndex(index);
    }
    EXPECT_EQ(record->GetNumberOfFields(), 2);
    EXPECT_EQ(record->GetFieldAt(1), record->GetFieldByIndex(1));
}

TEST(TBRecordTest, ReplaceAndRemoveKeepOneReferencePerField)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K", {{"A", "1"}, {"B", "2"}}));
    // Holding the old field keeps it alive after Replace has dropped the record's reference.
    // Without this holder its count could not be read afterwards.
    auto old = Hold(record->GetFieldByIndex(0));
    auto replacement = Hold(static_cast<ITBField*>(new TBField("A", "new")));
    record->Replace(old.get(), replacement.get());
    EXPECT_EQ(record->GetFieldByIndex(0), replacement.get());
    // The 1 left on the old field is this test's holder alone. The replacement has 2, the test's
    // holder and the record, so Replace takes its own reference and does not take over the
    // caller's.
    EXPECT_EQ(old->GetRefCount(), 1);
    EXPECT_EQ(replacement->GetRefCount(), 2);

    // A field that is not in the record changes nothing.
    record->Replace(old.get(), replacement.get());
    EXPECT_EQ(record->GetFieldByIndex(1)->GetContent(), PMString("2"));

    // Removal gives up just the record's reference, so the replacement falls from 2 to 1 and lives
    // on in this test.
    record->RemoveFieldByIndex(0);
    EXPECT_EQ(replacement->GetRefCount(), 1);
    EXPECT_EQ(record->GetNumberOfFields(), 1);

    // The new field goes at the end and the returned pointer is borrowed. Its count of 1 belongs
    // to the record, so the caller must not release it.
    ITBField* added = record->AddNewField();
    EXPECT_EQ(record->GetFieldByIndex(1), added);
    EXPECT_EQ(added->GetRefCount(), 1);
}

TEST(TBRecordTest, PlacedAndDiffersSummaries)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K", {{"A", "1"}, {"B", "2"}, {"C", "3"}}));
    ITBField* a = record->GetFieldByIndex(0);
    ITBField* c = record->GetFieldByIndex(2);
    // Starting from 7 shows that both results are written even when the answer is no; a summary
    // that wrote only positive answers would leave the 7 standing.
    int16 placed = 7;
    int16 differs = 7;
    record->AnyFieldsXXX(placed, differs);
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(differs, 0);

    // One placement makes a field placed but not placed multiple, which needs a count of 2 on the
    // field. Placement alone does not make the content differ either.
    a->IncrementPlacedCount();
    EXPECT_TRUE(record->AnyFieldsPlaced());
    EXPECT_FALSE(record->AnyFieldsPlacedMultiple());
    EXPECT_FALSE(record->AnyFieldsContentDiffers());

    // Placed content of a deleted record always differs, whatever the document states say.
    record->SetSynchroniseStatus(ITBRecord::kDeleted);
    EXPECT_TRUE(record->AnyFieldsContentDiffers());
    record->AnyFieldsXXX(placed, differs);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(differs, 1);

    // With the deleted status gone, the difference now comes from the document state of C, while
    // the placement comes from A. The two summaries are gathered separately and need not come from
    // the same field.
    record->SetSynchroniseStatus(ITBRecord::kUnchanged);
    c->SetDocState(ITBField::kDocStateContentDiffers);
    record->AnyFieldsXXX(placed, differs);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(differs, 1);

    a->IncrementPlacedCount();
    EXPECT_TRUE(record->AnyFieldsPlacedMultiple());

    // This reset clears the difference marks and leaves the placed count of A at 2. The second
    // reset below clears the placed counts as well, so the two calls are not interchangeable.
    record->ResetAllFieldsContentDiffersStatus();
    EXPECT_FALSE(record->AnyFieldsContentDiffers());
    EXPECT_EQ(a->GetPlacedCount(), 2);
    record->ResetAllFieldsPlacedAndContentDiffersStatus();
    EXPECT_FALSE(record->AnyFieldsPlaced());
}

// The synchronise mark and the user mark sit on different fields, so the test shows that the reset
// visits the whole record yet clears one kind of mark only. A user's edit stays visible after it.
TEST(TBRecordTest, UpdatedMarksResetOnlyTheSynchroniseOne)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K", {{"A", "1"}, {"B", "2"}}));
    record->GetFieldByIndex(0)->SetUpdatedBySync(kTrue);
    record->GetFieldByIndex(1)->SetUpdatedByUser(kTrue);
    EXPECT_TRUE(record->AnyFieldsUpdatedBySync());
    EXPECT_TRUE(record->AnyFieldsUpdatedByUser());
    record->ResetAllFieldsUpdatedStatus();
    EXPECT_FALSE(record->AnyFieldsUpdatedBySync());
    EXPECT_TRUE(record->AnyFieldsUpdatedByUser());
}

TEST(TBRecordTest, ContentMatchIgnoresOrderButNotNames)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K", {{"A", "1"}, {"B", "2"}}));
    // This record matches although its key differs, its fields are in another order and "b" is
    // written in lower case: neither the key nor the case of names counts.
    auto reordered = Hold(fixture.Record("other key", {{"b", "2"}, {"A", "1"}}));
    auto renamed = Hold(fixture.Record("K", {{"A", "1"}, {"C", "2"}}));
    // Contents are compared exactly, so the trailing blank in "2 " is a difference. In the next
    // record the additional field is empty but still changes the field count, which is enough to
    // refuse the match.
    auto changed = Hold(fixture.Record("K", {{"A", "1"}, {"B", "2 "}}));
    auto longer = Hold(fixture.Record("K", {{"A", "1"}, {"B", "2"}, {"C", ""}}));
    EXPECT_TRUE(record->DoesContentMatch(reordered.get()));
    EXPECT_FALSE(record->DoesContentMatch(renamed.get()));
    EXPECT_FALSE(record->DoesContentMatch(changed.get()));
    EXPECT_FALSE(record->DoesContentMatch(longer.get()));
}

TEST(TBRecordTest, CloneCopiesKeyAndFieldsButNotState)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K12", {{"A", "1"}, {"B", "2"}}));
    // Each of these states is set away from its default, so that a value wrongly carried into the
    // clone would show. The clone must come out unchanged, with index -1, time stamp 0 and no
    // product flags.
    record->SetSynchroniseStatus(ITBRecord::kDeleted);
    record->SetIndex(7);
    record->SetTimeStamp(99);
    record->SetProductStateFlags(5);

    auto clone = Hold(record->Clone());
    EXPECT_FALSE(clone->IsProxy());
    EXPECT_EQ(clone->GetUniqueIdentifier(), PMString("K12"));
    EXPECT_EQ(clone->GetSynchroniseStatus(), ITBRecord::kUnchanged);
    EXPECT_EQ(clone->GetIndex(), -1);
    EXPECT_EQ(clone->GetTimeStamp(), 0u);
    EXPECT_EQ(clone->GetProductStateFlags(), 0);
    ASSERT_EQ(clone->GetNumberOfFields(), 2);
    // The fields are copied, not shared: the pointer differs while content and name agree.
    // Changing a field of the clone therefore leaves the source record alone.
    EXPECT_NE(clone->GetFieldByIndex(1), record->GetFieldByIndex(1));
    EXPECT_EQ(clone->GetFieldByIndex(1)->GetContent(), PMString("2"));
    EXPECT_EQ(clone->GetFieldByIndex(1)->GetName(), PMString("B"));
}

// The other bits must survive both calls. 0x0C is binary 1100; setting bit zero gives 1101, which
// is 0x0D, and clearing it gives 0x0C again.
TEST(TBRecordTest, GeometryIsBitZeroOfTheProductFlags)
{
    TBRecord record;
    record.SetProductStateFlags(0x0C);
    record.SetHasGeometry(1);
    EXPECT_TRUE(record.HasGeometry());
    EXPECT_EQ(record.GetProductStateFlags(), 0x0D);
    // The argument 2 clears the flag instead of setting it, so not every non-zero number counts as
    // true here. It does not spill into bit one either, which would have given 0x0E.
    record.SetHasGeometry(2);
    EXPECT_FALSE(record.HasGeometry());
    EXPECT_EQ(record.GetProductStateFlags(), 0x0C);
}

TEST(TBRecordTest, WhiteSpaceAndTabularQuestions)
{
    RecordFixture fixture;
    // A record without fields answers yes to "all contain white space", because no field
    // contradicts it, and no to the tabular question.
    TBRecord empty;
    EXPECT_TRUE(empty.AllFieldsContainWhitespace());
    EXPECT_FALSE(empty.HasTabularFields());

    auto record = Hold(fixture.Record("K", {{"A", " \t"}, {"B", ""}}));
    EXPECT_TRUE(record->AllFieldsContainWhitespace());
    // One field with visible text is enough to turn the answer for the whole record, while field 0
    // on its own still counts as blank. The same field brings in the tabular type, which comes
    // from its definition.
    record->AddField(fixture.Field({"T", "x", false, ITBFieldDefinition::kTabular}));
    EXPECT_FALSE(record->AllFieldsContainWhitespace());
    EXPECT_TRUE(record->FieldContainsOnlyWhitespace(0));
    EXPECT_FALSE(record->FieldContainsOnlyWhitespace(2));
    EXPECT_TRUE(record->HasTabularFields());
}

TEST(TBRecordTest, TimeStampFollowsTheHostClock)
{
    // The fixed time is set through a static call and would outlast this test, so the system clock
    // is put back before the comparison. 86400 is one day in seconds after the Unix epoch, and the
    // record stores that same number.
    HostClock::SetFixedTime(IDTime::FromUnixTime(86400));
    TBRecord record;
    record.SetTimeStampAsNow();
    HostClock::UseSystemClock();
    EXPECT_EQ(record.GetTimeStamp(), 86400u);
}

TEST(TBRecordTest, AssociatingDefinitionsRelinksFieldsAndClearsFormattedState)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K", {{"A", "1"}, {"B", "2"}}));
    ITBField* a = record->GetFieldByIndex(0);
    // Formatted flags and the user's mark are set together to show that linking new definitions
    // clears the formatted state selectively: the valid flags go, but the user's mark stays.
    a->SetFormattedFlags(ITBField::kFormattedValid | ITBField::kRealValid | ITBField::kFormattedBuilt |
                         ITBField::kUpdatedByUser);
    // Definitions are matched to fields by position, not by name. Field 0 was "A" and takes X,
    // field 1 was "B" and takes Y, and from then on each field answers with its definition's name.
    K2Vector<ITBFieldDefinition*> definitions = DefinitionsOf(fixture, {{"X", ""}, {"Y", ""}});

    record->AssociateDefinitionsandResetFormattedContent(definitions);
    EXPECT_EQ(a->GetFieldDefinition(), definitions[0]);
    EXPECT_EQ(record->GetFieldByIndex(1)->GetName(), PMString("Y"));
    EXPECT_EQ(definitions[0]->GetRefCount(), 2);  // the fixture's and the field's
    EXPECT_FALSE(a->IsFormattedValid());
    EXPECT_FALSE(a->IsRealValid());
    EXPECT_TRUE(a->UpdatedByUser());
    EXPECT_EQ(record->GetUniqueIdentifier(), PMString("K"));  // the key is not rebuilt
}

TEST(TBRecordTest, AssociatingWithKeyRebuildsTheKeyFromTheNewDefinitions)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("old", {{"A", "1", true}, {"B", "2"}, {"C", "3"}}));
    ITBField* a = record->GetFieldByIndex(0);
    // The key role moves from A to B and C, so the rebuilt key is "2||3", and the "1" of A no
    // longer takes part.
    K2Vector<ITBFieldDefinition*> definitions = DefinitionsOf(fixture, {{"A", ""}, {"B", "", true}, {"C", "", true}});

    // The last argument of the call decides about formatted content: with 0 the flags set here
    // survive the new definitions, and with 1 in the second call they are cleared. The key is
    // rebuilt whichever value is passed.
    a->SetFormattedFlags(ITBField::kFormattedValid | ITBField::kRealValid | ITBField::kFormattedBuilt);
    record->AssociateDefinitionsandResetFormattedContentAndBuildKey(definitions, 0);
    EXPECT_EQ(record->GetUniqueIdentifier(), PMString("2||3"));
    EXPECT_TRUE(a->IsFormattedValid());

    record->AssociateDefinitionsandResetFormattedContentAndBuildKey(definitions, 1);
    EXPECT_FALSE(a->IsFormattedValid());
    EXPECT_FALSE(a->IsRealValid());
    EXPECT_EQ(definitions[1]->GetRefCount(), 2);  // set once, not once per call

    // When no definition is a key the result is the empty key. The earlier "2||3" must not linger,
    // since it would describe fields that no longer identify the record.
    K2Vector<ITBFieldDefinition*> noKeys = DefinitionsOf(fixture, {{"A", ""}, {"B", ""}, {"C", ""}});
    record->AssociateDefinitionsandResetFormattedContentAndBuildKey(noKeys, 0);
    EXPECT_EQ(record->GetUniqueIdentifier(), PMString(""));
}

// The vector needs exactly one definition per field. One too few and one too many are both
// refused, and the length has to be checked before the first field is linked, or a failure would
// leave the record half changed.
TEST(TBRecordTest, AssociatingAVectorOfTheWrongLengthFailsWithoutChangingAnything)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K", {{"A", "1", true}, {"B", "2"}}));
    ITBFieldDefinition* before = record->GetFieldByIndex(0)->GetFieldDefinition();
    for (size_t count : {size_t{1}, size_t{3}}) {
        K2Vector<ITBFieldDefinition*> definitions;
        // These are key definitions, so a call that went ahead would also show in the record's key
        // and not only in its definition pointers.
        for (size_t i = 0; i < count; ++i) definitions.push_back(fixture.Definition({"X", "", true}));
        // A try block is used here because the error code is compared as well. ADD_FAILURE is
        // reached only if the call returns without throwing.
        try {
            record->AssociateDefinitionsandResetFormattedContent(definitions);
            ADD_FAILURE() << count << " definitions were accepted";
        } catch (const TBError& error) {
            EXPECT_EQ(error.GetErrorCode(), kTBUnexpectedErr);
        }
        EXPECT_THROW(record->AssociateDefinitionsandResetFormattedContentAndBuildKey(definitions, 1), TBError);
        EXPECT_EQ(record->GetFieldByIndex(0)->GetFieldDefinition(), before);
        EXPECT_EQ(record->GetUniqueIdentifier(), PMString("K"));
    }
}

TEST(TBRecordTest, RegularFieldsGetFormattedContentAndLoseTheErroneousMark)
{
    RecordFixture fixture;
    auto record = Hold(fixture.Record("K", {{"A", "text"}}));
    ITBField* a = record->GetFieldByIndex(0);
    // The mark is set by hand so that its removal is visible. Creating the content also marks it
    // valid, and for this plain field the formatted text equals the raw text.
    a->SetErroneous(kTrue);
    record->CreateRegularFieldsFormattedContent();
    EXPECT_FALSE(a->IsErroneous());
    EXPECT_TRUE(a->IsFormattedValid());
    EXPECT_EQ(a->GetFormattedContent(), PMString("text"));
}

// Proxy records.

class TBProxyRecordTest : public ::testing::Test {
protected:
    // The fixture is a member, so it outlives the holders declared inside each test body, which
    // are destroyed first.
    RecordFixture fFixture;
};

TEST_F(TBProxyRecordTest, ResolveAnswersTheRecordThatOwnsTheField)
{
    auto backing = Hold(fFixture.Record("R", {{"Price", "9"}, {"Name", "Lamp"}}));
    auto proxy = Hold(new TBProxyRecord);
    // A borrowed field is added together with the record it belongs to; a field added through
    // AddField belongs to the proxy itself and has no backing record.
    proxy->AddProxyField(backing.get(), backing->GetFieldByIndex(0));
    proxy->AddField(fFixture.Field({"Own", "x"}));

    EXPECT_TRUE(proxy->IsProxy());
    EXPECT_EQ(proxy->Resolve("price"), backing.get());
    EXPECT_EQ(proxy->Resolve("OWN"), proxy.get());
    // The backing record does have a "Name", but the proxy did not borrow that field. Resolve
    // looks only at the proxy's own list and never searches the backing records.
    EXPECT_EQ(proxy->Resolve("Name"), nullptr);
    EXPECT_EQ(proxy->GetBackingRecord(0), backing.get());
    // Null stands both for a field the proxy owns, at index 1, and for an index past the end, at
    // 2. A caller who must tell them apart has to check the field count.
    EXPECT_EQ(proxy->GetBackingRecord(1), nullptr);
    EXPECT_EQ(proxy->GetBackingRecord(2), nullptr);
    EXPECT_EQ(backing->Resolve("price"), backing.get());  // a plain record answers itself
}

TEST_F(TBProxyRecordTest, BackingRecordsAreHeldOnceEach)
{
    auto first = Hold(fFixture.Record("R1", {{"A", "1"}, {"B", "2"}}));
    auto second = Hold(fFixture.Record("R2", {{"A", "3"}, {"B", "4"}}));
    auto proxy = Hold(new TBProxyRecord);
    proxy->AddProxyField(first.get(), first->GetFieldByIndex(0));
    proxy->AddProxyField(first.get(), first->GetFieldByIndex(1));
    // Two fields are borrowed from the same record, yet its count is 2: this test's holder and one
    // reference from the proxy, not one per field.
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_TRUE(proxy->UsesBackingRecord(first.get()));
    EXPECT_FALSE(proxy->UsesBackingRecord(second.get()));

    // Replacing moves the field entry to the new backing record; the old one stays held.
    ITBField* old = proxy->GetFieldByIndex(1);
    proxy->ReplaceProxyField(old, second->GetFieldByIndex(1), second.get());
    EXPECT_EQ(proxy->GetFieldByIndex(1)->GetContent(), PMString("4"));
    EXPECT_EQ(proxy->Resolve("b"), second.get());
    EXPECT_TRUE(proxy->UsesBackingRecord(first.get()));
    EXPECT_TRUE(proxy->UsesBackingRecord(second.get()));
    // The replaced field still belongs to the first record, whose reference is the 1 that remains.
    // The proxy had held the borrowed field itself and has let go of it.
    EXPECT_EQ(old->GetRefCount(), 1);

    // Replace is not the proxy's operation; an unknown field changes nothing either.
    auto stranger = Hold(static_cast<ITBField*>(new TBField("B", "x")));
    proxy->Replace(proxy->GetFieldByIndex(0), stranger.get());
    proxy->ReplaceProxyField(stranger.get(), stranger.get(), nullptr);
    EXPECT_EQ(proxy->GetFieldByIndex(0), first->GetFieldByIndex(0));
}

TEST_F(TBProxyRecordTest, RemovingAFieldRemovesItsBackingEntry)
{
    auto backing = Hold(fFixture.Record("R", {{"A", "1"}, {"B", "2"}}));
    auto proxy = Hold(new TBProxyRecord);
    // The proxy's own field comes first, without a backing record, so that removing it has to
    // shift the borrowed one from index 1 to 0.
    proxy->AddNewField();
    proxy->AddProxyField(backing.get(), backing->GetFieldByIndex(1));
    proxy->RemoveFieldByIndex(-1);
    proxy->RemoveFieldByIndex(2);
    EXPECT_EQ(proxy->GetNumberOfFields(), 2);
    proxy->RemoveFieldByIndex(0);
    ASSERT_EQ(proxy->GetNumberOfFields(), 1);
    // Fields and backing entries must move together. If only the field were removed, index 0 would
    // pair the borrowed "B" with the empty entry of the field that is gone.
    EXPECT_EQ(proxy->GetBackingRecord(0), backing.get());
    EXPECT_EQ(proxy->Resolve("b"), backing.get());
}

TEST_F(TBProxyRecordTest, CloneOfAProxyIsAPlainRecordWithCopies)
{
    auto backing = Hold(fFixture.Record("R", {{"A", "1"}}));
    auto proxy = Hold(new TBProxyRecord);
    proxy->SetUniqueIdentifier("P");
    proxy->AddProxyField(backing.get(), backing->GetFieldByIndex(0));
    // The clone owns copies of the borrowed fields and needs no backing record, so it resolves "a"
    // to itself where the proxy would answer the backing record.
    auto clone = Hold(proxy->Clone());
    EXPECT_FALSE(clone->IsProxy());
    EXPECT_EQ(clone->GetUniqueIdentifier(), PMString("P"));
    EXPECT_NE(clone->GetFieldByIndex(0), backing->GetFieldByIndex(0));
    EXPECT_EQ(clone->Resolve("a"), clone.get());
}

}  // namespace

namespace {

// Combined projects: the key of a record follows the source its "datasource" field names.
class TBMultipleSourcesKeyTest : public ::testing::Test {
protected:
    // The source's name is what the "datasource" field is compared with. The key prefix goes in
    // front of the finished key, and the field prefix tells which fields belong to the source.
    void SetUp() override
    {
        ITBExternalDataManager::SourcePtr source = fManager.NewExternalDataSource();
        source->SetName("Shop");
        source->SetKeyPrefix("P-");
        source->SetFieldPrefix("p_");
        fManager.AddExternalDataSource(source);
    }

    // The record is returned without a holder, so callers wrap it in Hold at once. It mixes one
    // key field of the main source, "id", with two of the shop, "p_id" and "p_sub", so that each
    // choice of fields gives a different key.
    TBRecord* Record(const char* sourceName)
    {
        return fFixture.Record("old", {{"datasource", sourceName},
                                       {"id", "1", true},
                                       {"p_id", "7", true},
                                       {"p_name", "x"},
                                       {"p_sub", "2", true}});
    }

    RecordFixture fFixture;
    TBExternalDataManager fManager{nullptr};
};

// Only key fields whose names start with "p_" take part, so "id" is left out and 7 and 2 are
// joined. The key prefix is added once, before the whole key and not before each part.
TEST_F(TBMultipleSourcesKeyTest, ASourceRecordTakesThePrefixAndItsOwnKeyFields)
{
    auto record = Hold(Record("Shop"));
    record->BuildUniqueIdentifier_MultipleSources(&fManager);
    EXPECT_EQ(record->GetUniqueIdentifier(), PMString("P-7||2"));
}

// An empty "datasource" stands for the main source: the two "p_" key fields are skipped and "id"
// alone gives "1", without a prefix.
TEST_F(TBMultipleSourcesKeyTest, AMainSourceRecordSkipsTheKeyFieldsOfSources)
{
    auto record = Hold(Record(""));
    record->BuildUniqueIdentifier_MultipleSources(&fManager);
    EXPECT_EQ(record->GetUniqueIdentifier(), PMString("1"));
}

// An unknown name is not treated like an empty one. All key fields are joined in order, those of
// the shop included, and no prefix is added; a record lacking the "datasource" field gets the same
// treatment.
TEST_F(TBMultipleSourcesKeyTest, AnUnknownSourceOrNoSourceFieldFallsBackToThePlainKey)
{
    auto unknown = Hold(Record("Elsewhere"));
    unknown->BuildUniqueIdentifier_MultipleSources(&fManager);
    EXPECT_EQ(unknown->GetUniqueIdentifier(), PMString("1||7||2"));

    auto plain = Hold(fFixture.Record("old", {{"id", "1", true}, {"p_id", "7", true}}));
    plain->BuildUniqueIdentifier_MultipleSources(&fManager);
    EXPECT_EQ(plain->GetUniqueIdentifier(), PMString("1||7"));
}

}  // namespace
