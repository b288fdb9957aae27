// The project lifecycle through the project commands and the manager's register: a new
// project of the scripted "Test" provider is named, stored and synchronised, opened again
// by name in any case, saved under a new name and closed.

#include "FilesHostFixture.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProject.h"
#include "SubjectRecorder.h"
#include "TBTestDataProvider.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

class TBProjectLifecycleTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(fSandbox / "Workspace");
        RegisterTestDataProviders({"Test"});
        TestProviderScript().fTable = {{"SKU", "Name"}, {"2", "Mug"}, {"1", "Lamp"}};
        fManager.reset(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fManager);
    }
    void TearDown() override
    {
        fManager.reset();
        FilesHostFixture::TearDown();
    }

    // A new project through the new-project command, its specifier set. The scripted
    // provider has no set-up steps that read the source's fields, so saving allows a
    // project without key fields; the source's first column becomes the key.
    UIDRef NewProject()
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(PMString("Test")));
        EXPECT_EQ(commands->ProcessCommand(command, kFalse, nullptr), kSuccess);
        UIDRef project = command->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        provider->SetSpecifier(PMString("shop.test"));
        return project;
    }
    std::pair<ErrorCode, std::string> SaveAs(UIDRef project, const char* name)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue));
        PMString error;
        const ErrorCode code = commands->ProcessCommand(command, kFalse, &error);
        return {code, error.GetUTF8String()};
    }
    size_t RecordCount(ITBProject* project) const
    {
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        return records ? static_cast<size_t>(records->Length()) : 0;
    }
    fs::path Folder(const char* name) const { return fSandbox / "Workspace" / name; }

    InterfacePtr<ITBProjectManager> fManager;
};

TEST_F(TBProjectLifecycleTest, ANewProjectIsStoredSynchronisedAndFoundByNameInAnyCase)
{
    UIDRef project = NewProject();
    EXPECT_EQ(fManager->CountProjects(), 1);
    EXPECT_EQ(SaveAs(project, "Shop"), std::make_pair(kSuccess, std::string()));
    for (const char* folder : {"Images", "Assets", "Data", "Configurations", "Scripts", "XSLT"})
        EXPECT_TRUE(fs::is_directory(Folder("Shop") / folder)) << folder;
    for (const char* file : {"Datasource.xml", "Fields.xml", "Snapshot.dat"})
        EXPECT_TRUE(fs::exists(Folder("Shop/Data") / file)) << file;

    InterfacePtr<ITBProject> found(fManager->QueryProjectByName(PMString("SHOP"), 0));
    ASSERT_TRUE(found);
    EXPECT_EQ(RecordCount(found), 2u);
    PMString provider;
    bool16 isTemplate = kTrue;
    EXPECT_EQ(fManager->TasteProject(PMString("Shop"), kTrue, provider, isTemplate), kSuccess);
    EXPECT_EQ(provider.GetUTF8String(), "Test");
    EXPECT_FALSE(isTemplate);
}

TEST_F(TBProjectLifecycleTest, AClosedProjectOpensByNameFromItsFolderAndTheOpenIsBroadcast)
{
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    fManager->CloseProject(project);
    EXPECT_EQ(fManager->CountProjects(), 0);
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("shop"), 0)), nullptr);

    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    SubjectRecorder recorder(subject, IID_ITBPROJECTMANAGER);
    InterfacePtr<ITBProject> opened(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(opened);
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("SHOP"), 0)).get(), opened.get())
        << "from the name cache, in any case";
    EXPECT_EQ(dynamic_cast<TBProject*>(opened.get())->GetLoadState(), 3);
    EXPECT_EQ(RecordCount(opened), 2u);
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "opened from the snapshot";
    bool heard = false;
    for (const SubjectRecorder::Heard& change : recorder.Immediate())
        heard = heard || change.fMessage == MessageID{kTBLoadProjectBossCmdBoss.Get()};
    EXPECT_TRUE(heard) << "the open is told on the manager's protocol";

    // Closing empties the name cache: the closed object is not given out again.
    fManager->CloseProject(::GetUIDRef(opened));
    opened.reset();
    EXPECT_EQ(fManager->CountProjects(), 0);
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("Shop"), 0)), nullptr);
}

TEST_F(TBProjectLifecycleTest, FailuresUndoWhatTheyStartedAndNamesAreChecked)
{
    // A failed read removes the new folder and gives the project back its old name.
    UIDRef project = NewProject();
    TestProviderScript().fAnswer = 6;
    TestProviderScript().fErrorText = "disk on fire";
    const auto failed = SaveAs(project, "Shop");
    EXPECT_EQ(failed.first, kTBSyncErr);
    EXPECT_NE(failed.second.find("disk on fire"), std::string::npos) << failed.second;
    EXPECT_FALSE(fs::exists(Folder("Shop")));
    InterfacePtr<ITBProject> made(project, IID_ITBPROJECT);
    EXPECT_EQ(made->GetProjectName().GetUTF8String(), "");

    EXPECT_EQ(SaveAs(project, "a:b").first, kTBBadProjectNameErr);
    TestProviderScript().fAnswer = 0;
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);

    // Saving as: an invalid name or its own name changes nothing; a declined overwrite of
    // another stored project deletes nothing.
    PMString error;
    EXPECT_EQ(fManager->DoCommandSaveAs(made, PMString("a:b"), error), kTBBadProjectNameErr);
    EXPECT_EQ(fManager->DoCommandSaveAs(made, PMString("SHOP"), error), kTBProjectExistsErr);
    EXPECT_TRUE(fs::exists(Folder("Shop/Data/Snapshot.dat")));
    fs::create_directories(Folder("Other/Data"));
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(fManager->DoCommandSaveAs(made, PMString("Other"), error), kCancel);
    EXPECT_TRUE(fs::exists(Folder("Other/Data")));
    EXPECT_EQ(made->GetProjectName().GetUTF8String(), "Shop");

    EXPECT_EQ(fManager->DoCommandSaveAs(made, PMString("Copy"), error), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(fs::exists(Folder("Copy/Data/Snapshot.dat")));
    EXPECT_TRUE(fs::exists(Folder("Shop/Data/Snapshot.dat"))) << "the old folder stays";

    // Opening a folder that holds no data source registers nothing.
    fs::create_directories(Folder("Empty/Data"));
    UIDRef none;
    EXPECT_EQ(fManager->DoCommandOpenProject(PMString("Empty"), kFalse, none, error), kTBBadFileFormatErr);
    EXPECT_EQ(fManager->CountProjects(), 1);
    EXPECT_EQ(fManager->DeleteStorage(PMString(""), error), kTBBadProjectNameErr) << "never the workspace itself";
    EXPECT_TRUE(fs::exists(Folder("Copy")));
}

}  // namespace
