/*
 * Checks that utilities added by separate plug-ins end up on one utility boss, and follows that
 * boss through a reset, a late add-in and the stop of the object model. The fixture registers a
 * greeter and a counter plug-in before each test. The counter keeps its count in the object, so
 * the number it returns tells whether two holders reached the same boss. A stop function added for
 * the whole program checks what a module can still use while the object model is stopping.
 */
#include "ObjectModelTestSupport.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"

#include <string>

namespace {

// Two plug-ins linked into the test program, each adding one utility to the utility boss.
class ITestGreeter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x7901};
    virtual std::string Greet() const = 0;
};

class ITestCounter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x7A01};
    virtual int32 Next() = 0;
};

// Neither plug-in registered by the fixture puts this on the utility boss, so a holder for it is
// empty until a test adds it.
class ITestAbsent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x7B01};
};

class TestGreeter : public CPMUnknown<ITestGreeter> {
public:
    explicit TestGreeter(IPMUnknown* boss) : CPMUnknown<ITestGreeter>(boss) {}
    std::string Greet() const override { return "hello"; }
};

// Carried by the greeter plug-in, which declares it on no boss: another plug-in adds it.
class TestAbsent : public CPMUnknown<ITestAbsent> {
public:
    explicit TestAbsent(IPMUnknown* boss) : CPMUnknown<ITestAbsent>(boss) {}
};

class TestCounter : public CPMUnknown<ITestCounter> {
public:
    explicit TestCounter(IPMUnknown* boss) : CPMUnknown<ITestCounter>(boss) {}
    int32 Next() override { return ++fCount; }

private:
    int32 fCount = 0;
};

constexpr ImplementationID kTestGreeterImpl{0x7902};
constexpr ImplementationID kTestCounterImpl{0x7A02};
constexpr ImplementationID kTestAbsentImpl{0x7B02};

const PlugInResources& GreeterResources()
{
    // The class list is empty: the greeter reaches the utility boss through the add-in entry
    // alone.
    static const PlugInResources resources{
        PluginID{0x7900}, "Greeter", {}, {{kUtilsBoss, {{ITestGreeter::kDefaultIID, kTestGreeterImpl}}}}, {}, {}};
    return resources;
}

InterfaceFactory*& GreeterFactories()
{
    // The second record makes the implementation known without placing it on a boss, so a later
    // add-in can name it without bringing a factory of its own.
    static std::array records{TestRecord<TestGreeter>(kTestGreeterImpl), TestRecord<TestAbsent>(kTestAbsentImpl)};
    static InterfaceFactory* head = LinkTestRecords(records);
    return head;
}

const PlugInResources& CounterResources()
{
    static const PlugInResources resources{
        PluginID{0x7A00}, "Counter", {}, {{kUtilsBoss, {{ITestCounter::kDefaultIID, kTestCounterImpl}}}}, {}, {}};
    return resources;
}

InterfaceFactory*& CounterFactories()
{
    static std::array records{TestRecord<TestCounter>(kTestCounterImpl)};
    static InterfaceFactory* head = LinkTestRecords(records);
    return head;
}

PlugIn gGreeterPlugIn(&GreeterResources, &GreeterFactories);
PlugIn gCounterPlugIn(&CounterResources, &CounterFactories);

class UtilsBossTest : public ObjectModelFixture {
protected:
    void SetUp() override
    {
        ObjectModelFixture::SetUp();
        ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(&gGreeterPlugIn), kSuccess);
        ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(&gCounterPlugIn), kSuccess);
    }
};

TEST_F(UtilsBossTest, UtilitiesOfEveryPlugInSitOnOneUtilityBoss)
{
    Utils<ITestGreeter> greeter;
    Utils<ITestCounter> counter;
    ASSERT_TRUE(greeter);
    ASSERT_TRUE(counter);
    EXPECT_EQ(greeter->Greet(), "hello");
    EXPECT_EQ(GetBoss(greeter.get()), GetBoss(counter.get()));
    EXPECT_EQ(GetClass(greeter.get()), kUtilsBoss);
    EXPECT_FALSE(Utils<ITestAbsent>());

    // One boss, so one counter, whichever holder reaches it.
    EXPECT_EQ(Utils<ITestCounter>()->Next(), 1);
    EXPECT_EQ(Utils<ITestCounter>()->Next(), 2);
    // The query hands over a reference, which InterfacePtr releases at the end of the test.
    InterfacePtr<ITestCounter> queried(static_cast<ITestCounter*>(UtilsBoss::QueryUtils(ITestCounter::kDefaultIID)));
    ASSERT_TRUE(queried);
    EXPECT_EQ(queried->Next(), 3);
}

TEST_F(UtilsBossTest, AResetBossIsRemadeAtTheNextQueryWhileHoldersKeepTheOldOne)
{
    Utils<ITestCounter> held;
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Next(), 1);

    ResetUtilsBoss();
    Utils<ITestCounter> fresh;
    ASSERT_TRUE(fresh);
    // Comparing addresses is meaningful because held keeps the old boss alive; a freed one could
    // have its address used again.
    EXPECT_NE(GetBoss(fresh.get()), GetBoss(held.get()));
    EXPECT_EQ(fresh->Next(), 1);
    // The old boss goes on from its own count of 1, unaffected by the new boss counting from 1 as
    // well.
    EXPECT_EQ(held->Next(), 2);
}

TEST_F(UtilsBossTest, AddInsRegisteredAfterTheBossWasMadeAppearOnIt)
{
    const PlugInResources late{
        PluginID{0x7C00}, "Late", {}, {{kUtilsBoss, {{ITestAbsent::kDefaultIID, kTestAbsentImpl}}}}, {}, {}};
    // Reaching a utility first makes the boss. Without this the boss could be made after the
    // add-in was registered, and the test would prove nothing.
    ASSERT_TRUE(Utils<ITestGreeter>());
    ASSERT_FALSE(Utils<ITestAbsent>());

    RegisterPlugInResources(late);
    EXPECT_TRUE(Utils<ITestAbsent>());
}

TEST_F(UtilsBossTest, NoUtilitiesOnceTheObjectModelIsStopped)
{
    // TearDown stops the object model a second time after this, so stopping twice has to be
    // harmless.
    StopObjectModel();
    EXPECT_FALSE(Utils<ITestGreeter>());
}

// A module that keeps a plug-in's object for the whole start, as the scripting module keeps
// the application object. Stops of other tests find nothing kept and do nothing.
struct KeptAtStop {
    static InterfacePtr<ITestCounter>& Kept()
    {
        static InterfacePtr<ITestCounter> kept;
        return kept;
    }
    static std::string& Seen()
    {
        static std::string seen;
        return seen;
    }
    static void Stop()
    {
        if (!Kept()) return;
        // Still counting, and the plug-in's utilities still answer: nothing is gone yet.
        Seen() = std::to_string(Kept()->Next()) + " " + (Utils<ITestGreeter>() ? Utils<ITestGreeter>()->Greet() : "");
        // The static pointer would otherwise hold the counter beyond the stop, when its plug-in is
        // no longer registered.
        Kept().reset();
    }
};
// Initialising this variable adds the stop function once, as the program starts. Its value is
// never read, hence the attribute.
[[maybe_unused]] const bool gKeptAtStopAdded = AddHostStop(&KeptAtStop::Stop);

TEST_F(UtilsBossTest, WhatAModuleKeepsIsLetGoAtStopWhileThePlugInsStillStand)
{
    // CreateObject makes a new boss of the utility class instead of returning the one that Utils
    // reaches, and the kept pointer owns it.
    KeptAtStop::Kept().reset(static_cast<ITestCounter*>(CreateObject(kUtilsBoss, ITestCounter::kDefaultIID)));
    ASSERT_TRUE(KeptAtStop::Kept());
    EXPECT_EQ(KeptAtStop::Kept()->Next(), 1);

    StopObjectModel();
    // The count went from 1 to 2 inside the stop function, and the greeting shows that the greeter
    // was still reachable then.
    EXPECT_EQ(KeptAtStop::Seen(), "2 hello");
    EXPECT_FALSE(KeptAtStop::Kept());
}

}  // namespace
