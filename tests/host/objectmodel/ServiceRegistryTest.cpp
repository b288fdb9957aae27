/*
 * Checks how ServiceRegistry finds service providers among registered classes, orders them, picks
 * a default and decides whether a request gets a shared boss or a new one. The fixture registers
 * two plug-ins in a fixed order before each test, and one test adds a third later to see the lists
 * grow. Each provider derives from a base that counts constructions and destructions in two
 * globals, which shows when the registry builds providers and when it lets them go. Providers
 * returned by a query are owned by the caller, so the tests wrap them in InterfacePtr.
 */
#include "ObjectModelTestSupport.h"

#include "base/PMString.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IK2ServiceRegistry.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Resources.h"
#include "objectmodel/ServiceRegistry.h"

namespace {

constexpr ServiceID kServiceOne{0x7680};
constexpr ServiceID kServiceTwo{0x7681};
constexpr ServiceID kServiceNobody{0x7682};

// Unlike gProvidersMade, this is not set back in SetUp, so the exact counts expected later rely on
// earlier tests having released their providers by the end of their stop.
int32 gProvidersAlive = 0;
int32 gProvidersMade = 0;

// Provider classes, deliberately declared out of numeric order.
constexpr ClassID kPlainClass{0x7619};     // service one, shared
constexpr ClassID kMultipleClass{0x7612};  // services one and two, new per request
constexpr ClassID kNoProviderClass{0x7613};
constexpr ClassID kDefaultClass{0x7605};   // service one, the default, from a later plug-in

// Counts in the constructor and destructor, so providers built briefly by the registry itself are
// seen too, not just those handed to a test.
class CountedProvider : public CServiceProvider {
public:
    explicit CountedProvider(IPMUnknown* boss) : CServiceProvider(boss)
    {
        ++gProvidersAlive;
        ++gProvidersMade;
    }
    ~CountedProvider() override { --gProvidersAlive; }
};

class PlainProvider : public CountedProvider {
public:
    using CountedProvider::CountedProvider;
    void GetName(PMString* name) const override { *name = "Plain"; }
    ServiceID GetServiceID() const override { return kServiceOne; }
};

class MultipleProvider : public CountedProvider {
public:
    using CountedProvider::CountedProvider;
    // Not a service of this provider: it has multiple IDs.
    ServiceID GetServiceID() const override { return kServiceNobody; }
    InstantiationPolicy GetInstantiationPolicy() const override { return kNewInstancePerRequest; }
    bool16 HasMultipleIDs() const override { return kTrue; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) const override
    {
        // Service one is given twice and an invalid ID is added on purpose. The tests expect this
        // class once under service one and once under service two, so the repeat must not produce
        // a second entry.
        ids.push_back(kServiceOne);
        ids.push_back(kServiceTwo);
        ids.push_back(kServiceOne);
        ids.push_back(kInvalidService);
    }
};

// Says that it is the default, and is registered last, so its position in the list cannot be what
// makes it win.
class DefaultProvider : public CountedProvider {
public:
    using CountedProvider::CountedProvider;
    ServiceID GetServiceID() const override { return kServiceOne; }
    bool16 IsDefaultServiceProvider() const override { return kTrue; }
};

constexpr ImplementationID kPlainImpl{0x7621};
constexpr ImplementationID kMultipleImpl{0x7622};
constexpr ImplementationID kDefaultImpl{0x7623};
constexpr ClassID kRegistryHolderClass{0x7630};  // carries the registry, as the session will

const PlugInResources& FirstResources()
{
    // The classes stand in the order 0x7619, 0x7613, 0x7612, falling in number, so that
    // registration order can be told from numeric order. The integer data on the providers gives
    // tests a value to write, by which one boss is told from another.
    static const PlugInResources resources{
        PluginID{0x7600},
        "Providers",
        {
            {kPlainClass, kInvalidClass, {{IID_IK2SERVICEPROVIDER, kPlainImpl}, {IID_IINTDATA, kIntDataImpl}}},
            {kNoProviderClass, kInvalidClass, {{IID_IINTDATA, kIntDataImpl}}},
            {kMultipleClass, kInvalidClass, {{IID_IK2SERVICEPROVIDER, kMultipleImpl}, {IID_IINTDATA, kIntDataImpl}}},
            {kRegistryHolderClass, kInvalidClass, {{IID_IK2SERVICEREGISTRY, kServiceRegistryImpl}}},
        },
        {},
        {},
        {}};
    return resources;
}

InterfaceFactory*& FirstFactories()
{
    static std::array records{TestRecord<PlainProvider>(kPlainImpl), TestRecord<MultipleProvider>(kMultipleImpl)};
    static InterfaceFactory* head = LinkTestRecords(records);
    return head;
}

const PlugInResources& SecondResources()
{
    // 0x7605 is the lowest provider number of the two plug-ins, yet it is expected last under
    // service one because this plug-in is registered second.
    static const PlugInResources resources{
        PluginID{0x7700}, "Default provider", {{kDefaultClass, kInvalidClass, {{IID_IK2SERVICEPROVIDER, kDefaultImpl}}}}, {}, {}, {}};
    return resources;
}

InterfaceFactory*& SecondFactories()
{
    static std::array records{TestRecord<DefaultProvider>(kDefaultImpl)};
    static InterfaceFactory* head = LinkTestRecords(records);
    return head;
}

constexpr ClassID kLateClass{0x7606};  // service two, from a plug-in registered after the first queries
constexpr ImplementationID kLateImpl{0x7624};

class LateProvider : public CountedProvider {
public:
    using CountedProvider::CountedProvider;
    ServiceID GetServiceID() const override { return kServiceTwo; }
};

const PlugInResources& LateResources()
{
    static const PlugInResources resources{
        PluginID{0x7800}, "Late provider", {{kLateClass, kInvalidClass, {{IID_IK2SERVICEPROVIDER, kLateImpl}}}}, {}, {}, {}};
    return resources;
}

InterfaceFactory*& LateFactories()
{
    // The array needs static storage, since the head keeps pointing into it after the function
    // returns.
    static std::array records{TestRecord<LateProvider>(kLateImpl)};
    static InterfaceFactory* head = LinkTestRecords(records);
    return head;
}

PlugIn gFirstPlugIn(&FirstResources, &FirstFactories);
PlugIn gSecondPlugIn(&SecondResources, &SecondFactories);
PlugIn gLatePlugIn(&LateResources, &LateFactories);

class ServiceRegistryTest : public ObjectModelFixture {
protected:
    // The object model has to be started before plug-ins are registered. The counter is cleared
    // before the registrations, so a provider built during them would show up, and the first
    // plug-in must precede the second for the expected order to hold.
    void SetUp() override
    {
        ObjectModelFixture::SetUp();
        gProvidersMade = 0;
        ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(&gFirstPlugIn), kSuccess);
        ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(&gSecondPlugIn), kSuccess);
    }
    ServiceRegistry& Registry() { return ServiceRegistry::Get(); }

    // Collects the classes by index from 0 up to the count, so a service without providers gives
    // an empty vector.
    std::vector<ClassID> ProviderClasses(ServiceID service)
    {
        std::vector<ClassID> classes;
        for (int32 n = 0; n < Registry().GetServiceProviderCount(service); ++n)
            classes.push_back(Registry().GetNthServiceProviderID(service, n));
        return classes;
    }
    // Takes over the caller's reference and releases it on return, so a query can be passed in
    // directly without leaking. A null provider is let through to GetClass; the case of a service
    // nobody offers expects kInvalidClass from it.
    static ClassID ClassOf(IK2ServiceProvider* provider)
    {
        InterfacePtr<IK2ServiceProvider> held(provider);
        return GetClass(held.get());
    }
};

TEST_F(ServiceRegistryTest, ProvidersAreListedPerServiceInRegistrationOrder)
{
    EXPECT_EQ(gProvidersMade, 0) << "no provider is built while plug-ins register";

    // By number these would be 0x7605, 0x7612, 0x7619, the exact reverse of what is expected.
    EXPECT_EQ(ProviderClasses(kServiceOne), (std::vector<ClassID>{kPlainClass, kMultipleClass, kDefaultClass}));
    EXPECT_EQ(ProviderClasses(kServiceTwo), std::vector<ClassID>{kMultipleClass});
    EXPECT_EQ(ProviderClasses(kServiceNobody), std::vector<ClassID>{});
    EXPECT_EQ(ClassOf(Registry().QueryNthServiceProvider(kServiceOne, 1)), kMultipleClass);
    // Service one has three providers at indexes 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(Registry().QueryNthServiceProvider(kServiceOne, 3), nullptr);
    EXPECT_EQ(Registry().QueryNthServiceProvider(kServiceOne, -1), nullptr);
    // The variant that returns an ID reports a bad index with kInvalidClass where the query
    // returns null.
    EXPECT_EQ(Registry().GetNthServiceProviderID(kServiceTwo, 1), kInvalidClass);
}

TEST_F(ServiceRegistryTest, TheDefaultProviderIsTheOneThatSaysSoElseTheFirst)
{
    // Service one has a provider that claims to be the default, third in the list. For service two
    // none does, so the first is taken, and a service without providers has no default.
    const struct {
        ServiceID fService;
        ClassID fDefault;
    } cases[] = {
        {kServiceOne, kDefaultClass},
        {kServiceTwo, kMultipleClass},
        {kServiceNobody, kInvalidClass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fService.Get());
        EXPECT_EQ(ClassOf(Registry().QueryDefaultServiceProvider(c.fService)), c.fDefault);
    }
}

TEST_F(ServiceRegistryTest, ProvidersAreFoundByServiceAndClass)
{
    EXPECT_EQ(ClassOf(Registry().QueryServiceProviderByClassID(kServiceTwo, kMultipleClass)), kMultipleClass);
    // The class does have a provider, but one for service one, so the class alone is not enough
    // for a match.
    EXPECT_EQ(Registry().QueryServiceProviderByClassID(kServiceTwo, kPlainClass), nullptr);
    EXPECT_EQ(Registry().QueryServiceProviderByClassID(kServiceOne, kNoProviderClass), nullptr);

    InterfacePtr<IK2ServiceProvider> plain(Registry().QueryServiceProviderByClassID(kServiceOne, kPlainClass));
    ASSERT_TRUE(plain);
    PMString name;
    plain->GetName(&name);
    EXPECT_EQ(name, PMString("Plain"));
}

TEST_F(ServiceRegistryTest, SharedProvidersAreOneBossAndOthersANewBossPerRequest)
{
    // The provider pointer is released when the lambda returns, while the data interface returned
    // from the same boss keeps that boss alive.
    auto intDataOf = [this](ClassID cls) {
        InterfacePtr<IK2ServiceProvider> provider(Registry().QueryServiceProviderByClassID(kServiceOne, cls));
        return InterfacePtr<IIntData>(provider, IID_IINTDATA);
    };
    InterfacePtr<IIntData> shared = intDataOf(kPlainClass);
    InterfacePtr<IIntData> perRequest = intDataOf(kMultipleClass);
    ASSERT_TRUE(shared && perRequest);
    // Both get the same value, so the readings below differ only by which boss answers: the shared
    // one still holds 7, a newly made one starts at 0.
    shared->Set(7);
    perRequest->Set(7);

    EXPECT_EQ(intDataOf(kPlainClass)->Get(), 7);
    EXPECT_EQ(intDataOf(kMultipleClass)->Get(), 0);
    EXPECT_EQ(GetBoss(intDataOf(kPlainClass)), GetBoss(shared));
}

TEST_F(ServiceRegistryTest, APlugInRegisteredAfterTheFirstQueriesIsListedFromTheNextQuery)
{
    // These queries must come before the late plug-in is registered. They make the registry work
    // out its answers for service two, which it then has to bring up to date.
    ASSERT_EQ(ProviderClasses(kServiceTwo), std::vector<ClassID>{kMultipleClass});
    ASSERT_EQ(ClassOf(Registry().QueryDefaultServiceProvider(kServiceTwo)), kMultipleClass);

    ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(&gLatePlugIn), kSuccess);
    // The late class, 0x7606, is lower than 0x7612 but is added at the end.
    EXPECT_EQ(ProviderClasses(kServiceTwo), (std::vector<ClassID>{kMultipleClass, kLateClass}));
    EXPECT_EQ(ClassOf(Registry().QueryNthServiceProvider(kServiceTwo, 1)), kLateClass);
    EXPECT_EQ(ClassOf(Registry().QueryServiceProviderByClassID(kServiceTwo, kLateClass)), kLateClass);
    EXPECT_EQ(ProviderClasses(kServiceOne), (std::vector<ClassID>{kPlainClass, kMultipleClass, kDefaultClass}));

    // No plug-in is registered after this restart, so a count above 0 could only be left over from
    // before.
    StopObjectModel();
    StartObjectModel();
    EXPECT_EQ(Registry().GetServiceProviderCount(kServiceTwo), 0) << "a reset forgets what was found before it";
}

TEST_F(ServiceRegistryTest, StoppingReleasesTheSharedProviders)
{
    // Asking for the count is what makes the registry build providers here; registering the
    // plug-ins built none. Three classes offer the service, and two of them are shared.
    ASSERT_EQ(Registry().GetServiceProviderCount(kServiceOne), 3);
    EXPECT_EQ(gProvidersAlive, 2) << "the two shared providers stay, the per-request one went";

    StopObjectModel();
    EXPECT_EQ(gProvidersAlive, 0);
    EXPECT_EQ(Registry().GetServiceProviderCount(kServiceOne), 0);
}

TEST_F(ServiceRegistryTest, TheRegistryInterfaceAnswersForTheProcessWideRegistry)
{
    // The object is made from a class that merely carries the registry implementation. Nothing was
    // registered through it, so its answers must come from the same data as
    // ServiceRegistry::Get().
    InterfacePtr<IK2ServiceRegistry> registry(
        static_cast<IK2ServiceRegistry*>(CreateObject(kRegistryHolderClass, IID_IK2SERVICEREGISTRY)));
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->GetServiceProviderCount(kServiceOne), 3);
    EXPECT_EQ(registry->GetNthServiceProviderID(kServiceOne, 2), kDefaultClass);
    EXPECT_EQ(ClassOf(registry->QueryDefaultServiceProvider(kServiceOne)), kDefaultClass);
    EXPECT_EQ(ClassOf(registry->QueryNthServiceProvider(kServiceTwo, 0)), kMultipleClass);
    EXPECT_EQ(ClassOf(registry->QueryServiceProviderByClassID(kServiceOne, kPlainClass)), kPlainClass);
}

}  // namespace
