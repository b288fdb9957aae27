#include "SessionTestParts.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/CResponder.h"
#include "session/IDocumentSignalData.h"
#include "session/ISignalMgr.h"
#include "session/IStartupShutdownService.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

#include <map>

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr ImplementationID kTestObserverImpl{0x7A01};
constexpr ImplementationID kTestIdleTaskImpl{0x7A02};
constexpr ImplementationID kTestProviderImpl{0x7A03};
constexpr ImplementationID kTestResponderImpl{0x7A04};
constexpr ImplementationID kTestStartupImpl{0x7A05};
constexpr ImplementationID kTestPrefsImpl{0x7A06};
constexpr ImplementationID kTestIntDataImpl{0x7A07};

std::string ClassName(const IPMUnknown* object)
{
    static const std::map<ClassID, std::string> names{
        {kFirstResponderBoss, "first"}, {kSecondResponderBoss, "second"}, {kFirstStartupBoss, "first"},
        {kSecondStartupBoss, "second"}, {kLazyStartupBoss, "lazy"},
    };
    auto found = names.find(GetClass(object));
    return found == names.end() ? "?" : found->second;
}

// One provider implementation for every test provider boss: what it provides depends on
// its class.
class TestProvider : public CServiceProvider {
public:
    explicit TestProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override
    {
        const ClassID cls = GetClass(this);
        if (cls == kFirstStartupBoss || cls == kSecondStartupBoss) return kStartupShutdownService;
        if (cls == kSecondResponderBoss) return kAfterNewDocSignalResponderService;
        return kAfterNewDocSignalResponderService;
    }
    bool16 HasMultipleIDs() const override { return GetClass(this) == kFirstResponderBoss ? kTrue : kFalse; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) const override
    {
        if (GetClass(this) != kFirstResponderBoss) return;
        ids.push_back(kAfterNewDocSignalResponderService);
        ids.push_back(kBeforeCloseDocSignalResponderService);
        ids.push_back(kDeleteStoryRespService);
    }
};

class TestResponder : public CResponder {
public:
    explicit TestResponder(IPMUnknown* boss) : CResponder(boss) {}

    void Respond(ISignalMgr* signalMgr) override
    {
        std::string entry = ClassName(this) + " " + std::to_string(signalMgr->GetSignal().Get());
        InterfacePtr<IDocumentSignalData> data(signalMgr, IID_IDOCUMENTSIGNALDATA);
        if (data) entry += " uid " + std::to_string(data->GetDocument().GetUID().Get());
        InterfacePtr<IIntData> changer(signalMgr, IID_IINTDATA);
        if (changer) entry += " changer " + std::to_string(changer->Get());
        TestLog().push_back(entry);
    }
};

class TestStartupService : public CPMUnknown<IStartupShutdownService> {
public:
    explicit TestStartupService(IPMUnknown* boss) : CPMUnknown<IStartupShutdownService>(boss) {}
    void Startup() override { TestLog().push_back("startup " + ClassName(this)); }
    void Shutdown() override { TestLog().push_back("shutdown " + ClassName(this)); }
};

class TestPrefs : public CPMUnknown<ITestPrefs> {
public:
    explicit TestPrefs(IPMUnknown* boss) : CPMUnknown<ITestPrefs>(boss) {}
    int32 GetValue() const override { return fValue; }
    void SetValue(int32 value) override
    {
        PreDirty();
        fValue = value;
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = 1;
        stream->XferInt16(version);
        stream->XferInt32(fValue);
    }

private:
    int32 fValue = 0;
};

class TestIntData : public CPMUnknown<IIntData> {
public:
    explicit TestIntData(IPMUnknown* boss) : CPMUnknown<IIntData>(boss) {}
    void Set(int32 value) override { fValue = value; }
    int32 Get() const override { return fValue; }

private:
    int32 fValue = 0;
};

const PlugInResources& FirstResources()
{
    static const PlugInResources resources{
        PluginID{0x7A00},
        "first",
        {
            {kTestObserverBoss, kInvalidClass, {{IID_IOBSERVER, kTestObserverImpl}}},
            {kTestSubjectBoss, kInvalidClass, {{IID_ISUBJECT, kCSubjectImpl}}},
            {kTestIdleTaskBoss, kInvalidClass, {{IID_IIDLETASK, kTestIdleTaskImpl}}},
            {kTestIntBoss, kInvalidClass, {{IID_IINTDATA, kTestIntDataImpl}}},
            {kFirstResponderBoss, kInvalidClass, {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IRESPONDER, kTestResponderImpl}}},
            {kFirstStartupBoss, kInvalidClass, {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_ISTARTUPSHUTDOWN, kTestStartupImpl}}},
        },
        {{kWorkspaceBoss, {{IID_ITESTPREFS, kTestPrefsImpl}}}},
        {},
        {},
    };
    return resources;
}

const PlugInResources& SecondResources()
{
    static const PlugInResources resources{
        PluginID{0x7B00},
        "second",
        {
            {kLazyStartupBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kLazyStartupShutdownProviderImpl}, {IID_ISTARTUPSHUTDOWN, kTestStartupImpl}}},
            {kSecondStartupBoss, kInvalidClass, {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_ISTARTUPSHUTDOWN, kTestStartupImpl}}},
            {kSecondResponderBoss, kInvalidClass, {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IRESPONDER, kTestResponderImpl}}},
        },
        {},
        {},
        {},
    };
    return resources;
}

}  // namespace

REGISTER_IMPLEMENTATION(TestObserver, kTestObserverImpl)
REGISTER_IMPLEMENTATION(TestIdleTask, kTestIdleTaskImpl)
REGISTER_IMPLEMENTATION(TestProvider, kTestProviderImpl)
REGISTER_IMPLEMENTATION(TestResponder, kTestResponderImpl)
REGISTER_IMPLEMENTATION(TestStartupService, kTestStartupImpl)
REGISTER_PERSISTENT_IMPLEMENTATION(TestPrefs, kTestPrefsImpl)
REGISTER_IMPLEMENTATION(TestIntData, kTestIntDataImpl)

std::vector<std::string>& TestLog()
{
    static std::vector<std::string> log;
    return log;
}

PlugIn* FirstTestPlugIn()
{
    static PlugIn plugIn(&FirstResources, &PlugInFactoryList);
    return &plugIn;
}

PlugIn* SecondTestPlugIn()
{
    static PlugIn plugIn(&SecondResources, nullptr);
    return &plugIn;
}

TestObserver::~TestObserver()
{
    if (fWatched) fWatched->DetachObserver(this, fWatchedProtocol, IID_IOBSERVER);
    TestLog().push_back(fName + " destroyed");
}

void TestObserver::Update(MessageID message, ISubject*, PMIID, void* changedBy)
{
    TestLog().push_back(fName + " update " + std::to_string(message.Get()));
    fLastChangedBy = changedBy;
    if (fOnUpdate) fOnUpdate();
}

void TestObserver::LazyUpdate(ISubject*, PMIID protocol, MessageID message)
{
    TestLog().push_back(fName + " lazy " + std::to_string(protocol.Get()) + ":" + std::to_string(message.Get()));
    if (fOnLazyUpdate) fOnLazyUpdate();
}

TestIdleTask::~TestIdleTask()
{
    TestLog().push_back(fName + " destroyed");
}

uint32 TestIdleTask::RunTask(uint32, IdleTimer*)
{
    ++fRuns;
    TestLog().push_back(fName + " run");
    if (fOnRun) fOnRun();
    if (fAnswers.empty()) return kIdleTaskDontRunAgain;
    const uint32 answer = fAnswers.front();
    if (fAnswers.size() > 1) fAnswers.pop_front();
    return answer;
}
