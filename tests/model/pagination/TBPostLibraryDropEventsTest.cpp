// What a library drop's idle run does around the population: the project's event scripts
// for the document and for each dropped item with a rule set.

#include "LocalHTTPServer.h"
#include "ProductTemplateFixture.h"

#include "ITBPreferences.h"
#include "ITBProductPopulation.h"
#include "ITBProjectManager.h"
#include "ITBRuleSetFacade.h"
#include "TBIdleTaskManager.h"
#include "TBPictureOptions.h"

#include "base/FileUtils.h"
#include "objectmodel/Boss.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Two Lua scripts in the project's scripts folder each append a letter to a log, so the text of
// the log tells which events ran, how often and in what order. The set-up has to point the
// preferences at a project home in the sandbox before it asks where that folder is. `Drop` queues
// the population and runs the idle loop at once, so its effects can be read as soon as it returns.
// The other tests watch the same run from outside, through the requests a local server receives
// and through a file that appears only after a save.
class TBPostLibraryDropEventsTest : public ProductTemplateFixture {
protected:
    TBPostLibraryDropEventsTest() : ProductTemplateFixture("librarydropevents") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProductTemplateFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(BuildTemplate({"<<Name>>", "<<Price>>", "<<Name>>"}));
        // The project's folders, its scripts folder among them, live under the project home.
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        std::filesystem::create_directories(fSandbox / "Workspace Folder");
        // The home is set before the manager is asked for a folder, because the answer is derived
        // from it.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace Folder")));
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(manager);
        PMString path;
        IDFile folder;
        manager->GetPathToFolder(PMString("Catalogue"), ITBProjectManager::eScriptsFolder, &path, &folder);
        // The manager may give the path without a folder, in which case the folder is made from
        // the path.
        if (folder.IsEmpty()) FileUtils::PMStringToIDFile(path, folder);
        fScripts = folder.GetPath();
        ASSERT_FALSE(fScripts.empty());
        // The scripts can be written only once the folder exists: opening a file for output does
        // not create its parent.
        std::filesystem::create_directories(fScripts);
        // The path goes into the scripts between double square brackets, Lua's long string, where
        // a backslash is an ordinary character. In a quoted string, a path with backslashes would
        // be read as escapes.
        fLog = fSandbox / "events.log";
        // Each event appends its initial to the log, so the order of the runs shows.
        for (const auto& [event, mark] : {std::pair{"PostDropOnDocument", "D"}, std::pair{"PostDropOnRuleSet", "R"}})
            std::ofstream(fScripts / (std::string(event) + ".lua"))
                << "local f = io.open([[" << fLog.string() << "]], 'a') f:write('" << mark << "') f:close()\n";
    }
    // The applied rule set belongs to the text model and not to the frame, so the way there goes
    // from the frame to its text content, to the text frame, to the model. Each step is asserted
    // because the next one needs it.
    void ApplyRuleSet(int32 frame, const char* name)
    {
        InterfacePtr<IGraphicFrameData> data(fFrames[static_cast<size_t>(frame)], IID_IGRAPHICFRAMEDATA);
        ASSERT_TRUE(data);
        InterfacePtr<IMultiColumnTextFrame> columns(DB(), data->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        ASSERT_TRUE(columns);
        InterfacePtr<ITBRuleSetFacade> rules(columns->GetTextModelRef(), IID_ITBRULESETFACADE);
        ASSERT_TRUE(rules);
        ASSERT_EQ(rules->ProcessSetAppliedRuleSetCmd(WideString(name)), kSuccess);
    }
    std::string Log() const
    {
        // If no script has run there is no log. The stream then gives nothing and the result is an
        // empty string, not an error.
        std::ifstream in(fLog);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Without a tree of its own the drop uses the first record. The idle run is part of the
    // helper, so the population is over when it returns.
    void Drop(const UIDList& items, ITBProductGroupWrapper* wrapper = nullptr)
    {
        ITBIdleProcess* idler = Utils<ITBProductPopulation>()->NewLibraryDropProcess(
            items, wrapper ? wrapper : Product(0), ::GetUIDRef(fProject.get()));
        ASSERT_TRUE(TBIdleTaskManager::AddIdler(idler));
        fHost->RunIdle();
    }

    std::filesystem::path fScripts, fLog;
};

TEST_F(TBPostLibraryDropEventsTest, TheRuleSetEventFollowsTheDocumentEventOncePerItemWithARuleSet)
{
    ApplyRuleSet(0, "Cards");
    ApplyRuleSet(2, "Cards");
    Drop(Items({0, 1, 2}));
    // One letter for the document, then one for each of frames 0 and 2. Frame 1 has no rule set
    // and adds none, though it is populated like the others.
    EXPECT_EQ(Log(), "DRR");
    EXPECT_EQ(Drawn(1), "[49.90]") << "populated all the same";
}

TEST_F(TBPostLibraryDropEventsTest, AnImageURLTheDroppedRecordsShareIsFetchedOnce)
{
    LocalHTTPServer server(
        std::map<std::string, std::string>{{"/shared.png", "picture bytes"}, {"/own.png", "other bytes"}});
    TBPictureOptions options;
    // With this option the content of the Notes field is the address of a picture, so populating
    // may have to fetch it.
    options.SetLocationType(TBPictureOptions::kLocationURL);
    Definition("Notes")->SetPictureOptions(options);
    // The first and third records share an address, so three records make two different downloads.
    const char* urls[] = {"/shared.png", "/own.png", "/shared.png"};
    for (int32 i = 0; i < 3; ++i)
        Record(i)
            ->GetFieldByName(PMString("Notes"))
            ->SetContent(PMString(server.URL(urls[i]), PMString::kDontTranslateDuringCall),
                         ITBField::kContentSourceDefault, nullptr);
    // The one dropped frame shows the price and not the Notes field. The pictures are still
    // fetched for the records of the tree, so the requests depend on the records and not on the
    // frame.
    Drop(Items({1}), Group({0, 1, 2}));
    int shared = 0, own = 0;
    for (const auto& request : server.Requests()) {
        // Only GET brings the picture itself, so requests by another method are left out of the
        // count.
        if (request.fMethod != "GET") continue;
        // The comparison adds 1 when the path matches and 0 when it does not.
        shared += request.fPath == "/shared.png";
        own += request.fPath == "/own.png";
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(own, 1);
}

TEST_F(TBPostLibraryDropEventsTest, ADropThatChangesNoRecordSavesNothing)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile datasource;
    manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eDatasourceFile, nullptr, &datasource);
    // A save writes the records' snapshot beside the data source file.
    const std::filesystem::path snapshot = datasource.GetPath().parent_path() / "Snapshot.dat";
    // The file must be absent to begin with, or its absence after the drop could not be told from
    // a save that left an old one in place.
    ASSERT_FALSE(std::filesystem::exists(snapshot));
    Drop(Items({0, 1}));
    // Shows that the drop did its work, so the missing snapshot cannot come from a run that did
    // nothing.
    EXPECT_EQ(Drawn(0), "[Lamp]");
    EXPECT_FALSE(std::filesystem::exists(snapshot)) << "saved";
    // A save would have shown.
    PMString message;
    ASSERT_EQ(fProject->Save(1, message, 0), kSuccess) << message.GetUTF8String();
    EXPECT_TRUE(std::filesystem::exists(snapshot));
}

}  // namespace
