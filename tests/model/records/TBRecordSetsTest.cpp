// Record traits, record sets and their collection: equality, no duplicates, streams and
// texts.

#include "TBRecordSets.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Stands in wherever ReadWrite asks for an implementation id. The same value serves writing and
// reading throughout these tests.
constexpr ImplementationID kNoImpl{0};

WideString W(const char* text)
{
    return WideString(text);
}

TBRecordTrait Key(const char* value)
{
    return TBRecordTrait(TBRecordTrait::eKeyMatch, W(value));
}

TBRecordTrait Field(const char* field, const char* value)
{
    return TBRecordTrait(TBRecordTrait::eFieldMatch, W(field), W(value));
}

TBRecordSet Set(std::initializer_list<TBRecordTrait> traits)
{
    TBRecordSet set;
    for (const TBRecordTrait& trait : traits) set.AddTrait(trait);
    return set;
}

// Takes a non-const reference because ReadWrite serves both directions: a default-constructed
// MemoryStream makes it write, one built from bytes makes it read. A const object therefore can't
// be passed here.
template <class T>
std::vector<uint8> Bytes(T& value)
{
    MemoryStream out;
    value.ReadWrite(&out, kNoImpl);
    return out.GetBytes();
}

// Starts from a default-constructed value, so what comes back is what the stream held plus the
// type's defaults. It checks neither the stream state nor leftover bytes, which lets the
// damaged-count test use it as well.
template <class T>
T Read(const std::vector<uint8>& bytes)
{
    T value;
    MemoryStream in(bytes);
    value.ReadWrite(&in, kNoImpl);
    return value;
}

TEST(TBRecordTraitTest, EqualityIgnoresCaseButNotTypeOrFieldName)
{
    struct Case {
        TBRecordTrait a, b;
        bool equal;
    };
    // Each row changes one thing. Key("x") against Field("", "x") has the same value and an empty
    // field name, so the match type alone must tell them apart. The Colour and Size rows share
    // type and value, so there the field name decides.
    const Case cases[] = {
        {Key("AB-1"), Key("ab-1"), true},
        {Key("ab-1"), Key("ab-12"), false},
        {Key("x"), Field("", "x"), false},
        {Field("Colour", "Red"), Field("colour", "RED"), true},
        {Field("Colour", "Red"), Field("Size", "Red"), false},
        {TBRecordTrait(), TBRecordTrait(TBRecordTrait::eUndefined, W(""), W("")), true},
        {TBRecordTrait(TBRecordTrait::eUndefined, W("f"), W("v")), Field("f", "v"), false},
        // A key match built with a field name still compares it.
        {TBRecordTrait(TBRecordTrait::eKeyMatch, W("f"), W("v")), Key("v"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << c.b.ToString();
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(TBRecordSetTest, SetsHoldEachTraitOnceAndCompareInOrder)
{
    // K1 is refused as equal to k1, while the field match on Group stays although its value is k1
    // too, because its type differs. Three traits offered, two held.
    TBRecordSet set = Set({Key("k1"), Key("K1"), Field("Group", "k1")});
    EXPECT_EQ(set.Length(), 2) << "a trait differing only in case adds nothing";
    EXPECT_TRUE(set.ContainsTrait(Field("GROUP", "K1")));
    EXPECT_FALSE(set.ContainsTrait(Key("k2")));

    // The same traits in another order make a different set, and so does a set that is only the
    // beginning of another.
    const TBRecordSet forward = Set({Key("a"), Key("b")});
    const TBRecordSet backward = Set({Key("b"), Key("a")});
    EXPECT_FALSE(forward == backward);
    EXPECT_TRUE(forward == Set({Key("A"), Key("B")}));
    EXPECT_FALSE(forward == Set({Key("a")}));
    EXPECT_TRUE(TBRecordSet() == TBRecordSet());

    // The collection refuses duplicates by the same comparison: A, B is already held as a, b, but
    // b, a counts as a new set.
    TBRecordSets sets;
    sets.AddRecordSet(forward);
    sets.AddRecordSet(Set({Key("A"), Key("B")}));
    EXPECT_EQ(sets.Length(), 1);
    EXPECT_TRUE(sets.ContainsRecordSet(forward));
    EXPECT_FALSE(sets.ContainsRecordSet(backward));
    sets.AddRecordSet(backward);
    EXPECT_EQ(sets.Length(), 2);
}

// Whichever way a set got its traits (added, copied, assigned, read from a stream over
// what it held), an equal trait is refused and any other one is taken, in order.
TEST(TBRecordSetTest, EveryWayOfFillingASetKnowsWhatItHolds)
{
    // The escapes are the UTF-8 bytes of a capital A umlaut, and the small one is used further
    // down, so ignoring case has to reach beyond ASCII. Red appears under two field names, so a
    // lookup by value alone would mix them up.
    TBRecordSet original = Set({Key("\xC3\x84rmel-1"), Field("Colour", "Red"), Field("Size", "Red")});
    ASSERT_EQ(original.Length(), 3);

    TBRecordSet copied(original);
    // The set assigned to and the set read into both start with a trait of their own. Those two
    // traits are offered again below and must be taken as new, which fails if a lookup still
    // remembers contents that were replaced.
    TBRecordSet assigned = Set({Key("other")});
    assigned = original;
    TBRecordSet read = Set({Key("held before")});
    MemoryStream in(Bytes(original));
    read.ReadWrite(&in, kNoImpl);
    // Each set is first offered its three traits in other case and stays at 3, then takes four new
    // ones. The text comparison checks all seven and their order.
    for (TBRecordSet* set : {&copied, &assigned, &read}) {
        for (const TBRecordTrait& equal : {Key("\xC3\xA4RMEL-1"), Field("COLOUR", "red"), Field("size", "RED")})
            set->AddTrait(equal);
        EXPECT_EQ(set->Length(), 3);
        for (const TBRecordTrait& other : {Key("other"), Key("held before"), Key("Red"), Field("Colour", "Blue")})
            set->AddTrait(other);
        EXPECT_EQ(set->ToString(), Set({Key("\xC3\x84rmel-1"), Field("Colour", "Red"), Field("Size", "Red"),
                                        Key("other"), Key("held before"), Key("Red"), Field("Colour", "Blue")})
                                       .ToString());
    }

    // A key match given a field name is told apart by it.
    EXPECT_EQ(Set({TBRecordTrait(TBRecordTrait::eKeyMatch, W("f"), W("v")), Key("v")}).Length(), 2);
}

// A collection of many sets, however it got them (added, copied, assigned, read from a stream
// over what it held), refuses a set equal to one it holds, whichever it is, and takes others.
TEST(TBRecordSetTest, EveryWayOfFillingTheSetsKnowsWhatTheyHold)
{
    TBRecordSets original;
    std::vector<std::string> keys;
    // The keys run from SK-0 to SK-299, so SK-300 further down is the first one not held.
    for (int i = 0; i < 300; ++i) keys.push_back("SK-" + std::to_string(i));
    for (const std::string& key : keys) original.AddRecordSet(Set({Key(key.c_str()), Field("Group", "g")}));
    ASSERT_EQ(original.Length(), 300);

    TBRecordSets copied(original);
    TBRecordSets assigned;
    assigned.AddRecordSet(Set({Key("other")}));
    assigned = original;
    TBRecordSets read;
    read.AddRecordSet(Set({Key("held before")}));
    MemoryStream in(Bytes(original));
    read.ReadWrite(&in, kNoImpl);
    for (TBRecordSets* sets : {&original, &copied, &assigned, &read}) {
        for (const std::string& key : keys) {
            // Gives each key another spelling: SK-7 is already upper case, so only its first
            // letter changes and the result is sK-7. The cast to unsigned char is needed because
            // toupper is undefined for negative char values.
            std::string upper = key;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            sets->AddRecordSet(Set({Key(("s" + upper.substr(1)).c_str()), Field("GROUP", "G")}));
        }
        EXPECT_EQ(sets->Length(), 300);
        // Holds the same two traits as a stored set but in reverse order, so it must not be found.
        EXPECT_FALSE(sets->ContainsRecordSet(Set({Field("Group", "g"), Key("SK-7")}))) << "another order";
        // The first two were the contents of the assigned and the read collection before they were
        // overwritten. All three must be taken, giving 300 + 3 = 303.
        for (const char* other : {"other", "held before", "SK-300"}) sets->AddRecordSet(Set({Key(other)}));
        EXPECT_EQ(sets->Length(), 303);
        EXPECT_TRUE(sets->ContainsRecordSet(Set({Key("held BEFORE")})));
    }
}

TEST(TBRecordSetTest, AssigningCopiesCountsAndTimeEvenWithoutSets)
{
    // The source holds no sets but does carry a record count and a time, so an assignment that
    // stopped early on an empty source would lose both. The time needs more than 32 bits: cut to
    // 32 it would come back as 1.
    TBRecordSets source;
    source.SetNumberOfRecords(12);
    source.SetLatestModificationTime(0x1'0000'0001ULL);
    TBRecordSets target;
    target.AddRecordSet(Set({Key("old")}));
    target = source;
    EXPECT_EQ(target.Length(), 0);
    EXPECT_EQ(target.GetNumberOfRecords(), 12);
    EXPECT_EQ(target.GetLatestModificationTime(), 0x1'0000'0001ULL);

    TBRecordSet copy = Set({Key("a"), Field("f", "v")});
    TBRecordSet assigned = Set({Key("z")});
    assigned = copy;
    EXPECT_TRUE(assigned == copy);
    EXPECT_TRUE(TBRecordSet(copy) == copy);
}

TEST(TBRecordSetTest, StreamsRoundTripWithFieldNamesOnlyWhereNeeded)
{
    TBRecordSets sets;
    // One trait of each type, so that the round trip covers the forms with and without a field
    // name.
    sets.AddRecordSet(Set({Key("k1"), Field("Group", "Shoes"), TBRecordTrait(TBRecordTrait::eUndefined, W("u"), W("v"))}));
    sets.AddRecordSet(Set({Key("k2")}));
    sets.SetNumberOfRecords(3);
    sets.SetLatestModificationTime(1'700'000'000ULL);

    const TBRecordSets read = Read<TBRecordSets>(Bytes(sets));
    EXPECT_EQ(read.ToString(), sets.ToString());
    EXPECT_EQ(read.GetNumberOfRecords(), 3);
    EXPECT_EQ(read.GetLatestModificationTime(), 1'700'000'000ULL);
    ASSERT_EQ(read.Length(), 2);
    // Needed beside the text comparison: an undefined trait prints as eFieldMatch, so a changed
    // type would not show in the text, but it does in the equality.
    EXPECT_TRUE(*read.begin() == *sets.begin());

    // A key match writes no field name, so one given anyway does not come back; types 0
    // and 2 keep theirs.
    TBRecordTrait keyWithName(TBRecordTrait::eKeyMatch, W("ignored"), W("k"));
    // The bytes come to 14. The one-character value takes the last 4 + 2 of them, which leaves no
    // room for the field name.
    std::vector<uint8> keyBytes = Bytes(keyWithName);
    EXPECT_EQ(keyBytes.size(), 4u + 4u + 4u + 2u) << "version, type, value";
    EXPECT_TRUE(Read<TBRecordTrait>(keyBytes).GetMatchField().empty());
    TBRecordTrait undefined(TBRecordTrait::eUndefined, W("u"), W("v"));
    EXPECT_EQ(Read<TBRecordTrait>(Bytes(undefined)).GetMatchField(), W("u"));
}

TEST(TBRecordSetTest, AStreamListingATraitTwiceLoadsItOnce)
{
    // Built by hand, because a set refuses the second spelling of k1 and so could not write such a
    // stream itself. The layout is version, count, then the traits one after another.
    MemoryStream out;
    int32 version = 1, count = 3;
    out.XferInt32(version);
    out.XferInt32(count);
    TBRecordTrait a = Key("k1"), b = Key("K1"), c = Field("f", "v");
    for (TBRecordTrait* trait : {&a, &b, &c}) trait->ReadWrite(&out, kNoImpl);

    TBRecordSet set = Read<TBRecordSet>(out.GetBytes());
    // The stream announces three traits and two are kept, so the length after loading need not
    // match the count that was read.
    EXPECT_EQ(set.Length(), 2);
    EXPECT_TRUE(set == Set({Key("k1"), Field("f", "v")}));
    EXPECT_LT(Bytes(set).size(), out.GetBytes().size()) << "written again it is shorter";
}

TEST(TBRecordSetTest, ADamagedCountEndsWithTheStream)
{
    MemoryStream out;
    // The count claims over two thousand million traits and one follows. Reading must stop at the
    // end of the stream and add no trait for a failed read, so the set ends with exactly one. No
    // error is expected here, unlike with the record readers, which throw on such a count.
    int32 version = 1, count = 0x7FFFFFFF;
    out.XferInt32(version);
    out.XferInt32(count);
    TBRecordTrait a = Key("k1");
    a.ReadWrite(&out, kNoImpl);
    const TBRecordSet set = Read<TBRecordSet>(out.GetBytes());
    EXPECT_EQ(set.Length(), 1);
}

TEST(TBRecordSetTest, EmptyRecordSetsStreamAndPrintTheirCountOnly)
{
    TBRecordSets empty;
    empty.SetNumberOfRecords(5);
    // Without sets the stream is 20 bytes, and the record count of 5 is in it but not in the text.
    const std::vector<uint8> bytes = Bytes(empty);
    EXPECT_EQ(bytes.size(), 4u + 4u + 4u + 8u) << "version, count, number of records, time";
    EXPECT_EQ(empty.ToString(), PMString("This record sets object contains 0 sets:\n"));
}

TEST(TBRecordSetTest, TextFormsNameEveryTrait)
{
    TBRecordSets sets;
    // The third trait has the undefined type yet prints as eFieldMatch, so the text does not tell
    // those two types apart. The wording also stays plural for a single set.
    sets.AddRecordSet(Set({Key("k1"), Field("Group", "Shoes"), TBRecordTrait(TBRecordTrait::eUndefined, W("u"), W("v"))}));
    EXPECT_EQ(sets.ToString(), PMString("This record sets object contains 1 sets:\n"
                                        "This record set contains 3 traits:\n"
                                        "Trait type eKeyMatch value='k1'\n"
                                        "Trait type eFieldMatch field='Group' value='Shoes'\n"
                                        "Trait type eFieldMatch field='u' value='v'\n"));
}

}  // namespace
