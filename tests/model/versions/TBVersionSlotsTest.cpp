/*
 * Records go in through the fixture, a refresh turns them into version data, and the checks then
 * read back slot names, slot members and errors. A slot name is either page and position joined by
 * "::::" or, with the field-based method, the values of the common fields joined the same way.
 * Tests that start from records must refresh before they read anything, because slots are built by
 * the refresh. The others call the parser, the comparison and the iterator directly with names
 * made by hand. Join puts a space after every name, which is why the expected lists end in one.
 */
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
    // The first row has page 3 and position 2, so its slot is "3::::2". A value that is not a
    // number is quoted in the message, while a null page is reported as an unknown field instead.
    // In all the failing cases no slot name may be left over.
    const Case cases[] = {
        {{"K1", "Lamp", "DE", "3", "2"}, "3::::2 ", ""},
        {{"K1", "Lamp", "DE", "abc", "2"}, "", "Invalid value for page index abc"},
        {{"K1", "Lamp", "DE", "3", "x1"}, "", "Invalid position index x1"},
        {{"K1", "Lamp", "DE", nullptr, "2"}, "", "\"Page\" is neither a field nor a special field name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The cases share one project, so without this the record of an earlier case would still
        // be there and add its own slot or error.
        InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST)->EmptyList();
        Add(c.row);
        Refresh();
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(Join(Data()->GetSlotNames()), c.slots);
    }
}

TEST_F(SlotsTest, SlotNamesSortByPageThenPositionWithTextsLast)
{
    // The order must be numeric: compared as text, "10::::1" would come before "2::::1". Page
    // decides first, so "1::::20" leads in spite of having the highest position.
    Add({{"K1", "a", "DE", "10", "1"},
         {"K2", "b", "DE", "2", "3"},
         {"K3", "c", "DE", "2", "1"},
         {"K4", "d", "DE", "1", "20"}});
    Refresh();
    EXPECT_EQ(Join(Data()->GetSlotNames()), "1::::20 2::::1 2::::3 10::::1 ");

    const auto less = [this](const char* a, const char* b) { return Data()->SlotSortProc(PMString(a), PMString(b)); };
    EXPECT_TRUE(less("2::::1", "10::::1"));
    EXPECT_FALSE(less("10::::1", "2::::1"));
    EXPECT_TRUE(less("9::::9", "abc"));
    // By character code "ABD" would come first, since capitals have lower codes than small
    // letters.
    EXPECT_TRUE(less("abc", "ABD")) << "texts compare without letter case";
    EXPECT_FALSE(less("abc", "9::::9"));
}

TEST_F(SlotsTest, RecordsOfOneVersionInOneSlotAreMembersZeroAndOne)
{
    ITBRecord* first = Add({"K1", "Lamp", "DE", "1", "1"});
    ITBRecord* second = Add({"K2", "Lamp 2", "DE", "1", "1"});
    // Same page and position as the two German records but another version, so its member index
    // starts again at 0.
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
    // The version is asked for as "de" although the records say "DE": the version part of the
    // lookup ignores case too.
    EXPECT_TRUE(fVersions->GetSlotRecords(VersionSlot(PMString("de"), PMString("1::::1")), records));
    EXPECT_EQ(Keys(records), "K1 K2 ");
    std::vector<VersionRecord*> family;
    Data()->GetVRecordsInFamily(Data()->FindVersionRecord(french), family);
    // A family spans the versions: K1 and K2 from DE plus K3 from FR, all in slot 1::::1.
    EXPECT_EQ(family.size(), 3u);
}

TEST_F(SlotsTest, NamesDifferingInCaseAreOneSlotWithTwoNames)
{
    // A slot is compared case-blind, its names are kept as they are.
    Data()->SetVersioningMethod(ITBVersionData::kFieldBased);
    // With Name as the only common field, the slot name is the product name, and the equal page
    // and position values play no part.
    K2Vector<PMString> fields;
    fields.push_back(PMString("Name"));
    Data()->SetCommonFieldNames(fields);
    Add({{"K1", "Lamp", "DE", "1", "1"}, {"K2", "LAMP", "DE", "1", "1"}, {"K3", "lamp", "FR", "1", "1"}});
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_EQ(Data()->GetSlotNames().size(), 3u);
    VersionSlotRecords* entry = Data()->FindVersionSlotRecords(VersionSlot(PMString("DE"), PMString("Lamp")));
    ASSERT_TRUE(entry);
    // K1 is "Lamp" and K2 is "LAMP", yet both are members of the one German slot. K3 stays out
    // because its version is FR.
    EXPECT_EQ(Keys(entry->fRecords), "K1 K2 ");
    EXPECT_TRUE(fVersions->IsSlotPopulated(VersionSlot(PMString("FR"), PMString("LAMP"))));
    K2Vector<PMString> populated;
    fVersions->GetPopulatedSlots(PMString("FR"), populated);
    // FR has just the record "lamp", but all three spellings name the slot it fills, so each is
    // listed as populated.
    EXPECT_EQ(populated.size(), 3u);
}

TEST_F(SlotsTest, ASlotFirstMetThroughADeletedRecordIsNotPopulated)
{
    ITBRecord* gone = Add({"K1", "Lamp", "DE", "1", "1"});
    // The status has to be set before the refresh, so that the refresh meets this record as a
    // deleted one and as the first in slot 1::::1.
    gone->SetSynchroniseStatus(ITBRecord::kDeleted);
    Add({{"K2", "Sofa", "DE", "2", "1"}, {"K3", "Lampe", "FR", "1", "1"}});
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_FALSE(fVersions->IsSlotPopulated(VersionSlot(PMString("DE"), PMString("1::::1"))));
    EXPECT_TRUE(fVersions->IsSlotPopulated(VersionSlot(PMString("FR"), PMString("1::::1"))));
    // The name 1::::1 remains because the French K3 uses it. Whether a slot is populated is
    // answered for each version separately.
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
    // Two versions but no slots make no pairs, so the very first call already returns null.
    VersionSlotIterator none(versions, K2Vector<PMString>());
    EXPECT_EQ(none.Next(), nullptr);
}

// Page and position come from the items that the page and position fields name.
TEST_F(SlotsTest, SlotNamesParseIntoPageAndPosition)
{
    struct Case {
        const char* name;
        bool16 parsed;
        int32 page, position;
        const char* pageText;
        const char* positionText;
    };
    // Each item is judged by itself: "x::::3" fails on the page but still gives position 3 and
    // both texts. An empty position, as in "4::::", sets both numbers to -1 and keeps the page
    // text. A third item is ignored, so "4::::5::::6" is page 4, position 5.
    const Case cases[] = {
        {"12::::3", kTrue, 12, 3, "12", "3"},   {"12", kFalse, -1, -1, "", ""},
        {"x::::3", kFalse, -1, 3, "x", "3"},    {"4::::", kFalse, -1, -1, "4", ""},
        {"4::::5::::6", kTrue, 4, 5, "4", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 0 shows that a failed parse writes -1 itself and does not leave the
        // numbers untouched.
        int32 page = 0, position = 0;
        PMString pageText, positionText;
        EXPECT_EQ(Data()->GetPageAndPositionIndexForSlot(PMString(c.name), page, position, &pageText, &positionText),
                  c.parsed);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(Text(pageText), c.pageText);
        EXPECT_EQ(Text(positionText), c.positionText);
    }

    // Field-based, the page and the position are the items of their common fields.
    Data()->SetVersioningMethod(ITBVersionData::kFieldBased);
    Data()->SetCommonFieldNames({PMString("Market"), PMString("Position"), PMString("Page")});
    int32 page = 0, position = 0;
    EXPECT_TRUE(Data()->GetPageAndPositionIndexForSlot(PMString("EU::::7::::2"), page, position, nullptr, nullptr));
    // One number checks both values: the fields are ordered Market, Position, Page, so
    // "EU::::7::::2" is page 2 and position 7, giving 207. Reading them in the usual order would
    // give 702.
    EXPECT_EQ(page * 100 + position, 207);
    K2Vector<PMString> header;
    // The leftover entry proves that the call replaces the list's content and does not append to
    // it.
    header.push_back(PMString("stale"));
    fVersions->GetHeaderFieldNames(header);
    EXPECT_EQ(Join(header), "Market Position Page ");
    Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
    fVersions->GetHeaderFieldNames(header);
    EXPECT_EQ(Join(header), "Page Position ");
}

// Parsed names first by number, then the others without letter case: one strict order, so a
// mixed list of any length sorts without fault and the selection is kept in that order.
TEST_F(SlotsTest, SlotListsSortByNumbersThenTexts)
{
    K2Vector<PMString> names;
    for (const char* name : {"10::::1", "2::::5", "2::::1"}) names.push_back(PMString(name));
    Data()->SortSlots(names);
    EXPECT_EQ(Join(names), "2::::1 2::::5 10::::1 ");

    names.clear();
    // Three kinds of name are mixed: i = 1 gives "37::::1", i = 2 gives "A24::::x", which does not
    // parse because its items are not numbers, and i = 3 gives "b11". The texts repeat after 150
    // steps, so equal names are sorted as well.
    for (int i = 0; i < 300; ++i) {
        const std::string number = std::to_string((i * 37) % 50);
        const std::string name = i % 3 == 0   ? "b" + number
                                 : i % 3 == 1 ? number + "::::" + std::to_string(i % 7)
                                              : "A" + number + "::::x";
        names.push_back(PMString(name.c_str()));
    }
    Data()->SortSlots(names);
    // Asks that no name sorts before the one ahead of it. Equal neighbours pass, since a strict
    // order is false for them both ways.
    for (size_t i = 1; i < names.size(); ++i)
        ASSERT_FALSE(Data()->SlotSortProc(names[i], names[i - 1])) << i << ": " << Text(names[i]);
    // Page 0 needs i to be a multiple of 50 with remainder 1 by 3, which leaves 100 and 250. They
    // give "0::::2" and "0::::5".
    EXPECT_EQ(Text(names.front()), "0::::2");
    EXPECT_EQ(Text(names.back()).substr(0, 1), "b");

    fVersions->SetSelectedSlots({PMString("b"), PMString("10::::1"), PMString("A"), PMString("2::::1")});
    EXPECT_EQ(Join(fVersions->GetSelectedSlots()), "2::::1 10::::1 A b ");
    fVersions->ToggleSlotSelection(PMString("3::::1"));
    EXPECT_EQ(Join(fVersions->GetSelectedSlots()), "2::::1 3::::1 10::::1 A b ");
}

// A frame-based slot is its page and position as numbers: records typed "02" and "2" share it.
TEST_F(SlotsTest, FrameBasedSlotsAreTheNumbersOfPageAndPositionHoweverTyped)
{
    // "02" and "2" are both page 2, and "1" and " 01", with its leading space, are both position
    // 1. Three records therefore make two slots.
    Add({{"DE1", "Lampe", "DE", "02", "1"}, {"FR1", "Lampe", "FR", "2", " 01"}, {"IT1", "Lampe", "IT", "3", "1"}});
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_EQ(Join(Data()->GetSlotNames()), "2::::1 3::::1 ");
}

// The panel's page-and-position actions need the two fields and a selected slot with records.
TEST_F(SlotsTest, SelectedSlotsWithRecordsEnablePageAndPositionActions)
{
    Add({{"DE1", "Lampe", "DE", "1", "1"}, {"FR2", "Lampe", "FR", "1", "2"}});
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_FALSE(fVersions->CanPaginateOrMoveToPosition()) << "nothing selected";
    fVersions->SetSelectedSlots({PMString("1::::2")});
    EXPECT_FALSE(fVersions->CanPaginateOrMoveToPosition()) << "no version selected";
    fVersions->SetSelectedVersions(PMString("DE"), kTrue, kTrue);
    EXPECT_FALSE(fVersions->SelectionHasSlotsWithData()) << "DE has nothing in 1::::2";
    fVersions->SetSelectedVersions(PMString("FR"), kFalse, kTrue);
    EXPECT_TRUE(fVersions->SelectionHasSlotsWithData());
    EXPECT_TRUE(fVersions->CanPaginateOrMoveToPosition());
    // The selection still has data here, so it is the empty field name alone that turns the
    // actions off.
    fVersions->SetPositionField(PMString());
    EXPECT_FALSE(fVersions->CanPaginateOrMoveToPosition());
}
