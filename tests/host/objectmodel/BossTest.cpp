#include "TestImplementations.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"

#include <gtest/gtest.h>

#include <stdexcept>

std::vector<std::string>& TestLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {

template <class I>
class TestImpl : public CPMUnknown<I> {
public:
    TestImpl(IPMUnknown* boss, std::string name) : CPMUnknown<I>(boss), fName(std::move(name))
    {
        TestLog().push_back("+" + fName);
    }
    ~TestImpl() override { TestLog().push_back("-" + fName); }
    std::string Name() const override { return fName; }

private:
    std::string fName;
};

struct TestValue : TestImpl<ITestValue> {
    explicit TestValue(IPMUnknown* boss) : TestImpl(boss, "value") {}
};
struct TestOther : TestImpl<ITestOther> {
    explicit TestOther(IPMUnknown* boss) : TestImpl(boss, "other") {}
};
struct TestChildValue : TestImpl<ITestValue> {
    explicit TestChildValue(IPMUnknown* boss) : TestImpl(boss, "child value") {}
};
struct TestThrowing : TestImpl<ITestOther> {
    explicit TestThrowing(IPMUnknown* boss) : TestImpl(boss, "throwing") { throw std::runtime_error("no"); }
};
// Reaches a sibling while it is being built, as implementations caching an interface do.
struct TestQuerying : TestImpl<ITestOther> {
    explicit TestQuerying(IPMUnknown* boss) : TestImpl(boss, "querying")
    {
        InterfacePtr<ITestValue> sibling(boss, IID_ITESTVALUE);
        fSibling = sibling ? sibling->Name() : "none";
    }
    std::string fSibling;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TestValue, kTestValueImpl)
REGISTER_HOST_IMPLEMENTATION(TestOther, kTestOtherImpl)
REGISTER_HOST_IMPLEMENTATION(TestChildValue, kTestChildValueImpl)
REGISTER_HOST_IMPLEMENTATION(TestThrowing, kTestThrowingImpl)
REGISTER_HOST_IMPLEMENTATION(TestQuerying, kTestQueryingImpl)

namespace {

class BossTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectModel::Get().Reset();
        RegisterHostImplementations();
        PlugInResources resources{kHostPluginID, "test", {}, {}, {}, {}};
        resources.fClasses = {
            {kTestClass, kInvalidClass, {{IID_ITESTVALUE, kTestValueImpl}, {IID_ITESTOTHER, kTestOtherImpl}}},
            {kTestThrowingClass, kInvalidClass, {{IID_ITESTVALUE, kTestValueImpl}, {IID_ITESTOTHER, kTestThrowingImpl}}},
            {ClassID{0x7040}, kInvalidClass, {{IID_ITESTVALUE, kTestValueImpl}, {IID_ITESTOTHER, kTestQueryingImpl}}},
            {ClassID{0x7041}, kInvalidClass, {{IID_ITESTOTHER, kTestQueryingImpl}, {IID_ITESTVALUE, kTestValueImpl}}},
        };
        ObjectModel::Get().RegisterResources(resources);
        TestLog().clear();
    }
};

TEST_F(BossTest, InterfacesShareOneReferenceCountAndTheBossDiesWithTheLast)
{
    InterfacePtr<ITestValue> value(static_cast<ITestValue*>(CreateObject(kTestClass, IID_ITESTVALUE)));
    ASSERT_TRUE(value);
    Boss* boss = GetBoss(value);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetRefCount(), 1);
    EXPECT_EQ(GetClass(value), kTestClass);
    {
        InterfacePtr<ITestOther> other(value, IID_ITESTOTHER);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->Name(), "other");
        EXPECT_EQ(GetBoss(other), boss);
        EXPECT_EQ(boss->GetRefCount(), 2);
    }
    EXPECT_EQ(boss->GetRefCount(), 1);
    value.reset();
    // Built in declaration order, destroyed in reverse.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"+value", "+other", "-other", "-value"}));
}

TEST_F(BossTest, MissingInterfaceAnswersNull)
{
    InterfacePtr<ITestValue> value(static_cast<ITestValue*>(CreateObject(kTestClass, IID_ITESTVALUE)));
    EXPECT_EQ(value->QueryInterface(IID_ITESTMISSING), nullptr);
    EXPECT_EQ(GetBoss(value)->GetRefCount(), 1);
    value.reset();

    // A boss created for an interface it lacks is not kept.
    TestLog().clear();
    EXPECT_EQ(CreateObject(kTestClass, IID_ITESTMISSING), nullptr);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"+value", "+other", "-other", "-value"}));
    EXPECT_EQ(CreateObject(ClassID{0x7777}, IID_ITESTVALUE), nullptr);
}

TEST_F(BossTest, ThrowingConstructorFailsCreationCleanly)
{
    EXPECT_EQ(CreateObject(kTestThrowingClass, IID_ITESTVALUE), nullptr);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"+value", "+throwing", "-throwing", "-value"}));
}

TEST_F(BossTest, ImplementationMayQueryItsSiblingsWhileBeingBuilt)
{
    InterfacePtr<ITestOther> other(static_cast<ITestOther*>(CreateObject(ClassID{0x7040}, IID_ITESTOTHER)));
    ASSERT_TRUE(other);
    EXPECT_EQ(static_cast<TestQuerying*>(other.get())->fSibling, "value");
    EXPECT_EQ(GetBoss(other)->GetRefCount(), 1);

    // A sibling declared after it is not made yet: the query finds nothing, not its slot.
    InterfacePtr<ITestOther> early(static_cast<ITestOther*>(CreateObject(ClassID{0x7041}, IID_ITESTOTHER)));
    ASSERT_TRUE(early);
    EXPECT_EQ(static_cast<TestQuerying*>(early.get())->fSibling, "none");
}

TEST_F(BossTest, BossAnswersItselfUnderTheBossInterface)
{
    InterfacePtr<ITestValue> value(static_cast<ITestValue*>(CreateObject(kTestClass, IID_ITESTVALUE)));
    Boss* boss = GetBoss(value);
    IPMUnknown* answered = value->QueryInterface(IID_IBOSS);
    EXPECT_EQ(answered, boss);
    EXPECT_EQ(boss->GetRefCount(), 2);
    answered->Release();
    EXPECT_EQ(GetUIDRef(value), UIDRef::gNull);
    EXPECT_EQ(GetBoss(nullptr), nullptr);
}

// Not a boss, yet answers the boss interface with itself.
class Impostor : public IPMUnknown {
public:
    IPMUnknown* QueryInterface(PMIID iid) const override
    {
        if (iid != IID_IBOSS) return nullptr;
        AddRef();
        return const_cast<Impostor*>(this);
    }
    void AddRef() const override { ++fRefCount; }
    void Release() const override { --fRefCount; }
    mutable int32 fRefCount = 1;
};

TEST_F(BossTest, TheBossIsFoundFromItselfAndFromEachImplementationAndNeverFromAnImpostor)
{
    InterfacePtr<ITestValue> value(static_cast<ITestValue*>(CreateObject(kTestClass, IID_ITESTVALUE)));
    InterfacePtr<ITestOther> other(value, IID_ITESTOTHER);
    Boss* boss = GetBoss(value);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(GetBoss(boss), boss);
    EXPECT_EQ(GetBoss(other), boss);
    EXPECT_EQ(GetClass(boss), kTestClass);
    EXPECT_EQ(GetDataBase(other), nullptr);
    EXPECT_EQ(GetUID(boss), kInvalidUID);
    EXPECT_EQ(boss->GetRefCount(), 2) << "finding the boss leaves its count as it was";

    Impostor impostor;
    EXPECT_EQ(GetBoss(&impostor), nullptr);
    EXPECT_EQ(GetClass(&impostor), kInvalidClass);
    EXPECT_EQ(impostor.fRefCount, 1) << "the impostor's answer is given back";
}

}  // namespace
