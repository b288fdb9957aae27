// The table option attributes' comparers: full integers, reals within a tolerance, strings
// exactly, the allow-single-instance flag, and an attribute compared with itself.
#include "ModelHostTest.h"
#include "ITBAllowSingleInstanceData.h"
#include "TBID.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "text/IAttrCompare.h"

namespace {

// The head is a function-local static, so it exists by the first call, even one made during static
// initialization.
InterfaceFactory*& TestFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTestPluginID{0x1916F0};
constexpr ClassID kIntOptionBoss{0x1916F1};
constexpr ClassID kRealOptionBoss{0x1916F2};
constexpr ClassID kStringOptionBoss{0x1916F3};
constexpr ClassID kSingleInstanceOptionBoss{0x1916F4};
constexpr ImplementationID kTestAllowSingleInstanceImpl{0x1916F5};

// Holds the flag for the single-instance boss. Both getters return the same stored value, so a
// comparer may read either one.
class TestAllowSingleInstance : public CPMUnknown<ITBAllowSingleInstanceData> {
public:
    explicit TestAllowSingleInstance(IPMUnknown* boss) : CPMUnknown<ITBAllowSingleInstanceData>(boss) {}
    void Set(bool16 allow) override { fAllow = allow; }
    bool16 GetBool() const override { return fAllow; }
    int32 Get() const override { return fAllow; }

private:
    int16 fAllow = 0;
};

// Each boss joins a comparer under test to one data interface on the same object. The integer and
// real bosses share kTBIntDataAttrCompareImpl, so that one comparer has to cope with either kind
// of data beside it.
const PlugInResources& TestResources()
{
    static const PlugInResources resources{
        kTestPluginID,
        "attr-compare-test",
        {{kIntOptionBoss, kInvalidClass, {{IID_IATTRCOMPARE, kTBIntDataAttrCompareImpl}, {IID_IINTDATA, kIntDataImpl}}},
         {kRealOptionBoss,
          kInvalidClass,
          {{IID_IATTRCOMPARE, kTBIntDataAttrCompareImpl}, {IID_IREALNUMBERDATA, kRealNumberDataImpl}}},
         {kStringOptionBoss,
          kInvalidClass,
          {{IID_IATTRCOMPARE, kTBStringDataAttrCompareImpl}, {IID_ISTRINGDATA, kStringDataImpl}}},
         {kSingleInstanceOptionBoss,
          kInvalidClass,
          {{IID_IATTRCOMPARE, kTBAllowSingleInstanceAttribCompareImpl},
           {IID_ITBALLOWSINGLEINSTANCEDATA, kTestAllowSingleInstanceImpl}}}},
        {},
        {},
        {}};
    return resources;
}

// The plug-in takes the two functions themselves, not their results. Callers get a pointer to a
// static object and must not delete it.
PlugIn* TestPlugIn()
{
    static PlugIn plugIn(&TestResources, &TestFactoryList);
    return &plugIn;
}

}  // namespace

// Stands at global scope between the two unnamed namespaces, whose names are still visible here.
// It names the same list function that TestPlugIn passes on, which ties the implementation to this
// plug-in.
TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, TestAllowSingleInstance, kTestAllowSingleInstanceImpl, nullptr)

namespace {

class TBAttrComparersTest : public ModelHostTest {
protected:
    TBAttrComparersTest() : ModelHostTest("attrcompare") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TestPlugIn()}; }

    // Creates the boss through its data interface, stores the value, then asks the same object for
    // its comparer, so the comparer returned sees that value. A boss that can't be created gives a
    // null pointer, which the caller has to check.
    template <class Data, class Value>
    static InterfacePtr<IAttrCompare> Option(ClassID cls, Value value)
    {
        InterfacePtr<Data> data(static_cast<Data*>(CreateObject(cls, Data::kDefaultIID)));
        if (!data) return InterfacePtr<IAttrCompare>();
        data->Set(value);
        return InterfacePtr<IAttrCompare>(data, IID_IATTRCOMPARE);
    }
    static InterfacePtr<IAttrCompare> Int(int32 value) { return Option<IIntData>(kIntOptionBoss, value); }
    static InterfacePtr<IAttrCompare> Real(double value)
    {
        return Option<IRealNumberData>(kRealOptionBoss, PMReal(value));
    }
    static InterfacePtr<IAttrCompare> String(const char* value)
    {
        return Option<IStringData>(kStringOptionBoss, PMString(value, PMString::kDontTranslateDuringCall));
    }
    static InterfacePtr<IAttrCompare> Single(int16 value)
    {
        return Option<ITBAllowSingleInstanceData>(kSingleInstanceOptionBoss, value);
    }
};

TEST_F(TBAttrComparersTest, OptionsCompareByTheirFullValues)
{
    struct Case {
        const char* name;
        InterfacePtr<IAttrCompare> a, b;
        bool equal;
    };
    // Several pairs differ only where a narrowed comparison would lose it: 3 + 65536 is 65539,
    // whose low 16 bits are 3 again; 2.9 and 2.1 both truncate to 2, and -1.9 and -1.1 both to -1.
    // The last row pins that an integer option counts as equal to one that carries a string
    // instead of an integer.
    const Case cases[] = {
        {"equal integers", Int(7), Int(7), true},
        {"different integers", Int(7), Int(8), false},
        {"integers 65536 apart", Int(3), Int(3 + 65536), false},
        {"reals within the tolerance", Real(2.5), Real(2.5 + 1e-10), true},
        {"reals with the same integer part", Real(2.9), Real(2.1), false},
                {"negative reals", Real(-1.9), Real(-1.1), false},
        {"equal strings", String("Left"), String("Left"), true},
        {"strings differing in case", String("Left"), String("LEFT"), false},
        {"different strings", String("Left"), String("Right"), false},
        {"equal flags", Single(1), Single(1), true},
        {"different flags", Single(1), Single(0), false},
        {"an integer against a string", Int(1), String("1"), true},
    };
    for (const Case& c : cases) {
        // Ends the whole test on a null comparer, before the lines below dereference it.
        ASSERT_TRUE(c.a && c.b) << c.name;
        // The two methods signal equality in opposite ways: Compare by a value other than kFalse,
        // MemCmp by 0. Each row checks that they agree.
        EXPECT_EQ(c.a->Compare(nullptr, c.b.get()) != kFalse, c.equal) << c.name;
        EXPECT_EQ(c.a->MemCmp(nullptr, c.b.get()) == 0, c.equal) << c.name;
    }
    // The loop tells only zero from nonzero; these three pin the sign, negative when the
    // receiver's value is the lower and positive when it is the higher.
    EXPECT_LT(Int(1)->MemCmp(nullptr, Int(2).get()), 0);
    EXPECT_LT(Real(1.5)->MemCmp(nullptr, Real(2.5).get()), 0);
    EXPECT_GT(String("b")->MemCmp(nullptr, String("a").get()), 0);
}

// Here one object stands on both sides, unlike the equal rows above, where two objects hold the
// same value. The integer and string comparers answer false for that, while the single-instance
// comparer answers true, so a shared shortcut for identical pointers would break one side or the
// other.
TEST_F(TBAttrComparersTest, AnAttributeAgainstItself)
{
    const InterfacePtr<IAttrCompare> number = Int(4), text = String("x"), single = Single(1);
    EXPECT_FALSE(number->Compare(nullptr, number.get()));
    EXPECT_FALSE(text->Compare(nullptr, text.get()));
    EXPECT_TRUE(single->Compare(nullptr, single.get()));
}

}  // namespace
