// The project lifecycle through the project commands and the manager's register: a new
// project of the scripted "Test" provider is named, stored and synchronised, opened again
// by name in any case, saved under a new name and closed.

#include "ScriptedWorkspaceFixture.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "ITBUserDataProviderData.h"
#include "ITBClassFactory.h"
#include "TBRefCountedPtr.h"
#include "TBEncryption.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProject.h"
#include "SubjectRecorder.h"
#include "TBTestDataProvider.h"
#include "TBTestProjects.h"
#include "TBXMLFDEF.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Drives a scripted project through creation, saving, synchronising, reopening, renaming, closing
// and deletion, and checks the manager's register, the workspace folder and the project's
// interfaces along the way. A test usually starts with NewProject and SaveAs, which run command
// objects, and then calls the manager or the project directly. The fixture's fManager, the global
// provider script and the folders under fSandbox are shared state, so the script has to be set
// before the save or synchronisation that reads it. Where stored state matters, the project is
// closed, files may be changed on disk, and the project is opened again by name.
class TBProjectLifecycleTest : public ScriptedWorkspaceFixture {
protected:
    // A new project through the new-project command, its specifier set. The scripted
    // provider has no set-up steps that read the source's fields, so saving allows a
    // project without key fields; the source's first column becomes the key.
    UIDRef NewProject()
    {
        // The command is made, processed and only then asked for its result: the new project is
        // the first entry of the command's item list, so reading the list has to follow the
        // processing.
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(PMString("Test")));
        EXPECT_EQ(commands->ProcessCommand(command, kFalse, nullptr), kSuccess);
        UIDRef project = command->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        // The specifier has to be in place before the first save, because that save reads the
        // source. The multi-user test later replaces this exact text, "shop.test", inside
        // Datasource.xml, so the two must stay the same.
        provider->SetSpecifier(PMString("shop.test"));
        return project;
    }
    // Runs the save command and hands back both the error code and its message, so that a test can
    // compare the pair in one step; a successful first save gives kSuccess and an empty text. The
    // result is not asserted here because several tests expect the save to fail.
    std::pair<ErrorCode, std::string> SaveAs(UIDRef project, const char* name)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue));
        PMString error;
        const ErrorCode code = commands->ProcessCommand(command, kFalse, &error);
        return {code, error.GetUTF8String()};
    }
    // Gives 0 for a project without a record list as well as for an empty list. Tests that expect
    // 0 therefore check the load state or the number of source reads too.
    size_t RecordCount(ITBProject* project) const
    {
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        return records ? static_cast<size_t>(records->Length()) : 0;
    }
    // Only joins paths, creating and checking nothing, so the name may hold a slash: "Shop/Data"
    // gives Workspace/Shop/Data in the sandbox. It does not follow SetWorkspace, which is why the
    // test with a First and a Second workspace builds its own paths.
    fs::path Folder(const char* name) const { return fSandbox / "Workspace" / name; }
};

TEST_F(TBProjectLifecycleTest, ANewProjectIsStoredSynchronisedAndFoundByNameInAnyCase)
{
    UIDRef project = NewProject();
    // A project is registered as soon as it is created, while it still has no name and no folder.
    EXPECT_EQ(fManager->CountProjects(), 1);
    EXPECT_EQ(SaveAs(project, "Shop"), std::make_pair(kSuccess, std::string()));
    for (const char* folder : {"Images", "Assets", "Data", "Configurations", "Scripts", "XSLT"})
        EXPECT_TRUE(fs::is_directory(Folder("Shop") / folder)) << folder;
    for (const char* file : {"Datasource.xml", "Fields.xml", "Snapshot.dat"})
        EXPECT_TRUE(fs::exists(Folder("Shop/Data") / file)) << file;

    InterfacePtr<ITBProject> found(fManager->QueryProjectByName(PMString("SHOP"), 0));
    ASSERT_TRUE(found);
    // Both records are there after the save alone: the first save also reads the source, and no
    // separate synchronisation is asked for.
    EXPECT_EQ(RecordCount(found), 2u);
    PMString provider;
    // Starts at the opposite of the expected value, so the check below passes only if TasteProject
    // really wrote its answer.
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
    // With 0 as its second argument the lookup finds open projects only: the folder "Shop" is on
    // disk, yet the result is null. The lookup with 1 below opens the project from that folder.
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("shop"), 0)), nullptr);

    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    // The recorder has to be attached before the lookup, because the broadcast is sent while the
    // project is being opened.
    SubjectRecorder recorder(subject, IID_ITBPROJECTMANAGER);
    InterfacePtr<ITBProject> opened(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(opened);
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("SHOP"), 0)).get(), opened.get())
        << "from the name cache, in any case";
    // 3 is the state of a project opened with its records; the tests that open only the
    // configuration find 2.
    EXPECT_EQ(dynamic_cast<TBProject*>(opened.get())->GetLoadState(), 3);
    EXPECT_EQ(RecordCount(opened), 2u);
    // The single read is the one made by the save. If opening had gone to the source as well, the
    // count would be 2.
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "opened from the snapshot";
    bool heard = false;
    for (const SubjectRecorder::Heard& change : recorder.Immediate())
        heard = heard || change.fMessage == MessageID{kTBLoadProjectBossCmdBoss.Get()};
    EXPECT_TRUE(heard) << "the open is told on the manager's protocol";

    // Closing empties the name cache: the closed object is not given out again.
    fManager->CloseProject(::GetUIDRef(opened));
    // Released after the close, since the project's reference is taken from this pointer. With it
    // gone, the lookups below cannot succeed merely because the test kept the object.
    opened.reset();
    EXPECT_EQ(fManager->CountProjects(), 0);
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("Shop"), 0)), nullptr);
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("SHOP"), 0)), nullptr)
        << "nor under the name found last before the close";
}

// An observer told of the open looks the same name up while the lookup that opens it is
// still under way, as a panel following the front spread does.
class LifecycleLookupOnOpen : public SubjectRecorder {
public:
    LifecycleLookupOnOpen(ISubject* subject, ITBProjectManager* manager)
        : SubjectRecorder(subject, IID_ITBPROJECTMANAGER), fManager(manager)
    {
    }
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override
    {
        SubjectRecorder::Update(message, subject, protocol, changedBy);
        // The lookup's result is held by a temporary pointer, so its reference is given back at
        // the end of the statement. An observer that kept it would itself raise the count the test
        // checks.
        if (message == MessageID{kTBLoadProjectBossCmdBoss.Get()})
            InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("Shop"), 0));
    }

private:
    // A plain pointer that takes no reference: the manager has to outlive the observer. In the
    // test it does, as the fixture holds the manager and the observer lives in an inner block.
    ITBProjectManager* fManager;
};

TEST_F(TBProjectLifecycleTest, ALookupOfTheSameNameWhileItOpensLeavesOneCachedReference)
{
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    fManager->CloseProject(project);
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    InterfacePtr<ITBProject> opened;
    {
        // The calls nest: the outer lookup opens the project, the broadcast reaches Update, the
        // inner lookup asks for the same name, and only then does the outer one finish. If each of
        // them left a reference in the cache and the close released just one, the count at the end
        // would be 2 instead of 1.
        LifecycleLookupOnOpen lookup(subject, fManager);
        opened.reset(fManager->QueryProjectByName(PMString("Shop"), 1));
    }
    ASSERT_TRUE(opened);
    // Closed, the cache and the database let go: only ours is left.
    fManager->CloseProject(::GetUIDRef(opened));
    EXPECT_EQ(GetBoss(opened.get())->GetRefCount(), 1);
}

TEST_F(TBProjectLifecycleTest, FailuresUndoWhatTheyStartedAndNamesAreChecked)
{
    // A failed read removes the new folder and gives the project back its old name.
    UIDRef project = NewProject();
    // From here a read of the source fails with the text set below. The setting stays until
    // fAnswer goes back to 0, which has to happen before a save that is meant to succeed.
    TestProviderScript().fAnswer = 6;
    TestProviderScript().fErrorText = "disk on fire";
    const auto failed = SaveAs(project, "Shop");
    EXPECT_EQ(failed.first, kTBSyncErr);
    EXPECT_NE(failed.second.find("disk on fire"), std::string::npos) << failed.second;
    EXPECT_FALSE(fs::exists(Folder("Shop")));
    InterfacePtr<ITBProject> made(project, IID_ITBPROJECT);
    EXPECT_EQ(made->GetProjectName().GetUTF8String(), "");

    // The script is still set to fail, yet the result is the name error and not kTBSyncErr: the
    // name is checked before the source is read.
    EXPECT_EQ(SaveAs(project, "a:b").first, kTBBadProjectNameErr);
    TestProviderScript().fAnswer = 0;
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);

    // Saving as: an invalid name or its own name changes nothing; a declined overwrite of
    // another stored project deletes nothing.
    PMString error;
    EXPECT_EQ(fManager->DoCommandSaveAs(made, PMString("a:b"), error), kTBBadProjectNameErr);
    // The project is already called "Shop", so "SHOP" is its own name in other letters. That
    // counts as an existing name, not as a malformed one like "a:b".
    EXPECT_EQ(fManager->DoCommandSaveAs(made, PMString("SHOP"), error), kTBProjectExistsErr);
    EXPECT_TRUE(fs::exists(Folder("Shop/Data/Snapshot.dat")));
    // A folder with a Data/Datasource.xml counts as a stored project, even with almost nothing in
    // the file. Without it the name would be free and the question about overwriting would not
    // come up.
    WriteBytes(Folder("Other/Data/Datasource.xml"), "<tabrova/>");
    // The answer has to be queued before the call, because the alert is raised inside it. Here 2
    // declines, and the call reports kCancel rather than an error of its own.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(fManager->DoCommandSaveAs(made, PMString("Other"), error), kCancel);
    EXPECT_TRUE(fs::exists(Folder("Other/Data/Datasource.xml")));
    EXPECT_EQ(made->GetProjectName().GetUTF8String(), "Shop");

    EXPECT_EQ(fManager->DoCommandSaveAs(made, PMString("Copy"), error), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(fs::exists(Folder("Copy/Data/Snapshot.dat")));
    EXPECT_TRUE(fs::exists(Folder("Shop/Data/Snapshot.dat"))) << "the old folder stays";

    // Opening a folder that holds no data source registers nothing.
    fs::create_directories(Folder("Empty/Data"));
    UIDRef none;
    EXPECT_EQ(fManager->DoCommandOpenProject(PMString("Empty"), kFalse, none, error), kTBBadFileFormatErr);
    // The one project is the one this test made: saving it as "Copy" did not register a second,
    // and the failed open of "Empty" left nothing behind.
    EXPECT_EQ(fManager->CountProjects(), 1);
    // Joined to the workspace path, an empty name would give the workspace folder itself, so it
    // has to be refused before anything is removed.
    EXPECT_EQ(fManager->DeleteStorage(PMString(""), error), kTBBadProjectNameErr) << "never the workspace itself";
    EXPECT_TRUE(fs::exists(Folder("Copy")));
}

// Every lookup finds a data source by its name in any case, so a name that differs from an
// open or stored data source's in letter case only is refused, naming that one, before the
// other is closed or anything is written. A like-named folder that is no data source does
// not take the name.
TEST_F(TBProjectLifecycleTest, ANameDifferingOnlyInLetterCaseFromAnotherDataSourceIsRefused)
{
    UIDRef shop = NewProject();
    ASSERT_EQ(SaveAs(shop, "Shop").first, kSuccess);
    // This folder has no Data/Datasource.xml, so its name stays free. The end of the test saves as
    // "notes" and expects the text file to survive in it.
    WriteBytes(Folder("Notes/todo.txt"), "mine");
    // A text picture of the workspace, taken once "Notes" is in place. Comparing it after each
    // refused save shows that no file or folder was added, changed or removed.
    const std::string before = Tree(Workspace());
    // Forgets alerts recorded so far, so that the check for an empty record further down speaks
    // only for the refusals in this test.
    HeadlessUser::Get().ClearRecord();

    UIDRef second = NewProject();
    for (const char* name : {"shop", "SHOP"}) {
        EXPECT_EQ(SaveAs(second, name),
                  std::make_pair(kTBProjectExistsErr, std::string("A data source named \"Shop\" already exists.")))
            << name;
        EXPECT_EQ(Tree(Workspace()), before) << name;
    }
    // The two are "Shop" and the second project, which is still without a name after both
    // refusals.
    EXPECT_EQ(fManager->CountProjects(), 2) << "the open one stays open";
    InterfacePtr<ITBProject> found(fManager->QueryProjectByName(PMString("Shop"), 0));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetProjectName().GetUTF8String(), "Shop");
    EXPECT_EQ(::GetUIDRef(found), shop);
    found.reset();

    // Stored only: closed, it still holds the name in every case.
    fManager->CloseProject(shop);
    PMString error;
    // "Shop" is closed by now, so only its folder can hold the name. The message gives the stored
    // spelling, "Shop", and not the "sHoP" that was asked for.
    EXPECT_EQ(fManager->CanCreateProject(PMString("sHoP"), error), kTBProjectExistsErr);
    EXPECT_EQ(error.GetUTF8String(), "A data source named \"Shop\" already exists.");
    ASSERT_EQ(SaveAs(second, "Other").first, kSuccess);
    InterfacePtr<ITBProject> other(second, IID_ITBPROJECT);
    EXPECT_EQ(fManager->DoCommandSaveAs(other, PMString("shop"), error), kTBProjectExistsErr);
    EXPECT_EQ(other->GetProjectName().GetUTF8String(), "Other");
    // On a file system that ignores letter case, "shop" exists simply because it is the "Shop"
    // folder. Asking whether both paths lead to the same folder lets that case pass; the check
    // fails only if a separate lower-case folder has appeared.
    EXPECT_FALSE(fs::exists(Folder("shop")) && !fs::equivalent(Folder("shop"), Folder("Shop")));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "nothing was offered to replace";

    EXPECT_EQ(fManager->DoCommandSaveAs(other, PMString("notes"), error), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(fs::exists(Folder("Notes/todo.txt")));
}

// A data source the user agreed to replace stays as it was until its replacement stands: a
// new data source whose first read fails, or a save-as that cannot make its folders, leaves
// the stored one whole; one that succeeds takes its place and leaves no staging folder.
TEST_F(TBProjectLifecycleTest, AReplacedDataSourceStaysUntilItsReplacementStands)
{
    // The new project's reference is not kept, but the manager has it registered, so "Shop" is
    // still open when the second project asks for its name.
    ASSERT_EQ(SaveAs(NewProject(), "Shop").first, kSuccess);
    // Marks the old folder: the file has to be there after each failed replacement and gone after
    // the one that succeeds.
    WriteBytes(Folder("Shop/Scripts/mine.lua"), "-- mine");
    const std::string before = Tree(Workspace());
    HeadlessUser::Get().ClearRecord();

    UIDRef second = NewProject();
    TestProviderScript().fAnswer = 6;
    TestProviderScript().fErrorText = "source gone";
    // The same name in the same letters leads to a question, where a mere difference in case was
    // refused outright in the test before. No answer is queued, and the save goes on to read the
    // source, so an alert without a queued answer counts as consent here.
    EXPECT_EQ(SaveAs(second, "Shop").first, kTBSyncErr);
    EXPECT_EQ(Tree(Workspace()), before);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u) << "the user agreed to the replacement";
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("\"Shop\""), std::string::npos);

    TestProviderScript().fAnswer = 0;
    // The project whose first save failed can still be saved under another name, so the failure
    // did not leave it half named.
    ASSERT_EQ(SaveAs(second, "Other").first, kSuccess);
    InterfacePtr<ITBProject> other(second, IID_ITBPROJECT);
    const std::string withOther = Tree(Workspace());
    // In a multi-user workspace whose local cache cannot be made, saving as "Shop" fails
    // after the question.
    SetWorkspace(Workspace(), /*multiUser=*/true);
    IDFile local;
    fManager->GetPathToFolder(PMString("Shop"), ITBProjectManager::eLocalDataFolder, nullptr, &local);
    // Two levels above the local data folder of "Shop" lies the folder to block. It is removed and
    // a plain file put in its place, so no folder can be made below it. That forces the storage
    // error without touching the workspace that is compared afterwards.
    const fs::path cache = local.GetPath().parent_path().parent_path();
    fs::remove_all(cache);
    WriteBytes(cache, "not a folder");
    PMString error;
    EXPECT_EQ(fManager->DoCommandSaveAs(other, PMString("Shop"), error), kTBErrorCreatingStorageErr)
        << error.GetUTF8String();
    EXPECT_EQ(Tree(Workspace()), withOther);
    EXPECT_EQ(other->GetProjectName().GetUTF8String(), "Other");

    // In a single-user workspace the blocked cache path does not get in the way, so the same
    // save-as now goes through.
    SetWorkspace(Workspace());
    ASSERT_EQ(fManager->DoCommandSaveAs(other, PMString("Shop"), error), kSuccess) << error.GetUTF8String();
    EXPECT_FALSE(fs::exists(Folder("Shop/Scripts/mine.lua"))) << "the old data source went";
    EXPECT_TRUE(fs::exists(Folder("Shop/Data/Snapshot.dat")));
    // A staging folder would show as an entry whose name begins with a dot. The whole workspace is
    // searched, since a leftover would stand beside the data sources and not inside them.
    for (const auto& entry : fs::directory_iterator(Workspace()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// Text tags and pagination options travel with the project's configuration: saved to
// their files, read back on open, and there too when only the configuration is opened.
TEST_F(TBProjectLifecycleTest, TagsAndPaginationOptionsAreKeptWithTheConfiguration)
{
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    {
        // This tag is added after the save and the project is closed without another one, so it is
        // lost. The tag "h1" further down goes through Save and comes back.
        InterfacePtr<ITBTextTagCollection> tags(project, IID_ITBTEXTTAGCOLLECTION);
        Utils<ITBClassFactory> factory;
        TBRefCountedPtr<ITBTextTag> tag(factory->NewTextTag(), kTrue);
        tag->SetTag(PMString("b"), ITBTextTag::kCharacterAttributes, ITBTextTag::kApplyStylesheet);
        tag->SetStylesheetName(PMString("Bold"));
        tags->AppendTag(tag.get());
    }
    // Settings of no pagination option come back as they were written.
    const std::string pagination =
        "<?xml version=\"1.0\"?><tabrova major=\"17\"><pagination type=\"3\" library=\"Shop.lib\">"
        "<guides style=\"Heading\"><guide at=\"12\"/></guides></pagination></tabrova>";
    // Written straight to disk, behind the project's back, so that only the next open can bring it
    // in. The stream is a temporary and closes at the end of the statement, so the file is
    // complete before the project is opened again.
    std::ofstream(Folder("Shop/Data/Pagination.xml"), std::ios::binary) << pagination;
    fManager->CloseProject(project);

    PMString error;
    UIDRef opened;
    // With 1 as the second argument only the configuration is opened: load state 2, no records and
    // no further read of the source.
    ASSERT_EQ(fManager->DoCommandOpenProject(PMString("Shop"), 1, opened, error), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBProject> configured(opened, IID_ITBPROJECT);
    EXPECT_EQ(dynamic_cast<TBProject*>(configured.get())->GetLoadState(), 2);
    EXPECT_EQ(RecordCount(configured), 0u) << "configuration only";
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "the source is not read";
    {
        InterfacePtr<ITBTextTagCollection> tags(opened, IID_ITBTEXTTAGCOLLECTION);
        ASSERT_EQ(tags->CountTags(), 0) << "the tags were never saved";
    }
    fManager->CloseProject(opened);

    // The tags reach Tags.xml when the project is saved with them.
    InterfacePtr<ITBProject> full(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(full);
    {
        InterfacePtr<ITBTextTagCollection> tags(full, IID_ITBTEXTTAGCOLLECTION);
        Utils<ITBClassFactory> factory;
        TBRefCountedPtr<ITBTextTag> tag(factory->NewTextTag(), kTrue);
        tag->SetTag(PMString("h1"), ITBTextTag::kParagraphAttributes, ITBTextTag::kApplyStylesheet);
        tags->AppendTag(tag.get());
    }
    // Saving all parts writes Pagination.xml again as well, so the settings that belong to no
    // option have to pass through a read and a write to be found below.
    ASSERT_EQ(full->Save(TBProject::eAllParts, error, kFalse), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(fs::exists(Folder("Shop/Data/Tags.xml")));
    std::ifstream in(Folder("Shop/Data/Pagination.xml"), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would be
    // parsed as the declaration of a function.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The writer puts spaces around the equals sign, so type="3" in the file made above comes back
    // as type = "3". Searching for the spaced form also proves that the file was written anew and
    // not merely left alone.
    for (const char* kept :
         {"type = \"3\"", "library = \"Shop.lib\"", "<guides style = \"Heading\">", "<guide at = \"12\""})
        EXPECT_NE(written.find(kept), std::string::npos) << kept << " in " << written;
    fManager->CloseProject(::GetUIDRef(full));
    full.reset();

    ASSERT_EQ(fManager->DoCommandOpenProject(PMString("Shop"), 1, opened, error), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBTextTagCollection> tags(opened, IID_ITBTEXTTAGCOLLECTION);
    ASSERT_EQ(tags->CountTags(), 1);
    EXPECT_EQ(tags->GetNthTag(0)->GetTagName().GetUTF8String(), "h1");
    EXPECT_EQ(tags->GetNthTag(0)->GetAffects(), ITBTextTag::kParagraphAttributes);
    InterfacePtr<ITBPaginationOptions> options(opened, IID_ITBPAGINATIONOPTIONS);
    EXPECT_NE(options->GetXMLConfigurationTimestamp(), 0u);

    // A configuration lookup gives the registered project as it is, in any case.
    InterfacePtr<ITBProject> same(fManager->QueryProjectConfigurationByName(PMString("SHOP")));
    EXPECT_EQ(same.get(), InterfacePtr<ITBProject>(opened, IID_ITBPROJECT).get());
    same.reset();

    // A damaged tags file fails the open and registers nothing; the configuration lookup
    // fails silently.
    fManager->CloseProject(opened);
    // With nothing registered, the configuration lookup opens the stored project itself, but only
    // as far as state 2. It is closed again so that the damaged file below is met by a fresh open.
    InterfacePtr<ITBProject> configuredOnly(fManager->QueryProjectConfigurationByName(PMString("Shop")));
    ASSERT_TRUE(configuredOnly);
    EXPECT_EQ(dynamic_cast<TBProject*>(configuredOnly.get())->GetLoadState(), 2);
    fManager->CloseProject(::GetUIDRef(configuredOnly));
    configuredOnly.reset();
    std::ofstream(Folder("Shop/Data/Tags.xml"), std::ios::binary) << "<tabrova><texttags><texttag/></texttags>";
    // The file just written never closes its root element, so it is not well-formed XML and cannot
    // be read. The command returns the error, while the lookup below has only a null result to
    // show for it.
    EXPECT_EQ(fManager->DoCommandOpenProject(PMString("Shop"), 1, opened, error), kTBErrorReadingXMLErr);
    EXPECT_EQ(fManager->CountProjects(), 0);
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectConfigurationByName(PMString("Shop"))), nullptr);
    EXPECT_EQ(fManager->CountProjects(), 0);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess) << "no pending error is left";
}

namespace {

// Reads in binary mode, so encrypted bytes and line ends come through unchanged. A file that
// cannot be opened gives an empty string, so a caller that looks for missing text has to check for
// emptiness too.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(TBProjectLifecycleTest, UserSettingsAndEncryptionAreKeptWithTheConfiguration)
{
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    {
        InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
        ASSERT_TRUE(settings);
        // The three values are name, value and original value, in that order, as "region=EU/US"
        // shows after the reopen.
        settings->AddParameter({PMString("region"), PMString("EU"), PMString("US")});
        settings->SetPreventDownload(kTrue);
        settings->SetUpdateTablesStructureForTabularFields(kFalse);
    }
    std::ofstream(Folder("Shop/Configurations/Compact"), std::ios::binary)
        << "<?xml version=\"1.0\"?><tabrova major=\"17\"><view sections=\"1\"/></tabrova>";

    InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
    // The files on disk are rewritten by this call itself: they are examined right afterwards with
    // no Save in between. The preset placed in Configurations by hand is covered too.
    ASSERT_TRUE(shop->SetIsEncrypted(kTrue, kTrue));
    const char* const files[] = {"Data/Datasource.xml", "Data/Fields.xml", "Data/UserDatasource.xml",
                                 "Configurations/Compact"};
    for (const char* file : files) {
        const std::string text = ReadText(Folder("Shop") / file);
        // A missing file reads as empty and would also lack the word "tabrova", so without this
        // check the next one could pass for the wrong reason.
        EXPECT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find("tabrova"), std::string::npos) << file << " is stored encrypted";
    }
    fManager->CloseProject(project);
    shop.reset();

    // Reopened, the project knows it is kept encrypted and has its user settings back.
    InterfacePtr<ITBProject> reopened(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->GetIsEncrypted(nullptr));
    {
        InterfacePtr<ITBUserDataProviderData> settings(reopened, IID_ITBUSERDATAPROVIDERDATA);
        ASSERT_EQ(settings->GetParameterCount(), 1);
        ITBUserDataProviderData::Parameter region;
        settings->GetParameter(0, region);
        EXPECT_EQ(region.fName.GetUTF8String() + "=" + region.fValue.GetUTF8String() + "/" +
                      region.fOriginalValue.GetUTF8String(),
                  "region=EU/US");
        EXPECT_TRUE(settings->GetPreventDownload());
        EXPECT_FALSE(settings->GetUpdateTablesStructureForTabularFields());
        EXPECT_TRUE(settings->GetFormattingRulesOnUpdateDocument()) << "an unchanged switch keeps its default";
    }

    // Switching it off writes every file, presets included, as plain XML again.
    ASSERT_TRUE(reopened->SetIsEncrypted(kFalse, kTrue));
    for (const char* file : files)
        EXPECT_NE(ReadText(Folder("Shop") / file).find("<tabrova"), std::string::npos) << file << " is plain";
    EXPECT_NE(ReadText(Folder("Shop/Data/UserDatasource.xml")).find("preventdownload = \"true\""), std::string::npos);

    // A project without user settings on disk loads with the defaults.
    fManager->CloseProject(::GetUIDRef(reopened));
    reopened.reset();
    // Removed while the project is closed, so the next open has to manage without the file: no
    // parameters, and downloads no longer prevented.
    fs::remove(Folder("Shop/Data/UserDatasource.xml"));
    InterfacePtr<ITBProject> plain(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetIsEncrypted(nullptr));
    InterfacePtr<ITBUserDataProviderData> defaults(plain, IID_ITBUSERDATAPROVIDERDATA);
    EXPECT_EQ(defaults->GetParameterCount(), 0);
    EXPECT_FALSE(defaults->GetPreventDownload());
}

TEST_F(TBProjectLifecycleTest, EncryptedFilesOfTheFormerFormOpenAndGainTheKeyCheckOnTheirNextSave)
{
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    std::ofstream(Folder("Shop/Data/SuppressedUI.xml"), std::ios::binary) << "<suppressedui/>\n";
    InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
    // SuppressedUI.xml has to be on disk before this call, because the key depends on its content,
    // as the end of the test shows.
    ASSERT_TRUE(shop->SetIsEncrypted(kTrue, kTrue));
    PMString key;
    // The key is handed out through the pointer; where only the yes or no matters, the tests pass
    // nullptr. It is fetched while the project is open and used after the close to work on the
    // file directly.
    shop->GetIsEncrypted(&key);
    fManager->CloseProject(project);
    shop.reset();

    // Rewrite the data source file as it was kept before: marker and scrambled document,
    // without the check of its key.
    const fs::path file = Folder("Shop/Data/Datasource.xml");
    // Skips the three marker bytes and decrypts the rest in place, which works because the length
    // does not change. The file is read anew on each call, so the same lambda serves before the
    // rewrite and after the save. A file shorter than three bytes would make substr throw.
    const auto unscrambled = [&] {
        std::string body = ReadText(file).substr(3);
        TBEncryption::Decrypt(reinterpret_cast<unsigned char*>(body.data()), static_cast<int>(body.size()), &key);
        return body;
    };
    std::string body = unscrambled();
    const size_t check = body.find("<?tabrova-keycheck");
    ASSERT_NE(check, std::string::npos);
    // Removes the whole line with its line end. If the check starts at 22 and the newline is at
    // 60, then 60 + 1 - 22 = 39 characters go. This has to happen on the plain text, before the
    // body is scrambled again.
    body.erase(check, body.find('\n', check) + 1 - check);
    TBEncryption::Encrypt(reinterpret_cast<unsigned char*>(body.data()), static_cast<int>(body.size()), &key);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "\x24\xC2\xA3" << body;

    InterfacePtr<ITBProject> reopened(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(reopened) << "the former form still opens";
    EXPECT_TRUE(reopened->GetIsEncrypted(nullptr));
    PMString message;
    ASSERT_EQ(reopened->Save(TBProject::eAllParts, message, kTrue), kSuccess) << message.GetUTF8String();
    EXPECT_NE(unscrambled().find("<?tabrova-keycheck"), std::string::npos) << "upgraded by the save";
    fManager->CloseProject(::GetUIDRef(reopened));
    reopened.reset();

    // Another SuppressedUI.xml gives another key, which the check refuses.
    std::ofstream(Folder("Shop/Data/SuppressedUI.xml"), std::ios::binary | std::ios::trunc) << "<suppressedui/>\r\n";
    // The new SuppressedUI.xml differs from the first only in its line end, by one carriage
    // return, and that is enough to change the key. The lookup gives null instead of a project
    // read with the wrong key.
    InterfacePtr<ITBProject> refused(fManager->QueryProjectByName(PMString("Shop"), 1));
    EXPECT_FALSE(refused);
}

}  // namespace

namespace {

// Another machine of a multi-user workspace writes the file now.
void RewrittenElsewhere(const fs::path& file, const std::string& from = "", const std::string& to = "")
{
    // The text is read in full before the file is opened for writing, because opening it that way
    // empties it.
    std::string text = ReadText(file);
    // With no text to replace, only the file time changes. Otherwise the text has to occur in the
    // file: a failed search gives npos, and replace would throw. Only the first occurrence is
    // changed.
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    std::ofstream(file, std::ios::binary) << text;
    // The time is set after the stream has closed, as a later write would overwrite it. Five
    // seconds ahead keeps the file newer than this machine's snapshot even where file times are
    // coarse.
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(5));
}

TEST_F(TBProjectLifecycleTest, AMultiUserProjectFollowsConfigurationChangedByAnotherMachine)
{
    SetWorkspace(fSandbox / "Workspace", /*multiUser=*/true);
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    // The later checks count source reads from here, so those made by the save do not matter.
    const int32 loads = TestProviderScript().fLoadCalls;

    // A configuration saved without the records keeps the local snapshot usable.
    PMString error;
    InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
    // The parts are flags joined with a bitwise or, and the records are not among them. The
    // configuration files are thus written after the snapshot, yet this machine's own save must
    // not pass for a change made elsewhere.
    ASSERT_EQ(shop->Save(TBProject::eFieldDefinitions | TBProject::eDatasource, error, kTrue), kSuccess);
    fManager->CloseProject(project);
    shop.reset();
    InterfacePtr<ITBProject> reopened(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(TestProviderScript().fLoadCalls, loads) << "read from the snapshot";
    fManager->CloseProject(::GetUIDRef(reopened));
    reopened.reset();

    // Fields.xml newer than this machine's snapshot: the records come from the source.
    RewrittenElsewhere(Folder("Shop/Data/Fields.xml"));
    reopened.reset(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(TestProviderScript().fLoadCalls, loads + 1);
    EXPECT_EQ(RecordCount(reopened), 2u);

    // A data source configuration changed while the project is open is read again before
    // the synchronisation, which then refreshes everything from it.
    RewrittenElsewhere(Folder("Shop/Data/Datasource.xml"), "shop.test", "other.test");
    auto* opened = dynamic_cast<TBProject*>(reopened.get());
    // Only the data source file changed after this open. Fields.xml was rewritten before it, so
    // its newer state is already the one loaded and does not count as a change.
    EXPECT_TRUE(opened->HasConfigurationFileChangedSinceLoad(ITBProjectManager::eDatasourceFile));
    EXPECT_FALSE(opened->HasConfigurationFileChangedSinceLoad(ITBProjectManager::eFieldsFile));
    int16 fieldsChanged = 0;
    uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
    ASSERT_EQ(reopened->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error, ITBProject::eNormal, 0),
              kSuccess)
        << error.GetUTF8String();
    InterfacePtr<ITBDataProvider> provider(reopened, IID_ITBDATAPROVIDER);
    EXPECT_EQ(provider->GetSpecifier().GetUTF8String(), "other.test");
    // Reading the file again also renews what the project remembers about it, so the same change
    // is not reported a second time.
    EXPECT_FALSE(opened->HasConfigurationFileChangedSinceLoad(ITBProjectManager::eDatasourceFile));
}

// Another machine adds a field while the project is open here: the synchronisation reads the
// new definitions, the records follow them by name (none a field short, even when the source
// then fails), values typed here stay, and the new field is computed.
TEST_F(TBProjectLifecycleTest, FieldsAnotherMachineAddedJoinTheOpenProjectsRecords)
{
    SetWorkspace(Workspace(), /*multiUser=*/true);
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
    auto* opened = dynamic_cast<TBProject*>(shop.get());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    TBRefCountedPtr<ITBFieldDefinition> note(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    note->SetName(PMString("Note"));
    note->SetIsCustomField(kTrue);
    ASSERT_EQ(opened->AddCustomField(note.get()), 0);
    // Typed on one record only, so it can be told apart from anything the source delivers. The
    // field exists on the record as soon as the custom field has been added.
    opened->FindRecord("1")->GetFieldByName(PMString("Note"))->SetContent_Raw(PMString("fragile"));
    PMString error;
    ASSERT_EQ(shop->Save(TBProject::eAllParts, error, kFalse), kSuccess) << error.GetUTF8String();

    // The other machine's Fields.xml: the same fields and a computed one, written after this
    // machine read it.
    const fs::path fields = Folder("Shop/Data/Fields.xml");
    const auto read = fs::last_write_time(fields);
    // A separate list that belongs to no project. It starts as a clone of the open project's
    // definitions, so "Label" is appended without the open project learning of it before it reads
    // the file.
    InterfacePtr<ITBFieldDefinitionList> theirs(
        static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
    theirs->Clone(definitions);
    TBRefCountedPtr<ITBFieldDefinition> label(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    label->SetName(PMString("Label"));
    label->SetIsCustomField(kTrue);
    label->SetCustomFieldContent(PMString("UPPER(Name)"));
    theirs->Append(label.get());
    ASSERT_TRUE(TBXMLFDEF::SaveAs(IDFile(fields), theirs));
    // Just one microsecond later than the file this machine saved, so the change has to be noticed
    // even when both writes fall within the same second.
    fs::last_write_time(fields, read + std::chrono::microseconds(1));

    // Gives the number of fields of each record and then the number of definitions. "4 4 of 4"
    // means two records with four fields each against four definitions: two from the source, then
    // "Note" and "Label".
    const auto fieldCounts = [&] {
        std::string counts;
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        for (ITBRecord* record : *records) counts += std::to_string(record->GetNumberOfFields()) + " ";
        return counts + "of " + std::to_string(definitions->Length());
    };
    int16 fieldsChanged = 0;
    uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
    TestProviderScript().fAnswer = 6;
    TestProviderScript().fErrorText = "offline";
    // The definitions are taken over before the source is read, so "Label" has joined the records
    // although the read fails, and the typed note is still there.
    EXPECT_EQ(shop->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error, ITBProject::eNormal, 0),
              kTBSyncErr)
        << error.GetUTF8String();
    EXPECT_EQ(fieldCounts(), "4 4 of 4");
    EXPECT_EQ(opened->FindRecord("1")->GetFieldByName(PMString("Note"))->GetContent().GetUTF8String(), "fragile");

    TestProviderScript().fAnswer = 0;
    ASSERT_EQ(shop->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error, ITBProject::eNormal, 0),
              kSuccess)
        << error.GetUTF8String();
    // One line per record: key, computed label, typed note. The label is read as formatted
    // content, the note as plain content.
    const auto shown = [](ITBProject* in) {
        InterfacePtr<ITBRecordList> records(in, IID_ITBRECORDLIST);
        std::string rows;
        for (ITBRecord* record : *records)
            rows += record->GetUniqueIdentifier().GetUTF8String() + " " +
                    record->GetFieldByName(PMString("Label"))->GetFormattedContent().GetUTF8String() + " " +
                    record->GetFieldByName(PMString("Note"))->GetContent().GetUTF8String() + "\n";
        return rows;
    };
    // Record 2 has no note, so its line ends with the space after MUG. The label comes from
    // UPPER(Name), so it is in capitals whatever the source holds.
    EXPECT_EQ(shown(shop), "2 MUG \n1 LAMP fragile\n");

    fManager->CloseProject(project);
    shop.reset();
    definitions.reset();
    InterfacePtr<ITBProject> reopened(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(shown(reopened), "2 MUG \n1 LAMP fragile\n");
}

// A multi-user workspace keeps the local cache of its data sources apart from any other
// workspace's: a data source of the same name elsewhere never lends it its records.
TEST_F(TBProjectLifecycleTest, ADataSourceOfAnotherMultiUserWorkspaceNeverLendsItsCachedRecords)
{
    // One full round in a workspace: switch to it, set the table, create, save, close. The table
    // has to be in place before the save, which reads it, and the close frees the name "Shop" for
    // the next round.
    const auto stored = [this](const fs::path& workspace, std::vector<std::vector<std::string>> table) {
        SetWorkspace(workspace, /*multiUser=*/true);
        TestProviderScript().fTable = std::move(table);
        UIDRef project = NewProject();
        ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
        fManager->CloseProject(project);
    };
    stored(fSandbox / "First/Workspace", {{"SKU", "Name"}, {"1", "Lamp"}});
    stored(fSandbox / "Second/Workspace", {{"SKU", "Name"}, {"9", "Vase"}});
    // The script still holds the second table, with key 9. Finding key 1 with no further read
    // therefore shows that the records came from the first workspace's own cache.
    const int32 loads = TestProviderScript().fLoadCalls;

    SetWorkspace(fSandbox / "First/Workspace", /*multiUser=*/true);
    InterfacePtr<ITBProject> reopened(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(reopened);
    InterfacePtr<ITBRecordList> records(reopened, IID_ITBRECORDLIST);
    ASSERT_EQ(records->Length(), 1);
    EXPECT_EQ(records->GetAt(0)->GetUniqueIdentifier().GetUTF8String(), "1");
    EXPECT_EQ(TestProviderScript().fLoadCalls, loads) << "from its own cached snapshot";
}

TEST_F(TBProjectLifecycleTest, DeletingAProjectClosesItAndRemovesItsFolder)
{
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    ASSERT_TRUE(fs::is_directory(fSandbox / "Workspace/Shop"));
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    SubjectRecorder recorder(subject, IID_ITBPROJECTMANAGER);
    {
        InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
        PMString error;
        ASSERT_EQ(shop->Delete(error), kSuccess) << error.GetUTF8String();
    }
    EXPECT_EQ(fManager->CountProjects(), 0);
    EXPECT_FALSE(fs::exists(fSandbox / "Workspace/Shop"));
    bool heard = false;
    for (const SubjectRecorder::Heard& change : recorder.Immediate())
        heard = heard || change.fMessage == MessageID{0x535A1};
    EXPECT_TRUE(heard) << "the deletion is told on the manager's protocol";

    // A project views show goes with its views, the last of which closes it.
    project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shown").first, kSuccess);
    NewTestView(PMString("Shown"));
    // Both views belong to the one project although the second names it in other letters; the
    // deletion has to close the two of them.
    NewTestView(PMString("shown"));
    // These two pointers keep the project's object alive through the deletion, so its views can
    // still be counted after it has left the register.
    InterfacePtr<ITBProject> shown(project, IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    PMString error;
    EXPECT_EQ(shown->Delete(error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(utils->CountDSVs(), 0);
    EXPECT_EQ(fManager->CountProjects(), 0);
    EXPECT_FALSE(fs::exists(fSandbox / "Workspace/Shown"));
}

TEST_F(TBProjectLifecycleTest, NewKeysCloseTheViewsAndTheProjectFailedKeysKeepThem)
{
    // "Colour" holds Red twice and cannot identify the records, while "Name" is unique. The table
    // thus offers one key that has to be refused and one that works.
    TestProviderScript().fTable = {{"SKU", "Name", "Colour"}, {"2", "Mug", "Red"}, {"1", "Lamp", "Red"}};
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    NewTestView(PMString("Shop"));
    NewTestView(PMString("Shop"));
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    // Held: closing lets the project object go.
    InterfacePtr<ITBProject> held(project, IID_ITBPROJECT);
    auto* shop = dynamic_cast<TBProject*>(held.get());
    ASSERT_TRUE(shop);

    EXPECT_EQ(shop->ChangeKeys(PMString("Colour")), kTBProductsNotUniqueErr);
    EXPECT_EQ(utils->CountDSVs(), 2);
    EXPECT_EQ(fManager->CountProjects(), 1);

    EXPECT_EQ(shop->ChangeKeys(PMString("Name")), kSuccess);
    EXPECT_EQ(utils->CountDSVs(), 0);
    EXPECT_EQ(fManager->CountProjects(), 0);

    // The new keys were saved before the project closed.
    InterfacePtr<ITBProject> reopened(fManager->QueryProjectByName(PMString("Shop"), 1));
    InterfacePtr<ITBRecordList> records(reopened, IID_ITBRECORDLIST);
    ASSERT_TRUE(records);
    // The record was keyed "2" by its SKU; finding it under "Mug" shows that the stored project
    // now uses the name as its key.
    EXPECT_TRUE(records->GetByUniqueIdentifier(PMString("Mug")));
}

TEST_F(TBProjectLifecycleTest, AfterARestartOnlyTheProjectsViewsShowStayOpen)
{
    ASSERT_EQ(SaveAs(NewProject(), "Shown").first, kSuccess);
    ASSERT_EQ(SaveAs(NewProject(), "Unused").first, kSuccess);
    NewTestView(PMString("shown"));

    // The manager belongs to the session that the restart replaces, so the pointer is let go first
    // and fetched again afterwards. The provider is registered again before the manager is asked
    // for its projects.
    fManager.reset();
    Restart();
    RegisterTestDataProviders({"Test"});
    fManager.reset(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_EQ(fManager->CountProjects(), 2) << "the workspace keeps its projects";
    // The check for unused projects waits for idle time: both projects are still registered before
    // this call and only "Shown" after it. The view names it in lower case, and that is enough to
    // keep it.
    fHost->RunIdle();
    ASSERT_EQ(fManager->CountProjects(), 1);
    InterfacePtr<ITBProject> kept(fManager->GetProjectByIndex(0), IID_ITBPROJECT);
    EXPECT_EQ(kept->GetProjectName().GetUTF8String(), "Shown");
    EXPECT_EQ(fManager->RemoveUnusedProjects(), 1) << "the start-up check ran already";
}

TEST_F(TBProjectLifecycleTest, RecordAssetFilesAreNamedSafelyAndFollowedByTheGeometryFlag)
{
    UIDRef project = NewProject();
    TestProviderScript().fTable = {{"SKU", "Name"}, {"A:1/b", "Mug"}, {"2", "Lamp"}, {"A-1-b", "Cup"}, {"C/2", "Jug"}};
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    ASSERT_EQ(records->Length(), 4);
    ITBRecord* mug = records->GetAt(0);
    ITBRecord* lamp = records->GetAt(1);
    ITBRecord* cup = records->GetAt(2);
    ITBRecord* jug = records->GetAt(3);
    ASSERT_NE(mug->GetUniqueIdentifier().GetUTF8String().find(':'), std::string::npos);

    IDFile file;
    PMString error;
    // Asks the project again on each call instead of keeping a name, because the answer depends on
    // the files present at that moment, as the checks on "C-2" show.
    const auto fileOf = [&](ITBRecord* record) {
        IDFile named;
        PMString failed;
        EXPECT_EQ(shop->GetRecordsAssetFile(record, named, failed), kSuccess) << failed.GetUTF8String();
        return named.GetPath();
    };
    EXPECT_EQ(fileOf(mug).parent_path(), fSandbox / "Workspace/Shop/Assets");
    const std::string name = fileOf(mug).filename().string();
    EXPECT_EQ(name.find_first_of(":/\\"), std::string::npos) << name;
    // In the key "A:1/b" the colon becomes [cn] and the slash [fs]. Were both written as dashes,
    // the name would be "A-1-b", which is the cup's key, and two records would share one file.
    EXPECT_EQ(name, "A[cn]1[fs]b") << "separators are written as codes";
    EXPECT_NE(fileOf(mug), fileOf(cup)) << "a key with separators and one with dashes keep files of their own";
    EXPECT_NE(shop->GetRecordsAssetFile(nullptr, file, error), kSuccess);

    // A file written under the dashed name before is still the record's own, unless a record
    // of that very key owns it.
    std::filesystem::create_directories(fileOf(mug).parent_path());
    WriteBytes(fileOf(mug).parent_path() / "C-2", "earlier jug");
    WriteBytes(fileOf(cup), "cup");
    // For the key "C/2" the dashed name is "C-2". That file exists and no record has the key
    // "C-2", so the jug keeps it. The mug's dashed name "A-1-b" also exists, but there the cup has
    // that very key.
    EXPECT_EQ(fileOf(jug).filename().string(), "C-2");
    EXPECT_EQ(fileOf(mug).filename().string(), "A[cn]1[fs]b") << "A-1-b is the cup's";
    // Takes the cup's file away again, so that the cup has none when the assets are synchronised.
    std::filesystem::remove(fileOf(cup));

    // Only the mug has an asset file; the lamp's stale flag goes.
    ASSERT_EQ(shop->GetRecordsAssetFile(mug, file, error), kSuccess);
    WriteBytes(file.GetPath(), "geometry");
    lamp->SetHasGeometry(1);
    // The flags are set from the files found: the mug and the jug gain theirs without being marked
    // by hand, and the lamp loses the one it was just given.
    EXPECT_EQ(shop->SynchronizeAssets(), kSuccess);
    EXPECT_TRUE(mug->HasGeometry());
    EXPECT_FALSE(lamp->HasGeometry());
    EXPECT_FALSE(cup->HasGeometry()) << "the mug's file is not the cup's";
    EXPECT_TRUE(jug->HasGeometry());
}

}  // namespace

namespace {

// A new project's pagination options are the defaults; an equal value changes nothing, a
// saved value comes back when the project is opened again.
TEST_F(TBProjectLifecycleTest, PaginationOptionsStartAtTheDefaultsAndSurviveSaveAndReopen)
{
    UIDRef project = NewProject();
    ASSERT_EQ(SaveAs(project, "Shop").first, kSuccess);
    {
        InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
        ASSERT_TRUE(options);
        EXPECT_EQ(options->GetPaginationType(), 0);
        EXPECT_EQ(options->GetPaginationLogic(), 1);
        EXPECT_EQ(options->GetRelativeTo(), 1);
        EXPECT_EQ(options->GetXMeasurementSystem(), ClassID(0x1201));

        IDataBase* db = project.GetDataBase();
        // Taken before the three calls that follow, each of which sets the value an option already
        // has. Neither an undo step nor a modified database may come of them.
        const int32 steps = CmdUtils::GetUndoStepCount(db);
        const bool modified = db->IsModified();
        options->SetPaginationLogic(ITBPaginationOptions::ePaginationLogic(1));
        options->SetXFieldName(PMString());
        options->SetCollisionOffset(PMReal(0.0));
        EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
        EXPECT_EQ(db->IsModified(), modified);

        options->SetPaginationType(ITBPaginationOptions::ePaginationType(2));
        options->SetSnippetFolderLocation(PMString("Cards"));
        options->SetCollisionOffset(PMReal(4.5));
        options->SetHeightMeasurementSystem(ClassID(0x1203));
        options->SetTemplateOutputPDF(kFalse);
        options->SetMasterOverrideMethod(3);
        options->SetImportTemplateUseIDMSRoot(kFalse);
        InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
        PMString error;
        // Saves the pagination part alone, so the values found after the reopen were written by
        // that part.
        ASSERT_EQ(shop->Save(TBProject::ePagination, error, kFalse), kSuccess) << error.GetUTF8String();
    }
    fManager->CloseProject(project);

    InterfacePtr<ITBProject> opened(fManager->QueryProjectByName(PMString("Shop"), 1));
    ASSERT_TRUE(opened);
    InterfacePtr<ITBPaginationOptions> options(opened, IID_ITBPAGINATIONOPTIONS);
    EXPECT_EQ(options->GetPaginationType(), 2);
    EXPECT_EQ(options->GetSnippetFolderLocation(), PMString("Cards"));
    // 4.5 has an exact binary form, so comparing for equality is sound here; a value such as 0.1
    // would depend on how it is rounded on the way through the file.
    EXPECT_EQ(ToDouble(options->GetCollisionOffset()), 4.5);
    EXPECT_EQ(options->GetHeightMeasurementSystem(), ClassID(0x1203));
    EXPECT_EQ(options->GetTemplateOutputPDF(), kFalse);
    EXPECT_EQ(options->GetMasterOverrideMethod(), 3);
    EXPECT_EQ(options->GetImportTemplateUseIDMSRoot(), kFalse);
    fManager->CloseProject(::GetUIDRef(opened));
}

}  // namespace
