#include "VersionRecordsFixture.h"

#include "TBVersionSlots.h"

using SlotsTest = VersionRecordsTest;

TEST_F(SlotsTest, PageAndPositionMakeTheSlotNameAndBadValuesAreDataErrors)
{
    struct Case {
        Row row;
        const char* slots;
        const char* error;
    };
    const Case cases[] = {
        {{"K1", "Lamp", "DE", "3", "2"}, "3::::2 ", ""},
        {{"K1", "Lamp", "DE", "abc", "2"}, "", "Invalid value for page index abc"},
        {{"K1", "Lamp", "DE", "3", "x1"}, "", "Invalid position index x1"},
        {{"K1", "Lamp", "DE", nullptr, "2"}, "", "\"Page\" is neither a field nor a special field name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST)->EmptyList();
        Add(c.row);
        Refresh();
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(Join(Data()->GetSlotNames()), c.slots);
    }
}

TEST_F(SlotsTest, SlotNamesSortByPageThenPositionWithTextsLast)
{
    Add({{"K1", "a", "DE", "10", "1"},
         {"K2", "b", "DE", "2", "3"},
         {"K3", "c", "DE", "2", "1"},
         {"K4", "d", "DE", "1", "20"}});
    Refresh();
    EXPECT_EQ(Join(Data()->GetSlotNames()), "1::::20 2::::1 2::::3 10::::1 ");

    const auto less = TBVersionSlotNames::Less;
    EXPECT_TRUE(less(PMString("2::::1"), PMString("10::::1")));
    EXPECT_FALSE(less(PMString("10::::1"), PMString("2::::1")));
    EXPECT_TRUE(less(PMString("9::::9"), PMString("abc")));
    EXPECT_TRUE(less(PMString("abc"), PMString("abd")));
    EXPECT_FALSE(less(PMString("abc"), PMString("9::::9")));
}

TEST_F(SlotsTest, RecordsOfOneVersionInOneSlotAreMembersZeroAndOne)
{
    ITBRecord* first = Add({"K1", "Lamp", "DE", "1", "1"});
    ITBRecord* second = Add({"K2", "Lamp 2", "DE", "1", "1"});
    ITBRecord* french = Add({"K3", "Lampe", "FR", "1", "1"});
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_EQ(Data()->GetVSlotMemberIndex(Data()->FindVersionRecord(first)), 0);
    EXPECT_EQ(Data()->GetVSlotMemberIndex(Data()->FindVersionRecord(second)), 1);
    EXPECT_EQ(Data()->GetVSlotMemberIndex(Data()->FindVersionRecord(french)), 0);
    VersionSlotRecords* entry = Data()->FindVersionSlotRecords(VersionSlot(PMString("DE"), PMString("1::::1")));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->fMemberCount, 2);
    EXPECT_EQ(Keys(entry->fRecords), "K1 K2 ");

    TBRefCountedList<ITBRecord> records;
    EXPECT_TRUE(fVersions->GetSlotRecords(VersionSlot(PMString("de"), PMString("1::::1")), records));
    EXPECT_EQ(Keys(records), "K1 K2 ");
    std::vector<VersionRecord*> family;
    Data()->GetVRecordsInFamily(Data()->FindVersionRecord(french), family);
    EXPECT_EQ(family.size(), 3u);
}

TEST_F(SlotsTest, NamesDifferingInCaseAreOneSlotWithTwoNames)
{
    // A slot is compared case-blind, its names are kept as they are.
    Data()->SetVersioningMethod(ITBVersionData::kFieldBased);
    K2Vector<PMString> fields;
    fields.push_back(PMString("Name"));
    Data()->SetCommonFieldNames(fields);
    Add({{"K1", "Lamp", "DE", "1", "1"}, {"K2", "LAMP", "DE", "1", "1"}, {"K3", "lamp", "FR", "1", "1"}});
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_EQ(Data()->GetSlotNames().size(), 3u);
    VersionSlotRecords* entry = Data()->FindVersionSlotRecords(VersionSlot(PMString("DE"), PMString("Lamp")));
    ASSERT_TRUE(entry);
    EXPECT_EQ(Keys(entry->fRecords), "K1 K2 ");
    EXPECT_TRUE(fVersions->IsSlotPopulated(VersionSlot(PMString("FR"), PMString("LAMP"))));
    K2Vector<PMString> populated;
    fVersions->GetPopulatedSlots(PMString("FR"), populated);
    EXPECT_EQ(populated.size(), 3u);
}

TEST_F(SlotsTest, ASlotFirstMetThroughADeletedRecordIsNotPopulated)
{
    ITBRecord* gone = Add({"K1", "Lamp", "DE", "1", "1"});
    gone->SetSynchroniseStatus(ITBRecord::kDeleted);
    Add({{"K2", "Sofa", "DE", "2", "1"}, {"K3", "Lampe", "FR", "1", "1"}});
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_FALSE(fVersions->IsSlotPopulated(VersionSlot(PMString("DE"), PMString("1::::1"))));
    EXPECT_TRUE(fVersions->IsSlotPopulated(VersionSlot(PMString("FR"), PMString("1::::1"))));
    EXPECT_EQ(Join(Data()->GetSlotNames()), "1::::1 2::::1 ");
    K2Vector<PMString> populated;
    fVersions->GetPopulatedSlots(PMString("DE"), populated);
    EXPECT_EQ(Join(populated), "2::::1 ");
}

TEST_F(SlotsTest, TheIteratorWalksSlotNamesOuterAndVersionsInner)
{
    K2Vector<PMString> versions, slots;
    versions.push_back(PMString("DE"));
    versions.push_back(PMString("FR"));
    slots.push_back(PMString("1::::1"));
    slots.push_back(PMString("2::::1"));
    VersionSlotIterator walk(versions, slots);
    std::string pairs;
    while (const VersionSlot* slot = walk.Next())
        pairs += slot->GetVersion().GetUTF8String() + "/" + slot->GetSlot().GetUTF8String() + " ";
    EXPECT_EQ(pairs, "DE/1::::1 FR/1::::1 DE/2::::1 FR/2::::1 ");
    VersionSlotIterator none(versions, K2Vector<PMString>());
    EXPECT_EQ(none.Next(), nullptr);
}
