// Sort and group options: their look-ups and level operations, and their stream and XML
// forms (old group schemas included).

#include "ViewPartsFixture.h"

#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "TBDSVGroupOptions.h"
#include "TBDSVSortOptions.h"

#include <string>

namespace {

using SortCriteria = ITBDSVSortOptions::SortCriteria;
using GroupCriteria = ITBDSVGroupOptions::GroupCriteria;

// Holds one sort part and one group part, each on its own command boss, so the options are tested
// without a view. The Dump helpers turn a whole criteria list into one short string, which lets a
// single comparison check the order, count and content of the levels together.
class SortGroupOptionsTest : public ViewPartsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ViewPartsFixture::SetUp());
        fSort = NewPart<ITBDSVSortOptions>(kTBDSVSetSortOptionsCmdBoss);
        fGroup = NewPart<ITBDSVGroupOptions>(kTBDSVSetGroupOptionsCmdBoss);
        ASSERT_TRUE(fSort && fGroup);
    }
    // The parts are released before the base fixture tears down, because as members they would
    // otherwise live until the fixture object itself is destroyed.
    void TearDown() override
    {
        fSort = InterfacePtr<ITBDSVSortOptions>();
        fGroup = InterfacePtr<ITBDSVGroupOptions>();
        ViewPartsFixture::TearDown();
    }

    // The position is given by hand and is not looked up from the name, so a test can let the two
    // disagree.
    static SortCriteria By(const char* name, int32 index, bool16 ascending = kTrue)
    {
        SortCriteria criterion;
        criterion.fName = PMString(name);
        criterion.fIndex = index;
        criterion.fAscending = ascending;
        return criterion;
    }

    // Each criterion becomes name#position and a sign for its direction: By("Price", 4, kFalse)
    // gives "Price#4-", and without its name "#4-".
    static std::string Dump(const ITBDSVSortOptions* sort)
    {
        std::string out;
        for (const SortCriteria& c : sort->GetCriteriaList())
            out +=
                (out.empty() ? "" : " ") + Text(c.fName) + "#" + std::to_string(c.fIndex) + (c.fAscending ? "+" : "-");
        return out;
    }

    // "field/display" per level, with "=value" (and "!" when locked) for a matched level.
    static std::string Dump(const ITBDSVGroupOptions* group)
    {
        std::string out;
        for (const GroupCriteria& c : group->GetCriteriaList()) {
            out += (out.empty() ? "" : " ") + Text(c.fField) + "/" + Text(c.fDisplay) + (c.fAscending ? "" : "-");
            // A sort field shows after "^" only when there is one, and a descending level has a
            // "-" before it. An ascending Country level sorted by Code and locked to DE reads
            // "Country/Country^Code=DE!".
            if (!Text(c.fSort).empty()) out += "^" + Text(c.fSort);
            if (c.fHasMatchValue) out += "=" + Text(c.fMatchValue) + (c.fMatchLock ? "!" : "");
        }
        return out;
    }

    // Without a match value the level keeps a new criterion's match members, and the locked
    // argument has no effect.
    static GroupCriteria Level(const char* field, const char* match = nullptr, bool16 locked = kFalse)
    {
        GroupCriteria level;
        level.fField = PMString(field);
        level.fDisplay = PMString(field);
        if (match) {
            level.fHasMatchValue = kTrue;
            level.fMatchValue = PMString(match);
            level.fMatchLock = locked;
        }
        return level;
    }

    void SetLevels(std::initializer_list<GroupCriteria> levels)
    {
        fGroup->SetCriteriaList(K2Vector<GroupCriteria>(levels));
    }

    InterfacePtr<ITBDSVSortOptions> fSort;
    InterfacePtr<ITBDSVGroupOptions> fGroup;
};

TEST_F(SortGroupOptionsTest, SortStreamKeepsPositionsAndDirectionsButNotNames)
{
    fSort->SetCriteriaList(K2Vector<SortCriteria>{By("Name", 1), By("Price", 4, kFalse)});
    auto copy = NewPart<ITBDSVSortOptions>(kTBDSVSetSortOptionsCmdBoss);
    StreamInto(static_cast<TBDSVSortOptions*>(fSort.get()), static_cast<TBDSVSortOptions*>(copy.get()),
               kTBDSVSortOptionsImpl);
    EXPECT_EQ(Dump(copy), "#1+ #4-");

    // The project's fields stand at 0 to 2, so position 1 gets the name Name back while position 4
    // has no field.
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    for (const char* name : {"Code", "Name", "Colour"}) Add(name);
    copy->ConvertIndexToName(fList);
    EXPECT_EQ(Dump(copy), "Name#1+") << "a position past the fields is dropped";
    // The other direction looks up by name: Price is not a field of this project and its criterion
    // goes, while Name is found at 1.
    fSort->ConvertNameToIndex(fList);
    EXPECT_EQ(Dump(fSort), "Name#1+");
}

TEST_F(SortGroupOptionsTest, SortCompareLooksAtNamesWithCaseAndDirections)
{
    auto other = NewPart<ITBDSVSortOptions>(kTBDSVSetSortOptionsCmdBoss);
    fSort->SetCriteriaList(K2Vector<SortCriteria>{By("Name", 1)});
    // Positions 1 and 7 differ but the names agree, so the lists count as equal; a name differing
    // in case or an extra criterion makes them unequal.
    other->SetCriteriaList(K2Vector<SortCriteria>{By("Name", 7)});
    EXPECT_TRUE(fSort->Compare(other));
    other->SetCriteriaList(K2Vector<SortCriteria>{By("name", 1)});
    EXPECT_FALSE(fSort->Compare(other));
    other->SetCriteriaList(K2Vector<SortCriteria>{By("Name", 1), By("Price", 2)});
    EXPECT_FALSE(fSort->Compare(other));
}

TEST_F(SortGroupOptionsTest, SortXMLRoundTrip)
{
    fSort->SetCriteriaList(K2Vector<SortCriteria>{By("Name", 1), By("Price", 4, kFalse)});
    const std::string written = WriteXML(fSort.get(), "sort");
    EXPECT_EQ(written,
              "<sort><field name=Name ascending=true></field><field name=Price ascending=false></field></sort>");
    auto copy = NewPart<ITBDSVSortOptions>(kTBDSVSetSortOptionsCmdBoss);
    // The XML holds names but no positions, so both criteria come back at 0 until
    // ConvertNameToIndex is run against a field list.
    ASSERT_TRUE(ReadXML(copy.get(), "sort", R"(<sort><field name="Name" ascending="Y"/><field name="Price"/></sort>)"));
    EXPECT_EQ(Dump(copy), "Name#0+ Price#0+") << "a missing direction keeps the new criterion's";
}

TEST_F(SortGroupOptionsTest, AddOrRemoveTogglesALevelUpToTheLimit)
{
    SetLevels({Level("Price")});
    // The field is found whatever its case, so "price" removes Price. The second call finds
    // nothing and adds a level, with the given spelling as both field and display.
    EXPECT_TRUE(fGroup->AddOrRemove("price"));
    EXPECT_EQ(Dump(fGroup), "");
    EXPECT_TRUE(fGroup->AddOrRemove("price"));
    EXPECT_EQ(Dump(fGroup), "price/price");

    // The list is filled with equal levels named F, so New matches none of them and could only be
    // added; at the limit the call answers false and the count stays.
    K2Vector<GroupCriteria> full(ITBDSVGroupOptions::kMaxLevels, Level("F"));
    fGroup->SetCriteriaList(full);
    EXPECT_FALSE(fGroup->AddOrRemove("New"));
    EXPECT_EQ(fGroup->CountCriteria(), ITBDSVGroupOptions::kMaxLevels);
}

TEST_F(SortGroupOptionsTest, LockedMatchesSetTheUnlockedPosition)
{
    // The last locked level is C at index 2, which puts the unlocked position at 3. Only D can be
    // removed; B is held although it is not locked itself.
    SetLevels({Level("A", "1", kTrue), Level("B", "2"), Level("C", "3", kTrue), Level("D")});
    EXPECT_FALSE(fGroup->CanRemove("a"));
    EXPECT_FALSE(fGroup->CanRemove("B")) << "before the last locked level";
    EXPECT_TRUE(fGroup->CanRemove("D"));
    EXPECT_EQ(fGroup->CountMatchableValues(), 3);
    EXPECT_TRUE(fGroup->HasMatchableValues());

    // With kTrue clearing respects the unlocked position, 3 here, so the matches of A, B and C
    // stay. With kFalse it starts at the given level 1 and takes even C's locked match.
    fGroup->ClearMatchNames(0, kTrue);
    EXPECT_EQ(Dump(fGroup), "A/A=1! B/B=2 C/C=3! D/D");
    fGroup->ClearMatchNames(1, kFalse);
    EXPECT_EQ(Dump(fGroup), "A/A=1! B/B C/C D/D");
    fGroup->RemoveAll(kTrue);
    EXPECT_EQ(Dump(fGroup), "A/A=1!") << "only the locked first level is left before the unlocked position";

    // With C locked again the unlocked position is back at 3, so RemoveAll drops D alone and three
    // levels remain.
    SetLevels({Level("A", "1", kTrue), Level("B", "2"), Level("C", "3", kTrue), Level("D")});
    fGroup->RemoveAll(kTrue);
    EXPECT_EQ(fGroup->CountCriteria(), 3);
    // Matchable values are counted from the first level up to the first one without a match: B
    // ends the count at 1, although C has a value.
    SetLevels({Level("A", "1"), Level("B"), Level("C", "3")});
    EXPECT_EQ(fGroup->CountMatchableValues(), 1);
}

TEST_F(SortGroupOptionsTest, LookUpsByFieldAndLevel)
{
    SetLevels({Level("Country"), Level("City"), Level("Street")});
    // Levels count from 1 here: 0 gives an empty key, 2 the second field, and a level past the end
    // the last field.
    EXPECT_EQ(Text(fGroup->GetGroupKey(0)), "");
    EXPECT_EQ(Text(fGroup->GetGroupKey(2)), "City");
    EXPECT_EQ(Text(fGroup->GetGroupKey(7)), "Street");
    PMString display("untouched");
    EXPECT_FALSE(fGroup->GetGroupsDisplayField("Zip", display));
    EXPECT_EQ(Text(display), "untouched");
    // The display now differs from the field, so the look-up below shows that it answers the
    // display and not the field name.
    GroupCriteria city = Level("City");
    city.fDisplay = "CityName";
    EXPECT_TRUE(fGroup->SetCriteria("CITY", city));
    EXPECT_TRUE(fGroup->GetGroupsDisplayField("city", display));
    EXPECT_EQ(Text(display), "CityName");
    EXPECT_TRUE(fGroup->IsGroupedBy("street"));
}

TEST_F(SortGroupOptionsTest, GroupStreamReadsEveryOldSchema)
{
    GroupCriteria full = Level("Country", "DE", kTrue);
    full.fSort = "Code";
    full.fMatchName = "Germany";
    SetLevels({full, Level("City")});
    fGroup->SetGroupOptionValue(3);
    fGroup->SetHideSingleEmptyGroups(kTrue);
    auto copy = NewPart<ITBDSVGroupOptions>(kTBDSVSetGroupOptionsCmdBoss);
    StreamInto(static_cast<TBDSVGroupOptions*>(fGroup.get()), static_cast<TBDSVGroupOptions*>(copy.get()),
               kTBDSVGroupOptionsImpl);
    EXPECT_TRUE(copy->Compare(fGroup));
    EXPECT_EQ(copy->GetGroupOptionValue(), 3);
    EXPECT_TRUE(copy->GetHideSingleEmptyGroups());

    // Older schemas stop after the reserved flag (2) or after the sort field (3).
    struct Case {
        int16 fSchema;
        const char* fExpected;
    } cases[] = {{2, "Country/Country"}, {3, "Country/Country^Code"}, {4, "Country/Country^Code=DE!"}};
    // Each old layout is written by hand in stream order: schema, count, then field, display,
    // direction and reserved flag per level, with the sort field from schema 3 and the match
    // members from schema 4. The option value and hide flag end every layout.
    for (const Case& c : cases) {
        MemoryStream out;
        int16 schema = c.fSchema;
        int16 count = 1;
        bool16 yes = kTrue;
        bool16 no = kFalse;
        // Unlike the 3 copied before, 9 can only come from this stream, and it arrives only if the
        // level before it was read to its exact length.
        int32 value = 9;
        out.XferInt16(schema);
        out.XferInt16(count);
        PMString("Country").ReadWrite(&out);
        PMString("Country").ReadWrite(&out);
        out.XferBool(yes);
        out.XferBool(no);
        if (schema >= 3) PMString("Code").ReadWrite(&out);
        if (schema >= 4) {
            out.XferBool(yes);
            PMString("DE").ReadWrite(&out);
            PMString("Germany").ReadWrite(&out);
            out.XferBool(yes);
        }
        out.XferInt32(value);
        out.XferBool(yes);
        MemoryStream in(out.GetBytes());
        // The same part is read into each time and still holds the full levels at first, so
        // "Country/Country" for schema 2 also shows that earlier levels, sort field and match are
        // replaced.
        static_cast<TBDSVGroupOptions*>(copy.get())->ReadWrite(&in, kTBDSVGroupOptionsImpl);
        EXPECT_EQ(Dump(copy), c.fExpected) << "schema " << c.fSchema;
        EXPECT_EQ(copy->GetGroupOptionValue(), 9) << "schema " << c.fSchema;
    }
}

TEST_F(SortGroupOptionsTest, GroupXMLWritesMatchesOnlyForMatchedLevels)
{
    // Levels are written as group elements inside a group element. City has no match, so both
    // match attributes are absent, while an empty sort is still written.
    SetLevels({Level("Country", "DE", kTrue), Level("City")});
    fGroup->SetHideSingleEmptyGroups(kTrue);
    EXPECT_EQ(WriteXML(fGroup.get(), "group"),
              "<group hidesingleemptygroups=true>"
              "<group field=Country display=Country sort= ascending=true matchvalue=DE matchlock=true></group>"
              "<group field=City display=City sort= ascending=true></group></group>");

    auto copy = NewPart<ITBDSVGroupOptions>(kTBDSVSetGroupOptionsCmdBoss);
    // Sort and direction are left out here, yet the result equals the written levels: a missing
    // sort reads as empty and a missing direction as ascending.
    ASSERT_TRUE(ReadXML(
        copy.get(), "group",
        R"(<group hidesingleemptygroups="true"><group field="Country" display="Country" matchvalue="DE" matchlock="true"/><group field="City" display="City"/></group>)"));
    EXPECT_TRUE(copy->Compare(fGroup));
    EXPECT_TRUE(copy->GetHideSingleEmptyGroups());

    // Reading more levels than allowed still succeeds, but the list stops at kMaxLevels, the limit
    // AddOrRemove also keeps.
    std::string many = "<group>";
    for (int i = 0; i < 1200; ++i) many += "<group field=\"F" + std::to_string(i) + "\"/>";
    ASSERT_TRUE(ReadXML(copy.get(), "group", many + "</group>"));
    EXPECT_EQ(copy->CountCriteria(), ITBDSVGroupOptions::kMaxLevels);
}

}  // namespace
