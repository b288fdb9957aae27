// Data source templates: listing folder, grouped and Lua templates, saving a project as a
// template, and new data sources made from one beside it, with nothing left behind when
// that fails.

#include "ScriptedWorkspaceFixture.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBTestDataProvider.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Exercises a project manager's template operations on a real workspace folder, checking the
// returned codes and what is left on disk. StoreProject writes a project through the new and save
// commands, MakeTemplate turns such a project into a template and deletes its source, and
// NewFromTemplate makes a project from a template. Two pieces of shared state steer the calls and
// must be set beforehand: TestProviderScript() decides how the provider answers, and HeadlessUser
// holds the queued answers to alerts. The failure tests look for leftover folders or compare a
// Tree of the workspace from before the call with one from after it.
std::vector<std::string> ProjectTemplatesTexts(const K2Vector<PMString>& names)
{
    std::vector<std::string> texts;
    for (const PMString& name : names) texts.push_back(name.GetUTF8String());
    return texts;
}

class TBProjectTemplatesTest : public ScriptedWorkspaceFixture {
protected:
    fs::path Root() const { return Workspace(); }
    fs::path Templates() const { return Root() / "Tabrova Zodi Data Source Templates"; }

    // A stored project of the Test provider with the given specifier, closed again.
    void StoreProject(const char* name, const char* specifier)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(PMString("Test")));
        // A failing ASSERT returns from this helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_EQ(commands->ProcessCommand(command, kFalse, nullptr), kSuccess);
        UIDRef project = command->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        // Set before the save, so that the stored Datasource.xml carries it. The tests later
        // search that file for the specifier to tell whose data a folder holds.
        provider->SetSpecifier(PMString(specifier));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue));
        PMString error;
        ASSERT_EQ(commands->ProcessCommand(save, kFalse, &error), kSuccess) << error.GetUTF8String();
        // Let go before the project behind it is closed, so that this pointer does not outlive the
        // close.
        provider.reset();
        fManager->CloseProject(project);
    }
    // A template made from a stored project, moved into `group` when one is given.
    void MakeTemplate(const char* name, const char* group = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(StoreProject("Source", "template.test"));
        PMString error;
        ASSERT_EQ(fManager->SaveAsTemplate(PMString("Source"), PMString(name), error), kSuccess)
            << error.GetUTF8String();
        // SaveAsTemplate refuses a name with a group in it, so a grouped template is saved at the
        // top level and then moved on disk. The group is a file path and may be nested: "Deep/Er"
        // with "banana" is listed as "Deep:Er:banana". The folders must exist before the rename.
        if (group) {
            fs::create_directories(Templates() / group);
            fs::rename(Templates() / name, Templates() / group / name);
        }
        // Frees the name "Source" for the next MakeTemplate call and leaves only the template in
        // the workspace.
        fs::remove_all(Root() / "Source");
    }
    ErrorCode NewFromTemplate(const char* templateName, const char* name, UIDRef& project, std::string& error,
                              const char* specifier = "new.test")
    {
        PMString text;
        // The manager takes both texts by address, so they are named locals that live until the
        // call returns.
        const PMString givenSpecifier(specifier), givenName(name);
        const ErrorCode code = fManager->DoCommandNewProjectFromTemplate(PMString(templateName), project, text, kTrue,
                                                                         &givenSpecifier, &givenName);
        // Overwritten by each call, so a test can reuse one string without seeing an earlier
        // message.
        error = text.GetUTF8String();
        return code;
    }
};

TEST_F(TBProjectTemplatesTest, FolderGroupedAndLuaTemplatesAreListedByNameInOneSortedList)
{
    K2Vector<PMString> names, lua;
    // An entry put in beforehand shows that GetTemplates adds to the list it is given and does not
    // empty it.
    names.push_back(PMString("kept"));
    EXPECT_FALSE(fManager->GetTemplates(names, &lua)) << "no template folder";
    EXPECT_EQ(ProjectTemplatesTexts(names), std::vector<std::string>{"kept"});
    EXPECT_TRUE(lua.empty());

    // The workspace's folder structure makes the template folder, which lists no project.
    fManager->InitializeWorkspaceFolderStructure();
    EXPECT_TRUE(fs::is_directory(Templates()));
    K2Vector<PMString> none, noLua, projects;
    // The result tells whether the template folder exists, not whether it holds a template: it is
    // true here with both lists empty.
    EXPECT_TRUE(fManager->GetTemplates(none, &noLua));
    EXPECT_TRUE(none.empty());
    fManager->ListAllProjects(projects, kFalse, kTrue);
    EXPECT_TRUE(projects.empty());

    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Shop"));
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Catalogue", "Print"));
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Flyer", "Print"));
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("banana", "Deep/Er"));
    WriteBytes(Templates() / "Prices.lua", "return {}");
    WriteBytes(Templates() / "Shop.LUA", "return {}");
    // Neither this text file nor the group without a template may turn up in the list expected
    // below.
    WriteBytes(Templates() / "readme.txt", "notes");
    fs::create_directories(Templates() / "Empty group");

    ASSERT_TRUE(fManager->GetTemplates(names, &lua));
    // The order ignores case and covers the whole name, group included: "kept" comes before
    // "Prices", whereas a comparison by bytes would put the capital first.
    EXPECT_EQ(ProjectTemplatesTexts(names),
              (std::vector<std::string>{"Deep:Er:banana", "kept", "Prices", "Print:Catalogue", "Print:Flyer", "Shop"}))
        << "a Lua ending counts in lower case only; entries already there are sorted with the rest";
    // A Lua template is in both lists, without its ending, so a caller can tell it from a folder
    // template of the first list.
    EXPECT_EQ(ProjectTemplatesTexts(lua), std::vector<std::string>{"Prices"});

    PMString provider, error, key;
    EXPECT_EQ(fManager->TasteTemplate(PMString("Print:Catalogue"), provider, error, key), kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(provider.GetUTF8String(), "Test");
    EXPECT_EQ(fManager->TasteTemplate(PMString("Missing"), provider, error, key), kTBFileNotFoundErr);
    EXPECT_EQ(fManager->TasteTemplate(PMString("Print:..:..:Shop"), provider, error, key), kTBFileNotFoundErr)
        << "a template name never leaves the template folder";
    // This replaces the template's own file with well-formed XML, and the later write cuts the XML
    // short, which must give a different code. Shop cannot be used afterwards, so these checks
    // come last.
    WriteBytes(Templates() / "Shop/Data/Datasource.xml",
               "<?xml version=\"1.0\"?><tabrova major=\"17\"><datasource specifier=\"x\"/></tabrova>");
    EXPECT_EQ(fManager->TasteTemplate(PMString("Shop"), provider, error, key), kTBUnhandledExceptionErr)
        << "no provider attribute is an internal failure, not an unreadable file";
    WriteBytes(Templates() / "Shop/Data/Datasource.xml", "<tabrova><datasource");
    EXPECT_EQ(fManager->TasteTemplate(PMString("Shop"), provider, error, key), kTBErrorReadingXMLErr);
}

TEST_F(TBProjectTemplatesTest, ANewProjectIsACopyOfItsTemplateBesideItWithItsOwnSpecifierAndNoSnapshot)
{
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Catalogue", "Print"));
    WriteBytes(Templates() / "Print/Catalogue/Scripts/PostLoadDataSource.lua", "-- kept");
    // A precondition: if the template had no snapshot, the record check below could not show that
    // it was passed over.
    ASSERT_TRUE(fs::exists(Templates() / "Print/Catalogue/Data/Snapshot.dat"));

    UIDRef project;
    std::string error;
    ASSERT_EQ(NewFromTemplate("Print:Catalogue", "Spring", project, error), kSuccess) << error;
    InterfacePtr<ITBProject> made(project, IID_ITBPROJECT);
    ASSERT_TRUE(made);
    // The new project takes the group of its template: "Print:Catalogue" and "Spring" give
    // "Print:Spring", stored in the workspace as Print/Spring.
    EXPECT_EQ(made->GetProjectName().GetUTF8String(), "Print:Spring");
    EXPECT_EQ(dynamic_cast<TBProject*>(made.get())->GetLoadState(), 3);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    EXPECT_EQ(records->Length(), 2) << "read from the source, not from the template's snapshot";
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    EXPECT_EQ(provider->GetSpecifier().GetUTF8String(), "new.test");

    const fs::path folder = Root() / "Print/Spring";
    EXPECT_NE(ReadBytes(folder / "Data/Datasource.xml").find("new.test"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "Data/Fields.xml"));
    EXPECT_EQ(ReadBytes(folder / "Scripts/PostLoadDataSource.lua"), "-- kept");
    EXPECT_NE(ReadBytes(Templates() / "Print/Catalogue/Data/Datasource.xml").find("template.test"), std::string::npos)
        << "the template is left as it was";
}

TEST_F(TBProjectTemplatesTest, FailuresLeaveNoFolderBehindAndTemplatesAreReplacedOnlyWhenTheUserAgrees)
{
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Shop"));
    UIDRef project;
    std::string error;

    struct Case {
        const char* name;
        ErrorCode expected;
    };
    // The group comes from the template, so the given name must be a plain one: an empty name and
    // one with the group separator are both refused.
    for (const Case& c : {Case{"", kTBBadProjectNameErr}, Case{"a:b", kTBBadProjectNameErr}}) {
        EXPECT_EQ(NewFromTemplate("Shop", c.name, project, error), c.expected) << c.name;
        // The reference starts out empty, and a refused call must not fill it.
        EXPECT_EQ(project.GetUID(), kInvalidUID);
    }
    EXPECT_EQ(NewFromTemplate("Nope", "Spring", project, error), kTBFileNotFoundErr);

    // Opening fails after the copy: the new folder goes again.
    TestProviderScript().fAnswer = 6;
    TestProviderScript().fErrorText = "source gone";
    EXPECT_NE(NewFromTemplate("Shop", "Spring", project, error), kSuccess);
    EXPECT_NE(error.find("source gone"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Root() / "Spring"));
    EXPECT_EQ(fManager->CountProjects(), 0);
    // The script stays in force until changed; without this reset the projects made further down
    // would fail to open as well.
    TestProviderScript().fAnswer = 0;

    // Saving over an existing template asks; No keeps it whole.
    ASSERT_NO_FATAL_FAILURE(StoreProject("Other", "other.test"));
    PMString text;
    // Answers are queued ahead of the call that asks. Button 2 is No and comes back as kCancel,
    // button 1 is Yes.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(fManager->SaveAsTemplate(PMString("Other"), PMString("Shop"), text), kCancel);
    EXPECT_NE(ReadBytes(Templates() / "Shop/Data/Datasource.xml").find("template.test"), std::string::npos);
    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_EQ(fManager->SaveAsTemplate(PMString("Other"), PMString("Shop"), text), kSuccess);
    EXPECT_NE(ReadBytes(Templates() / "Shop/Data/Datasource.xml").find("other.test"), std::string::npos);
    EXPECT_EQ(fManager->SaveAsTemplate(PMString("Other"), PMString("Print:Shop"), text), kTBBadProjectNameErr);

    // Through the command, the new project comes back on the item list.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(
        commands->QueryTBNewProjectFromTemplateCmd(PMString("Shop"), kTrue, PMString("cmd.test"), PMString("Made")));
    ASSERT_EQ(commands->ProcessCommand(command, kFalse, &text), kSuccess) << text.GetUTF8String();
    // The command has no output parameter for the project, so it is read from the item list, which
    // is filled only once the command has run.
    InterfacePtr<ITBProject> made(command->GetItemListReference().GetRef(0), IID_ITBPROJECT);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetProjectName().GetUTF8String(), "Made");
    EXPECT_FALSE(fs::exists(Root() / "Made.template-copy")) << "the copy was swapped into place";
}

// A data source made from a template under a taken name replaces the stored one only once it
// has been read: a failed read leaves the stored one whole, though the user agreed.
TEST_F(TBProjectTemplatesTest, ADataSourceMadeFromATemplateReplacesAStoredOneOnlyOnceItStands)
{
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Shop"));
    ASSERT_NO_FATAL_FAILURE(StoreProject("Spring", "spring.test"));
    WriteBytes(Root() / "Spring/Scripts/mine.lua", "-- mine");
    // Taken after the extra script was written, so the comparison also covers a file that no
    // template has.
    const std::string before = Tree(Root());
    // Drops earlier alerts, so that the count below is for this call alone. No answer is queued,
    // so the question takes its default, which agrees.
    HeadlessUser::Get().ClearRecord();

    UIDRef project;
    std::string error;
    TestProviderScript().fAnswer = 6;
    TestProviderScript().fErrorText = "source gone";
    EXPECT_NE(NewFromTemplate("Shop", "Spring", project, error), kSuccess);
    EXPECT_NE(error.find("source gone"), std::string::npos) << error;
    EXPECT_EQ(Tree(Root()), before);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << "the user agreed";
    EXPECT_EQ(fManager->CountProjects(), 0);

    TestProviderScript().fAnswer = 0;
    ASSERT_EQ(NewFromTemplate("Shop", "Spring", project, error), kSuccess) << error;
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    EXPECT_EQ(records->Length(), 2);
    // The template has no such file, so its absence shows that the folder was replaced whole and
    // not merged.
    EXPECT_FALSE(fs::exists(Root() / "Spring/Scripts/mine.lua")) << "the old data source went";
    EXPECT_NE(ReadBytes(Root() / "Spring/Data/Datasource.xml").find("new.test"), std::string::npos);
    // No entry with a leading dot may remain at the top of the workspace after the replacement.
    for (const auto& entry : fs::directory_iterator(Root()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(TBProjectTemplatesTest, SavingATemplateReplacesOnlyATemplateOfThatNameAndOnlyOnceItsCopyStands)
{
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Shop"));
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Catalogue", "Print"));
    ASSERT_NO_FATAL_FAILURE(StoreProject("Other", "other.test"));
    WriteBytes(Templates() / "Notes/read me.txt", "mine");
    const std::string before = Tree(Root());

    // "." is the template folder, ".." the workspace, "Print" a group and "Notes" the
    // user's: none is offered for replacement (the question's default is Yes).
    HeadlessUser::Get().ClearRecord();
    for (const char* name : {".", "..", "Print", "Notes"}) {
        PMString error;
        EXPECT_EQ(fManager->SaveAsTemplate(PMString("Other"), PMString(name), error), kTBBadProjectNameErr) << name;
        EXPECT_NE(error.GetUTF8String().find(std::string("\"") + name + "\""), std::string::npos)
            << name << ": " << error.GetUTF8String();
        // Compared after each name, so that a change on disk is reported with the name that caused
        // it.
        EXPECT_EQ(Tree(Root()), before) << name;
    }
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "nothing was asked";

    // A copy that fails keeps the template it was to replace, though the user agreed.
    ASSERT_EQ(mkfifo((Root() / "Other/Assets/pipe").c_str(), 0600), 0);
    PMString error;
    // The named pipe in Other's Assets folder is neither a file nor a folder, which makes the copy
    // fail after the question was answered by its default.
    EXPECT_EQ(fManager->SaveAsTemplate(PMString("Other"), PMString("Shop"), error), kTBErrorCopyingStorageErr);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Stops the test here when no alert was recorded, since the next check reads the first one.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("\"Shop\""), std::string::npos)
        << "the question names what goes: " << alerts[0].fText.GetUTF8String();
    // The tree to compare with was taken before the pipe was made, so the pipe has to go first.
    fs::remove(Root() / "Other/Assets/pipe");
    EXPECT_EQ(Tree(Root()), before);
}

}  // namespace
