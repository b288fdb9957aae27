// The session's object registry, the build information on the utility boss, and the two
// list data implementations on a boss of the test's own.

#include "FilesHostFixture.h"
#include "ITBBuildInfo.h"
#include "ITBObjectRegistry.h"
#include "ITBWStringListData.h"
#include "TBID.h"

#include "objectmodel/IIntListData.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

constexpr PluginID kTestListPluginID{0xFE0100};
constexpr ClassID kTestListBoss{0xFE0101};  // carries both list data implementations

class ObjectRegistryTest : public FilesHostFixture {
protected:
    InterfacePtr<ITBObjectRegistry> Registry() const
    {
        return InterfacePtr<ITBObjectRegistry>(GetExecutionContextSession(), IID_ITBOBJECTREGISTRY);
    }
};

TEST_F(ObjectRegistryTest, RegistersEachAddressOnce)
{
    InterfacePtr<ITBObjectRegistry> registry = Registry();
    ASSERT_TRUE(registry) << "the session carries the registry";
    int a = 0, b = 0;
    EXPECT_FALSE(registry->IsRegistered(&a));

    registry->RegisterObject(&a);
    registry->RegisterObject(&a);
    registry->RegisterObject(&b);
    EXPECT_TRUE(registry->IsRegistered(&a));
    registry->UnregisterObject(&a);
    EXPECT_FALSE(registry->IsRegistered(&a)) << "registered twice, unregistered once";
    EXPECT_TRUE(registry->IsRegistered(&b));

    int never = 0;
    registry->UnregisterObject(&never);
    registry->UnregisterObject(nullptr);
    EXPECT_TRUE(registry->IsRegistered(&b));
    EXPECT_FALSE(registry->IsRegistered(nullptr));
}

TEST_F(ObjectRegistryTest, ThreadsWorkingOnDisjointAddressesLeaveAConsistentSet)
{
    InterfacePtr<ITBObjectRegistry> registry = Registry();
    ASSERT_TRUE(registry);
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    // Each thread owns a block of addresses: it registers all, checks them, then
    // unregisters the odd ones; the set must end with exactly the even ones.
    std::vector<std::array<char, kPerThread>> blocks(kThreads);
    std::vector<int> misses(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ITBObjectRegistry* shared = registry.get();
            for (char& c : blocks[t]) shared->RegisterObject(&c);
            for (char& c : blocks[t])
                if (!shared->IsRegistered(&c)) ++misses[t];
            for (int i = 1; i < kPerThread; i += 2) shared->UnregisterObject(&blocks[t][i]);
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(misses[t], 0) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(registry->IsRegistered(&blocks[t][i]) != kFalse, i % 2 == 0)
                << "thread " << t << " address " << i;
    }
}

TEST_F(ObjectRegistryTest, BuildInfoAcceptsOnlyItsOwnVersion)
{
    Utils<ITBBuildInfo> info;
    ASSERT_TRUE(info) << "the utility boss carries the build information";
    EXPECT_EQ(info->GetMajorVersion(), 17u);
    EXPECT_EQ(info->GetMinorVersion(), 0u);
    EXPECT_EQ(info->GetStepVersion(), 0u);

    struct Case {
        uint32 major, minor, step;
        bool compatible;
    };
    const Case cases[] = {{17, 0, 0, true}, {17, 0, 1, false}, {17, 1, 0, false}, {16, 0, 0, false}, {18, 0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(info->IsCompatible(c.major, c.minor, c.step) != kFalse, c.compatible)
            << c.major << "." << c.minor << "." << c.step;
}

class ListDataTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        PlugInResources resources{kTestListPluginID, "List data test", {}, {}, {}, {}};
        resources.fClasses.push_back(
            {kTestListBoss,
             kInvalidClass,
             {{IID_ITBWSTRINGLISTDATA, kTBWStringListDataImpl}, {IID_IINTLISTDATA, kTBIntListDataImpl}}});
        RegisterPlugInResources(resources);
    }

    template <class I>
    static InterfacePtr<I> NewData()
    {
        return InterfacePtr<I>(static_cast<I*>(CreateObject(kTestListBoss, I::kDefaultIID)));
    }
};

TEST_F(ListDataTest, WideStringListTakesEitherKindOfList)
{
    InterfacePtr<ITBWStringListData> data = NewData<ITBWStringListData>();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->GetStringList().empty());

    data->SetStringList(K2Vector<PMString>{PMString("Regel 1"), PMString(u"Größe"), PMString("")});
    ASSERT_EQ(data->GetStringList().size(), 3u);
    EXPECT_EQ(data->GetStringList()[0], WideString("Regel 1"));
    EXPECT_EQ(data->GetStringList()[1], WideString(std::u16string_view(u"Größe")));
    EXPECT_EQ(data->GetStringList()[2], WideString(""));

    data->SetStringList(K2Vector<WideString>{WideString("only")});
    ASSERT_EQ(data->GetStringList().size(), 1u);
    EXPECT_EQ(data->GetStringList()[0], WideString("only"));

    data->SetStringList(K2Vector<PMString>{});
    EXPECT_TRUE(data->GetStringList().empty());
    data->SetStringList(K2Vector<WideString>{WideString("x")});
    data->SetStringList(K2Vector<WideString>{});
    EXPECT_TRUE(data->GetStringList().empty());
}

TEST_F(ListDataTest, IntListReplacesItsList)
{
    InterfacePtr<IIntListData> data = NewData<IIntListData>();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->Get().empty());
    data->Set(K2Vector<int32>{3, -1, 3});
    EXPECT_EQ(data->Get(), (K2Vector<int32>{3, -1, 3}));
    data->Set(K2Vector<int32>{});
    EXPECT_TRUE(data->Get().empty());
}

}  // namespace
