/*
 * Checks through reference counts and recorded deaths that a TBRefCountedList holds one reference
 * for each place an object takes in it. Probes write their names to a record when they are
 * destroyed, so a test can see which objects went and in what order. Appending, removing, copying,
 * assigning and sorting are each checked for the resulting order and for the counts they leave. A
 * tree node that owns a list, and a class with its own counting methods, cover elements that the
 * probe cannot stand for.
 */
#include "RefCountedProbe.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using ProbeList = TBRefCountedList<RefCountedProbe>;

// Objects start with a count of 0 and belong to nobody, so a test that makes one without handing
// it over would leak it.
class RefCountedListTest : public ::testing::Test {
protected:
    // Probes made here are never destroyed by the fixture: every test gives each one to a
    // list or pointer, so a leak or a double release shows up under the sanitizers.
    RefCountedProbe* Make(const std::string& name) { return new RefCountedProbe(name, fDeaths); }

    // Names of the list's elements, in order.
    static std::vector<std::string> Names(const ProbeList& list)
    {
        std::vector<std::string> names;
        // Length is signed and GetAt takes an unsigned index, hence the cast. GetAt adds no
        // reference, so reading the names leaves the counts alone.
        for (int32 i = 0; i < list.Length(); ++i) names.push_back(list.GetAt(static_cast<uint32>(i))->Name());
        return names;
    }

    // A list of three probes a, b, c, each held only by the list.
    void FillABC(ProbeList& list)
    {
        for (const char* name : {"a", "b", "c"}) list.Append(Make(name));
    }

    // Names in the order of death, kept for the whole test. Deaths from an earlier step stay in
    // front of later ones, and as a fixture member the record outlives the lists local to a test.
    std::vector<std::string> fDeaths;
};

// The first Append raises the count from 0 to 1, so emptying the list brings it back to 0 and
// destroys the object. After that the probe pointer dangles and only the record may be looked at.
TEST_F(RefCountedListTest, NewObjectHasNoReferenceUntilAppendedAndDiesWhenListEmpties)
{
    RefCountedProbe* probe = Make("a");
    EXPECT_EQ(probe->GetRefCount(), 0);

    ProbeList list;
    list.Append(probe);
    EXPECT_EQ(probe->GetRefCount(), 1);

    list.EmptyList();
    EXPECT_EQ(list.Length(), 0);
    EXPECT_THAT(fDeaths, ElementsAre("a"));
}

// The count goes from 2 to 1 to 0, and only the last step destroys the probe.
TEST_F(RefCountedListTest, ObjectInTwoListsLivesUntilBothAreEmptied)
{
    RefCountedProbe* probe = Make("a");
    ProbeList first;
    ProbeList second;
    first.Append(probe);
    second.Append(probe);

    first.EmptyList();
    EXPECT_THAT(fDeaths, IsEmpty());
    EXPECT_EQ(probe->GetRefCount(), 1);

    second.EmptyList();
    EXPECT_THAT(fDeaths, ElementsAre("a"));
}

// References go by place, not by object: Remove(0) gives back one of two, and the probe lives on
// in the place that is left.
TEST_F(RefCountedListTest, SameObjectTwiceHoldsTwoReferences)
{
    RefCountedProbe* probe = Make("a");
    ProbeList list;
    list.Append(probe);
    list.Append(probe);
    EXPECT_EQ(probe->GetRefCount(), 2);

    list.Remove(0);
    EXPECT_EQ(probe->GetRefCount(), 1);
    EXPECT_THAT(fDeaths, IsEmpty());
}

// The inner block ends the list's life before the record is checked.
TEST_F(RefCountedListTest, DestructionReleasesEveryElementOnceFirstToLast)
{
    {
        ProbeList list;
        FillABC(list);
    }
    EXPECT_THAT(fDeaths, ElementsAre("a", "b", "c"));
}

// The index handed to Append and the names expected afterwards, when x goes into a, b, c.
struct InsertCase {
    int32 fIndex;
    std::vector<std::string> fExpected;
};

// The index names the element x comes after, not the place x takes: 0 puts it second, and -1 is
// the way to the front. Indexes beyond the ends count as the nearest valid one, so 3 and 1000 act
// like 2, and -5 acts like -1.
TEST_F(RefCountedListTest, AppendAtIndexInsertsAfterThatElement)
{
    const InsertCase cases[] = {
        {-1, {"x", "a", "b", "c"}},
        {0, {"a", "x", "b", "c"}},
        {1, {"a", "b", "x", "c"}},
        {2, {"a", "b", "c", "x"}},
        // Beyond either end: held to that end rather than writing outside the storage.
        {3, {"a", "b", "c", "x"}},
        {1000, {"a", "b", "c", "x"}},
        {-5, {"x", "a", "b", "c"}},
    };
    for (const InsertCase& c : cases) {
        // Adds the index to a failure message, since all cases share the same expectations.
        SCOPED_TRACE(c.fIndex);
        ProbeList list;
        FillABC(list);
        RefCountedProbe* x = Make("x");
        list.Append(x, c.fIndex);
        EXPECT_EQ(Names(list), c.fExpected);
        EXPECT_EQ(x->GetRefCount(), 1);
    }
}

// With nothing in the list, -1 simply makes x the first element; 0 then places y after it.
TEST_F(RefCountedListTest, AppendAtIndexIntoEmptyList)
{
    ProbeList list;
    list.Append(Make("x"), -1);
    list.Append(Make("y"), 0);
    EXPECT_THAT(Names(list), ElementsAre("x", "y"));
}

// GetAt only lends the element, while QueryByIndex adds a reference that the caller has to
// release.
TEST_F(RefCountedListTest, GettersAnswerNilOutOfRangeAndQueryAddsOneReference)
{
    ProbeList list;
    FillABC(list);
    RefCountedProbe* first = list.GetAt(0);

    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.QueryByIndex(3), nullptr);
    // As a signed 32-bit number this index is -1, which a check against the upper end alone would
    // let through.
    EXPECT_EQ(list.QueryByIndex(0xFFFFFFFF), nullptr);
    EXPECT_EQ(first->GetRefCount(), 1);

    RefCountedProbe* queried = list.QueryByIndex(0);
    EXPECT_EQ(queried, first);
    EXPECT_EQ(first->GetRefCount(), 2);

    // The caller's reference keeps the object alive after the list lets go.
    list.EmptyList();
    // The probe a had two references, from the list and from the query, so it drops to 1 and
    // survives until the Release below.
    EXPECT_THAT(fDeaths, ElementsAre("b", "c"));
    queried->Release();
    EXPECT_THAT(fDeaths, ElementsAre("b", "c", "a"));
}

// For three elements, 3 is the first index past the end, and the largest unsigned value would be
// -1 if taken as signed.
TEST_F(RefCountedListTest, RemoveOutOfRangeDoesNothing)
{
    ProbeList list;
    FillABC(list);
    list.Remove(3);
    list.Remove(0xFFFFFFFF);
    EXPECT_THAT(Names(list), ElementsAre("a", "b", "c"));
    EXPECT_THAT(fDeaths, IsEmpty());
}

TEST_F(RefCountedListTest, RemoveReleasesTheElementAndClosesTheGap)
{
    ProbeList single;
    single.Append(Make("only"));
    single.Remove(0);
    EXPECT_EQ(single.Length(), 0);
    EXPECT_THAT(fDeaths, ElementsAre("only"));

    ProbeList list;
    FillABC(list);
    // The element behind the gap moves up, so c is at index 1 afterwards. The record still starts
    // with "only" from the first half.
    list.Remove(1);
    EXPECT_THAT(Names(list), ElementsAre("a", "c"));
    EXPECT_THAT(fDeaths, ElementsAre("only", "b"));
}

TEST_F(RefCountedListTest, AppendListAddsOneReferenceEachAndLeavesOtherUnchanged)
{
    ProbeList source;
    FillABC(source);
    ProbeList target;
    target.Append(Make("z"));

    target.Append(source);
    EXPECT_THAT(Names(target), ElementsAre("z", "a", "b", "c"));
    EXPECT_THAT(Names(source), ElementsAre("a", "b", "c"));
    // One reference comes from each list; appending shares the objects and does not clone them.
    for (int32 i = 0; i < source.Length(); ++i) EXPECT_EQ(source.GetAt(static_cast<uint32>(i))->GetRefCount(), 2);
}

// The list grows while it is being read, so the number of elements to add must be fixed at the
// start: a loop that asked for the length anew each time would not end.
TEST_F(RefCountedListTest, AppendListToItselfDoublesIt)
{
    ProbeList list;
    FillABC(list);
    list.Append(list);
    EXPECT_THAT(Names(list), ElementsAre("a", "b", "c", "a", "b", "c"));
    EXPECT_EQ(list.GetAt(0)->GetRefCount(), 2);
}

// The target held the only reference on "old", which therefore dies during the assignment, while
// a, b and c go from 1 to 2.
TEST_F(RefCountedListTest, AssignmentReleasesOldElementsAndReferencesNewOnes)
{
    ProbeList source;
    FillABC(source);
    ProbeList target;
    target.Append(Make("old"));

    target = source;
    EXPECT_THAT(fDeaths, ElementsAre("old"));
    EXPECT_THAT(Names(target), ElementsAre("a", "b", "c"));
    EXPECT_EQ(source.GetAt(1)->GetRefCount(), 2);
}

TEST_F(RefCountedListTest, SelfAssignmentKeepsEveryElementAndCount)
{
    ProbeList list;
    FillABC(list);
    // The probe a now stands at 0 and 3 with a count of 2, so the test sees whether a doubled
    // element keeps both its references.
    list.Append(list.GetAt(0));
    ProbeList& alias = list;

    // Both sides are the same list, which holds the only references. Releasing the old elements
    // before taking new references would destroy the very probes to be kept.
    list = alias;
    EXPECT_THAT(Names(list), ElementsAre("a", "b", "c", "a"));
    EXPECT_EQ(list.GetAt(0)->GetRefCount(), 2);
    EXPECT_EQ(list.GetAt(1)->GetRefCount(), 1);
    EXPECT_THAT(fDeaths, IsEmpty());
}

// A node owning a list of children, as tree-shaped objects of the family do.
class Node : public TTBRefCountedObject<> {
public:
    Node(std::string name, std::vector<std::string>& deaths) : fName(std::move(name)), fDeaths(&deaths) {}
    // The body runs before the members are destroyed, so a parent records its name ahead of
    // children that die with it.
    ~Node() override { fDeaths->push_back(fName); }

    // Declared while Node is still incomplete, so the list template has to accept an element type
    // whose definition is not finished.
    TBRefCountedList<Node> fChildren;

private:
    std::string fName;
    std::vector<std::string>* fDeaths;
};

TEST_F(RefCountedListTest, AssigningAListOwnedByOneOfTheElementsKeepsItAlive)
{
    // `list` holds the only reference on `parent`, whose child list it is given: releasing
    // the parent before copying would free the very list being copied.
    auto* parent = new Node("parent", fDeaths);
    // The child is held by the parent's list alone, count 1. The assignment must raise it to 2
    // before the parent dies and its list gives one back, which leaves 1.
    auto* child = new Node("child", fDeaths);
    parent->fChildren.Append(child);
    TBRefCountedList<Node> list;
    list.Append(parent);

    list = parent->fChildren;
    EXPECT_THAT(fDeaths, ElementsAre("parent"));
    ASSERT_EQ(list.Length(), 1);
    EXPECT_EQ(list.GetAt(0), child);
    EXPECT_EQ(child->GetRefCount(), 1);
}

// The original is on the heap so that it can be deleted while the copy lives on; each count then
// falls from 2 to 1.
TEST_F(RefCountedListTest, CopyHoldsItsOwnReferences)
{
    auto* original = new ProbeList;
    FillABC(*original);
    ProbeList copy(*original);
    delete original;
    EXPECT_THAT(fDeaths, IsEmpty());
    EXPECT_THAT(Names(copy), ElementsAre("a", "b", "c"));
    EXPECT_EQ(copy.GetAt(2)->GetRefCount(), 1);
}

// A compare procedure gets pointers to the elements themselves and answers whether the first goes
// before the second. It is a yes or no, not the negative, zero or positive number that qsort
// wants.
bool ByName(const void* a, const void* b)
{
    return static_cast<const RefCountedProbe*>(a)->Name() < static_cast<const RefCountedProbe*>(b)->Name();
}

// False in both directions means that neither goes first, which is how equality is expressed here.
bool AllEqual(const void*, const void*)
{
    return false;
}

TEST_F(RefCountedListTest, SortOrdersByTheCompareProcedureAndKeepsCounts)
{
    ProbeList list;
    for (const char* name : {"d", "b", "e", "a", "c"}) list.Append(Make(name));
    // Adds b a second time, so two neighbouring places of the sorted list hold the same object and
    // its count must still be 2.
    list.Append(list.GetAt(1));

    list.Sort(&ByName);
    EXPECT_THAT(Names(list), ElementsAre("a", "b", "b", "c", "d", "e"));
    EXPECT_EQ(list.GetAt(1)->GetRefCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetRefCount(), 1);
}

TEST_F(RefCountedListTest, SortWithAllElementsEqualKeepsEveryElementAndCount)
{
    // Enough elements for the quicksort to partition rather than insertion-sort.
    ProbeList list;
    for (int i = 0; i < 40; ++i) list.Append(Make("p" + std::to_string(i)));

    list.Sort(&AllEqual);
    std::vector<std::string> names = Names(list);
    // No order is promised among equal elements, so both sides are sorted as text before
    // comparing; as text, p10 comes before p2.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) expected.push_back("p" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (int32 i = 0; i < list.Length(); ++i) EXPECT_EQ(list.GetAt(static_cast<uint32>(i))->GetRefCount(), 1);
}

TEST_F(RefCountedListTest, CopyOfAnObjectStartsWithoutReferences)
{
    ProbeList list;
    list.Append(Make("a"));
    // A count copied along with the object would claim a reference that nobody holds, and the copy
    // could not die when its real holders let go.
    RefCountedProbe* copy = new RefCountedProbe(*list.GetAt(0));
    EXPECT_EQ(copy->GetRefCount(), 0);

    *copy = *list.GetAt(0);
    // Assignment must leave the target's count alone too: the source's 1 stays with the source.
    EXPECT_EQ(copy->GetRefCount(), 0);
    list.Append(copy);
    EXPECT_EQ(list.GetAt(0)->GetRefCount(), 1);
}

// Classes outside the family that count themselves, some with const methods.
class ConstCounted {
public:
    explicit ConstCounted(int& deaths) : fDeaths(&deaths) {}
    void AddRef() const { ++fCount; }
    void Release() const
    {
        // The death is counted before the object deletes itself, since fDeaths is a member and
        // gone afterwards.
        if (--fCount == 0) {
            ++*fDeaths;
            delete this;
        }
    }
    int32 Count() const { return fCount; }

private:
    // Mutable because AddRef and Release are const and still have to change it.
    mutable int32 fCount = 0;
    int* fDeaths;
};

TEST(RefCountedListOutsideTheFamily, ServesAnyClassWithAddRefAndRelease)
{
    int deaths = 0;
    auto* object = new ConstCounted(deaths);
    {
        TBRefCountedList<ConstCounted> list;
        list.Append(object);
        // kTrue adds a reference beside the list's, which makes 2. At the end of the block the
        // pointer goes first and the list second, and only the second release destroys the object.
        TBRefCountedPtr<ConstCounted> held(object, kTrue);
        EXPECT_EQ(object->Count(), 2);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
