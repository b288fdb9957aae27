#include "LuaRunsDemo.h"

#include "CatalogueProject.h"
#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBLUARuns.h"
#include "ITBLuaActions.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBLUARunValues.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace {

// The example's products read by the script itself, as a user's script may, into a record
// set whose prices it sums through RECORD and FIELD objects.
const char* const kSumPrices =
    "local rows = {}\n"
    "for line in io.lines(products) do\n"
    "  local sku, name, price = line:match('^([^,]*),([^,]*),([^,]*)')\n"
    "  if sku and sku ~= 'SKU' then rows[#rows + 1] = {sku, name, price} end\n"
    "end\n"
    "local rs = RECORDSET.new({{name = 'SKU', key = 'true'}, {name = 'Name'}, {name = 'Price'}}, rows)\n"
    "local sum = 0\n"
    "for i = 1, rs:size() do sum = sum + tonumber(rs:getrecord(i):field('Price'):content()) end\n"
    "return string.format('%d records, price sum %.2f, data source %s of version %s', rs:size(), sum,\n"
    "  catalogue:env('datasourcename'), catalogue:env('version'))";

// The catalogue's menu script, put in its Scripts folder: its item's title before and after
// the item is chosen.
bool ShowMenuItem(const std::filesystem::path& example, ITBProject* catalogue, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    PMString folderPath;
    IDFile folder;
    if (manager)
        manager->GetPathToFolder(catalogue->GetProjectName(), ITBProjectManager::eScriptsFolder, &folderPath, &folder);
    std::error_code copyError;
    if (!folder.IsEmpty()) {
        std::filesystem::create_directories(folder.GetPath(), copyError);
        std::filesystem::copy_file(example / "Scripts" / "Menu.lua", folder.GetPath() / "Menu.lua",
                                   std::filesystem::copy_options::overwrite_existing, copyError);
    }
    InterfacePtr<ITBLuaActions> actions(catalogue, IID_ITBLUAACTIONS);
    if (folder.IsEmpty() || copyError || !actions || actions->GetMenuEntryCount() < 1) {
        out << "The catalogue's menu script did not load: " << (actions ? actions->GetLastError().GetUTF8String() : "")
            << "\n";
        return false;
    }
    ITBLuaActions::MenuEntry* item = actions->GetMenuEntry(0);
    PMString before, after;
    actions->GetMenuName(item, before, nullptr);
    const bool chosen = actions->DoMenuAction(item, nullptr) != 0;
    actions->GetMenuName(item, after, nullptr);
    const std::filesystem::path script(item->fScriptLocation.GetUTF8String() + item->fScriptFileName.GetUTF8String());
    out << "  Menu item of " << (script.parent_path().filename() / script.filename()).generic_string() << ": "
        << before.GetUTF8String() << "\n";
    out << "  Chosen: " << (chosen ? after.GetUTF8String() : actions->GetLastError().GetUTF8String()) << "\n";
    return chosen;
}

// A story's Lua block that walks the group it is placed for and inserts each product's name.
bool ShowGroupText(ITBProject* catalogue, std::ostream& out)
{
    const char* text = "Names: [[ local g = SELECTION.root() for i = 1, g:size() do g:get(i):select() "
                       "TEXT.insertfield('Name') TEXT.insert(', ') end ]]";
    Utils<ITBClassFactory> factory;
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    ITBProductGroupWrapper* group = factory && records ? factory->NewTopLevelGroupWrapper(catalogue) : nullptr;
    if (!group) {
        out << "The catalogue's group could not be made.\n";
        return false;
    }
    group->AddRef();
    for (int32 i = 0; i < records->Length(); ++i)
        if (ITBProductGroupWrapper* product = factory->NewProductWrapper(catalogue, records->GetAt(i), 0))
            group->Append(product);
    DocumentBuilder builder;
    builder.Name("Lua Group Text").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), text);
    InterfacePtr<ITextModel> story(builder.Build() == UIDRef::gNull ? UIDRef::gNull : builder.GetStory(0), IID_ITEXTMODEL);
    int32 delta = 0;
    int16 processed = 0;
    PMString error;
    const int32 failed = story ? Utils<ITBLUARuns>()->ProcessText(group, story.get(), 0, story->TotalLength() - 1, 0,
                                                                  delta, error, processed)
                               : 1;
    group->Release();
    out << "  Placed for a group of " << records->Length() << " products: " << text << "\n";
    if (failed) {
        out << "  The block failed: " << error.GetUTF8String() << "\n";
        return false;
    }
    // Field markers are shown as |.
    std::string placed = story->GetText(0, story->TotalLength() - 1).GetUTF8String();
    for (size_t at = placed.find("\xEF\xBB\xBF"); at != std::string::npos; at = placed.find("\xEF\xBB\xBF", at))
        placed.replace(at, 3, "|");
    out << "  The story: " << placed << "\n";
    return true;
}

}  // namespace

bool ShowLuaRuns(const std::filesystem::path& example, std::ostream& out)
{
    out << "Lua runs:\n";
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, kTrue) : nullptr);
    Utils<ITBLUARuns> runs;
    if (!catalogue || !runs) {
        out << "The catalogue could not be handed to Lua.\n";
        return false;
    }
    ITBUtils::Variables variables;
    PMString path;
    path.SetUTF8String((example / "products.csv").string());
    variables.push_back(TBLUARunValues::Variable(PMString("products", PMString::kDontTranslateDuringCall), path));
    variables.push_back(
        TBLUARunValues::Variable(PMString("catalogue", PMString::kDontTranslateDuringCall), catalogue.get()));
    PMString result;
    if (!runs->RunCommand(PMString(kSumPrices, PMString::kDontTranslateDuringCall), variables, catalogue.get(), nullptr,
                          nullptr, nullptr, &result, TBLUARunValues::kAllCommands)) {
        out << "The catalogue's script failed: " << result.GetUTF8String() << "\n";
        return false;
    }
    out << "  Summed by a script: " << result.GetUTF8String() << "\n";

    // Lua that comes with the text runs without the libraries that reach outside its state.
    DocumentBuilder builder;
    builder.Name("Lua Text").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "Run: [[os.execute('true')]]");
    if (builder.Build() == UIDRef::gNull) {
        out << "The Lua text document could not be built.\n";
        return false;
    }
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    int32 delta = 0;
    int16 processed = 0;
    PMString refusal;
    const int32 failed =
        story ? runs->ProcessText(nullptr, story.get(), 0, story->TotalLength() - 1, 0, delta, refusal, processed) : 0;
    const std::string message = refusal.GetUTF8String();
    out << "  A text block asking for os.execute: "
        << (failed ? "refused, " + message.substr(0, message.find('\n')) : "ran") << "\n";
    if (!failed || !ShowMenuItem(example, catalogue.get(), out) || !ShowGroupText(catalogue.get(), out)) return false;
    out << "\n";
    return true;
}
