// The hooks to the companion publishing module, against a stand-in module whose options and
// publisher sit on a project class of their own, as the installed module attaches them.

#include "FilesHostFixture.h"
#include "IMeridaneOptions.h"
#include "IMeridanePublisher.h"
#include "TBID.h"
#include "TBProject.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr PluginID kModulePluginID{0x19164F};
constexpr ImplementationID kOptionsImpl{0x19164E};
constexpr ImplementationID kPublisherImpl{0x19164D};
constexpr ClassID kPublishedProjectBoss{0x19164C};   // options and publisher
constexpr ClassID kOptionsOnlyProjectBoss{0x19164B};  // options without a publisher

// What the stand-in module was asked, and what it answers.
struct ModuleScript {
    bool fPublishOnSynchronize = false;
    int32 fNameStatus = 0;
    std::string fPublishedName;
    std::string fCalls;
};

ModuleScript& Module()
{
    static ModuleScript script;
    return script;
}

class FakeOptions : public CPMUnknown<IMeridaneOptions> {
public:
    explicit FakeOptions(IPMUnknown* boss) : CPMUnknown<IMeridaneOptions>(boss) {}
    bool16 GetPublishOnSynchronize() override { return Module().fPublishOnSynchronize ? kTrue : kFalse; }
};

class FakePublisher : public CPMUnknown<IMeridanePublisher> {
public:
    explicit FakePublisher(IPMUnknown* boss) : CPMUnknown<IMeridanePublisher>(boss) {}
    int32 UpdatePublished() override { return Called("update"); }
    int32 Publish() override { return Called("publish"); }
    int32 DeletePublished() override { return Called("delete"); }
    int32 GetPublishedName(PMString& name) override
    {
        name = PMString(Module().fPublishedName.c_str(), PMString::kDontTranslateDuringCall);
        return Module().fNameStatus;
    }

private:
    static int32 Called(const char* what)
    {
        Module().fCalls += std::string(Module().fCalls.empty() ? "" : " ") + what;
        // The module's failures are not the project's: the hooks answer 0 all the same.
        return 1;
    }
};

template <class T>
InterfaceFactory* Factory(ImplementationID id)
{
    static InterfaceFactory record{id, &CreateImplementation<T>, &DestroyImplementation<T>,
                                   []() -> size_t { return sizeof(T); }};
    return &record;
}

class TBProjectPublishingTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        Module() = ModuleScript();
        ObjectModel::Get().RegisterFactory(kModulePluginID, Factory<FakeOptions>(kOptionsImpl));
        ObjectModel::Get().RegisterFactory(kModulePluginID, Factory<FakePublisher>(kPublisherImpl));
        PlugInResources resources{kModulePluginID, "Publishing module stand-in", {}, {}, {}, {}};
        resources.fClasses.push_back({kPublishedProjectBoss,
                                      kTBProjectBoss,
                                      {{IMeridaneOptions::kDefaultIID, kOptionsImpl},
                                       {IMeridanePublisher::kDefaultIID, kPublisherImpl}}});
        resources.fClasses.push_back(
            {kOptionsOnlyProjectBoss, kTBProjectBoss, {{IMeridaneOptions::kDefaultIID, kOptionsImpl}}});
        RegisterPlugInResources(resources);
    }

    InterfacePtr<ITBProject> NewProject(ClassID cls)
    {
        IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
        return InterfacePtr<ITBProject>(UIDRef(db, db->NewUID(cls)), IID_ITBPROJECT);
    }
};

TEST_F(TBProjectPublishingTest, WithoutTheModuleEveryHookDoesNothing)
{
    for (ClassID cls : {kTBProjectBoss, kOptionsOnlyProjectBoss}) {
        InterfacePtr<ITBProject> held = NewProject(cls);
        auto* project = dynamic_cast<TBProject*>(held.get());
        ASSERT_TRUE(project);
        Module().fPublishOnSynchronize = true;
        EXPECT_EQ(project->IsMeridaneLoaded(), cls == kOptionsOnlyProjectBoss);
        EXPECT_EQ(project->DoPublishOnSynchronizeIfNeeded(PMString("Shop")), 0);
        EXPECT_EQ(project->DoPublishToMeridane(PMString("Shop")), 0);
        EXPECT_EQ(project->DoDeleteFromMeridane(), 0);
    }
    EXPECT_EQ(Module().fCalls, "") << "options without a publisher publish nothing";
}

TEST_F(TBProjectPublishingTest, TheModuleUpdatesWhatItPublishedUnderTheNameAndPublishesAnythingElse)
{
    InterfacePtr<ITBProject> held = NewProject(kPublishedProjectBoss);
    auto* project = dynamic_cast<TBProject*>(held.get());
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->IsMeridaneLoaded());

    struct Case {
        int32 status;
        const char* published;
        const char* expected;
    };
    for (const Case& c : {Case{0, "Shop", "update"}, Case{0, "Other", "publish"}, Case{3, "Shop", "publish"}}) {
        Module().fCalls.clear();
        Module().fNameStatus = c.status;
        Module().fPublishedName = c.published;
        EXPECT_EQ(project->DoPublishToMeridane(PMString("Shop")), 0);
        EXPECT_EQ(Module().fCalls, c.expected) << c.status << " " << c.published;
    }

    Module().fCalls.clear();
    Module().fPublishOnSynchronize = false;
    EXPECT_EQ(project->DoPublishOnSynchronizeIfNeeded(PMString("Shop")), 0);
    Module().fPublishOnSynchronize = true;
    EXPECT_EQ(project->DoPublishOnSynchronizeIfNeeded(PMString("Shop")), 0);
    EXPECT_EQ(project->DoDeleteFromMeridane(), 0);
    EXPECT_EQ(Module().fCalls, "publish delete");
}

}  // namespace
