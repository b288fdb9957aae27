// The document updated from the data sources and the data from the document, chosen from
// the main menu or a panel's menu: what the front document and the data source's file show
// afterwards, one undo step, the checks before a synchronisation, and the all-data-source
// loops that hold each data source's alerts back but name those that failed.

#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "MenuActionsFixture.h"
#include "base/FileUtils.h"
#include "scripting/ScriptCallbacks.h"
#include "text/ITextModelCmds.h"
#include "commands/ICommand.h"
#include "user/CAlert.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TBUIUpdateActionsTest : public MenuActionsTest {
protected:
    // The path of one of the data source's configuration files.
    static std::filesystem::path ConfigurationFile(const char* name, ITBProjectManager::eFileSelector selector)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        manager->GetPathToFile(PMString(name), selector, nullptr, &file);
        return file.GetPath();
    }
    // The data source's "PreUpdateDocument" (or "PreUpdateSnapshot") event fails the way a
    // failing command does: the global error state holds its code and text afterwards.
    static void FailEvent(const char* name, const char* event)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile folder;
        manager->GetPathToFolder(PMString(name), ITBProjectManager::eScriptsFolder, nullptr, &folder);
        const auto path = folder.GetPath();
        std::filesystem::create_directories(path);
        const auto script = path / (std::string(event) + ".jsx");
        std::ofstream(script) << "// fails\n";
        ScriptCallbacks::Map(IDFile(script), [](const IDFile&, RunScriptParams&) {
            const PMString why("The price list is locked", PMString::kDontTranslateDuringCall);
            ErrorUtils::PMSetGlobalErrorCode(kFailure, &why);
            return kFailure;
        });
    }
};

TEST_F(TBUIUpdateActionsTest, UpdatingFromAllDataSourcesShowsTheSynchronisedPriceInOneUndoStep)
{
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    const UIDRef products = Source("products", "Code,Name,Price\nTB-100,Lamp,12.00\nTB-200,Chair,24.50\n");
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{products, "TB-200", "Price"}, {products, "TB-100", "Name"}}));
    ASSERT_EQ(StoryText(), "x 24.50|x Lamp");

    RewriteCSV("products", "Code,Name,Price\nTB-100,Lamp,12.00\nTB-200,Chair,26.00\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(products));
    EXPECT_EQ(StoryText(), "x 24.50|x Lamp") << "synchronising leaves the document as it was";
    HeadlessUser::Get().ClearRecord();
    Perform(0x8ccf3);
    EXPECT_EQ(StoryText(), "x 26.00|x Lamp");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(StoryText(), "x 24.50|x Lamp");
    EXPECT_EQ(CAlert::GetShowAlerts(), kTrue);

    log->SetLogging(kFalse);
    std::string text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
        if (entry.path().filename() == "Tabrova Zodi Log.txt") text = ReadAll(entry.path());
    const std::string line = "User selected 'Update Document from All Data Sources'\r\n";
    const size_t first = text.find(line);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "logged once";
}

TEST_F(TBUIUpdateActionsTest, APanelsUpdateTakesOnlyItsOwnDataSourceAndTheMainMenuHasNoPanelToTake)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\n");
    const UIDRef stock = Source("Stock", "Code,Count\nTB-100,4\n");
    IControlView* table = Panel(catalogue, "Catalogue");
    ASSERT_TRUE(table);
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{catalogue, "TB-100", "Name"}, {stock, "TB-100", "Count"}}));
    RewriteCSV("Catalogue", "Code,Name\nTB-100,Desk Lamp\n");
    RewriteCSV("Stock", "Code,Count\nTB-100,9\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(catalogue));
    ASSERT_NO_FATAL_FAILURE(Synchronise(stock));

    Perform(0x8cc3a);
    EXPECT_EQ(StoryText(), "x Lamp|x 4") << "chosen from the main menu: no panel";
    Perform(0x8cc3a, table, ModifierKeys::kShift | ModifierKeys::kOptionAlt);
    EXPECT_EQ(StoryText(), "x Desk Lamp|x 4");
}

TEST_F(TBUIUpdateActionsTest, AnEditedPriceReachesTheRecordAndAFailedWriteBackOrAChangedFieldsFileIsShown)
{
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetIsMultiUserWorkspace(kTrue);
    const UIDRef products = Source("products", "Code,Name,Price\nTB-200,Chair,24.50\nTB-300,Desk,12.00\n");
    IControlView* table = Panel(products, "products");
    ASSERT_TRUE(table);
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{products, "TB-300", "Price"}}));
    ASSERT_EQ(StoryText(), "x 12.00");
    // Typed over the placed price, which stays selected.
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    const int32 at = static_cast<int32>(story->GetText(0, story->TotalLength()).Units().find(u"12.00"));
    InterfacePtr<ITextModelCmds> edits(fStory, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> typed(
        edits->ReplaceCmd(at, 5, boost::shared_ptr<WideString>(new WideString(std::u16string(u"13.50")))));
    ASSERT_EQ(CmdUtils::ProcessCommand(typed), kSuccess);
    ASSERT_EQ(StoryText(), "x 13.50");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, at - 1, 7));

    const auto csv = fSandbox / "products.csv";
    const std::string csvBefore = ReadAll(csv);
    const auto fields = ConfigurationFile("products", ITBProjectManager::eFieldsFile);
    const std::string fieldsBefore = ReadAll(fields);
    Perform(0x8cc44, table);
    InterfacePtr<ITBRecordList> records(products, IID_ITBRECORDLIST);
    ITBRecord* desk = records->GetByUniqueIdentifier(PMString("TB-300"));
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->GetFieldByName(PMString("Price"))->GetFormattedContent().GetUTF8String(), "13.50");

    // A delimited text file is never written back: the provider's word is the only one.
    HeadlessUser::Get().ClearRecord();
    Perform(0x8cc06, table);
    const std::vector<std::string> refused = AlertTexts();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("The data source could not be written: ", 0), 0u) << refused[0];
    EXPECT_EQ(ReadAll(csv), csvBefore);

    // Someone else's change of the field options stops the write-back before it starts.
    std::filesystem::last_write_time(fields, std::filesystem::last_write_time(fields) + std::chrono::seconds(5));
    HeadlessUser::Get().ClearRecord();
    Perform(0x8cc06, table);
    const std::vector<std::string> stopped = AlertTexts();
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].rfind("The data source's configuration was changed by someone else.", 0), 0u) << stopped[0];
    EXPECT_EQ(ReadAll(csv), csvBefore);
    EXPECT_EQ(ReadAll(fields), fieldsBefore);
}

}  // namespace
