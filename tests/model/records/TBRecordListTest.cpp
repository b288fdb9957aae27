/*
 * Checks how a record list finds, adds, copies, sorts and lets go of the records it holds. Add
 * builds a record whose key is also the text of its one field, sets its index and appends it, and
 * the pointer it returns stays good only while something holds a reference to the record. Several
 * tests read reference counts to tell the calls that lend a record from those that take a
 * reference.
 */
#include "RecordFixture.h"

#include "TBRecordList.h"

#include <gtest/gtest.h>

namespace {

// The list is used directly, without its host object: nothing here queries or counts the boss.
class TBRecordListTest : public ::testing::Test {
protected:
    ITBRecord* Add(const char* key, int32 index = -1)
    {
        ITBRecord* record = fFixture.Record(key, {{"A", key}});
        record->SetIndex(index);
        fList.Append(record);
        return record;
    }

    // Declared before the list, so it is destroyed after it: the list goes while the fixture that
    // made its records still exists.
    RecordFixture fFixture;
    TBRecordList fList{nullptr};
};

// "ABC" lies at 1 and "abc" at 2, so the exact lookup has to pass over the earlier record that
// differs only in case, while the other one stops there. "ab" shows that the beginning of a key is
// no match.
TEST_F(TBRecordListTest, KeyLookupsExactAndIgnoringCase)
{
    Add("x");
    ITBRecord* upper = Add("ABC");
    Add("abc");
    EXPECT_EQ(fList.GetByUniqueIdentifier("abc"), fList.GetAt(2));
    EXPECT_EQ(fList.GetByUniqueIdentifier("Abc"), nullptr);
    EXPECT_EQ(fList.GetByUniqueIdentifierIngoreCase("aBc"), upper);  // the first match
    EXPECT_EQ(fList.GetByUniqueIdentifierIngoreCase("ab"), nullptr);
    EXPECT_EQ(upper->GetRefCount(), 1);  // lookups lend
}

TEST_F(TBRecordListTest, AppendIfNotInListComparesObjectsNotKeys)
{
    ITBRecord* first = Add("K");
    auto twin = Hold(fFixture.Record("K", {}));
    fList.AppendProductIfNotAlreadyInList(first);
    EXPECT_EQ(fList.Length(), 1);
    fList.AppendProductIfNotAlreadyInList(twin.get());
    EXPECT_EQ(fList.size(), 2);
    EXPECT_EQ(fList.IndexOf(twin.get()), 1);
    EXPECT_EQ(fList.IndexOf(nullptr), -1);
}

// With one record, -1 and 1 are the nearest positions outside the list on either side. GetAt lends
// its record, but QueryByIndex adds a reference, hence the count of 2 and the Release at the end.
TEST_F(TBRecordListTest, PositionsOutOfRangeAreIgnored)
{
    ITBRecord* only = Add("K");
    for (int32 position : {-1, 1}) {
        EXPECT_EQ(fList.GetAt(position), nullptr) << position;
        EXPECT_EQ(fList.QueryByIndex(position), nullptr) << position;
        fList.Remove(position);
    }
    EXPECT_EQ(fList.Length(), 1);
    ITBRecord* queried = fList.QueryByIndex(0);
    EXPECT_EQ(queried, only);
    EXPECT_EQ(only->GetRefCount(), 2);
    queried->Release();
}

TEST_F(TBRecordListTest, CopyCanLeaveOutDeletedRecords)
{
    Add("a");
    Add("b")->SetSynchroniseStatus(ITBRecord::kDeleted);
    Add("c");
    TBRecordList copy(nullptr);
    copy.Append(fList.GetAt(0));  // replaced by the copy
    copy.Copy(&fList, 1);
    ASSERT_EQ(copy.Length(), 2);
    EXPECT_EQ(copy.GetAt(1)->GetUniqueIdentifier(), PMString("c"));
    copy.Copy(&fList, 0);
    EXPECT_EQ(copy.Length(), 3);
    // The deleted record is now held by both lists, one reference each.
    EXPECT_EQ(fList.GetAt(1)->GetRefCount(), 2);

    // Copying a list onto itself keeps its records.
    fList.Copy(&fList, 1);
    EXPECT_EQ(fList.Length(), 2);
    fList.Copy(fList.GetList());
    EXPECT_EQ(fList.Length(), 2);
    // One reference is this list's and the other is the copy's, so copying onto itself neither
    // lost nor doubled any.
    EXPECT_EQ(fList.GetAt(0)->GetRefCount(), 2);
}

// The second record has seven fields, so an answer of 5 rules out both the widest and the last
// record as the source.
TEST_F(TBRecordListTest, ColumnsComeFromTheFirstRecord)
{
    EXPECT_EQ(fList.GetNumberOfColumns(), 0);
    fList.Append(fFixture.Record("5", {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}}));
    fList.Append(fFixture.Record("7", {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}, {"F", ""}, {"G", ""}}));
    EXPECT_EQ(fList.GetNumberOfColumns(), 5);
}

// Read as signed, 0x80000000 is negative and 7 would win. It stands in the middle, so neither the
// first nor the last record can pass for the maximum.
TEST_F(TBRecordListTest, MaximumTimeStampComparesUnsigned)
{
    EXPECT_EQ(fList.GetMaximumTimeStamp(), 0u);
    Add("a")->SetTimeStamp(5);
    Add("b")->SetTimeStamp(0x80000000u);
    Add("c")->SetTimeStamp(7);
    EXPECT_EQ(fList.GetMaximumTimeStamp(), 0x80000000u);
}

TEST_F(TBRecordListTest, SortsByIndexAndByAnyOrder)
{
    Add("c", 2);
    Add("a", 0);
    Add("b", 1);
    fList.SortByIndex();
    PMString order;
    for (ITBRecord* record : fList) order.Append(record->GetUniqueIdentifier());
    EXPECT_EQ(order, PMString("abc"));

    // The order function gets the records themselves as untyped pointers and says whether the
    // first goes before the second. Comparing them the other way round sorts the keys downwards,
    // so "c" comes first.
    fList.Sort([](void const* a, void const* b) {
        return static_cast<const ITBRecord*>(b)->GetUniqueIdentifier() <
               static_cast<const ITBRecord*>(a)->GetUniqueIdentifier();
    });
    EXPECT_EQ(fList.GetAt(0)->GetUniqueIdentifier(), PMString("c"));
}

// Each record carries a different mark, a placed count on one and a differing document state on
// the other, so both kinds must be reset, and beyond the first record.
TEST_F(TBRecordListTest, SetAllUnplacedResetsEveryRecord)
{
    ITBRecord* a = Add("a");
    ITBRecord* b = Add("b");
    a->GetFieldByIndex(0)->IncrementPlacedCount();
    b->GetFieldByIndex(0)->SetDocState(ITBField::kDocStateContentDiffers);
    fList.SetAllUnplaced();
    EXPECT_FALSE(a->AnyFieldsPlaced());
    EXPECT_FALSE(b->AnyFieldsContentDiffers());
}

TEST_F(TBRecordListTest, EmptyingReleasesEveryRecord)
{
    auto kept = Hold(Add("a"));
    Add("b");
    EXPECT_EQ(kept->GetRefCount(), 2);
    fList.EmptyList();
    EXPECT_EQ(fList.Length(), 0);
    EXPECT_EQ(kept->GetRefCount(), 1);
}

}  // namespace
