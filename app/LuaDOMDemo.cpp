/*
 * Shows Lua and the host working together in both directions. First a script run by the host reads
 * the open documents through the scripting object model, then a script written to disk serves as
 * the provider of a new project, whose records are read back through the ordinary record list. The
 * second part is reached only when the first succeeds.
 */
#include "LuaDOMDemo.h"

#include "ITBLUARuns.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBField.h"
#include "TBLUARunValues.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <fstream>
#include <ostream>
#include <string>

namespace {

// The chunk returns one string, which the run hands back in its result argument. Lua counts items
// from 1, so item(1) is the first document.
const char* const kReadDOM =
    "local documents = getdom():documents()\n"
    "return documents:count() .. ' documents open, the front one ' .. documents:item(1):name()";

// A provider's script: its records come from Lua itself.
const char* const kProviderScript =
    "function Synchronize(options, datasource)\n"
    "  return RECORDSET.new({{name = 'Code', key = 'true'}, {name = 'Colour'}},\n"
    "                       {{'L-1', 'red'}, {'L-2', 'green'}, {'L-3', 'blue'}})\n"
    "end\n";

}  // namespace

bool ShowLuaDOM(const std::filesystem::path& folder, std::ostream& out)
{
    out << "Lua and the host:\n";
    Utils<ITBLUARuns> runs;
    ITBUtils::Variables variables;
    PMString result;
    if (!runs || !runs->RunCommand(PMString(kReadDOM, PMString::kDontTranslateDuringCall), variables, nullptr, nullptr,
                                   nullptr, nullptr, &result, TBLUARunValues::kAllCommands)) {
        // On failure the same result string is printed as the reason.
        out << "The host's objects could not be read from Lua: " << result.GetUTF8String() << "\n";
        return false;
    }
    out << "  Read from Lua: " << result.GetUTF8String() << "\n";

    const std::filesystem::path source = folder / "Lua Colours";
    std::error_code made;
    // The folder must exist before the stream opens a file in it. With the error code passed, a
    // failure here does not throw, and a folder left by an earlier run is no error.
    std::filesystem::create_directories(source, made);
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before CreateProject is given the folder.
    std::ofstream(source / "Provider.lua") << kProviderScript;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    const UIDRef project = manager ? manager->CreateProject(PMString("Lua", PMString::kDontTranslateDuringCall),
                                                            PMString(), FileUtils::SysFileToPMString(IDFile(source)))
                                   : UIDRef::gNull;
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) {
        out << "No data source could be made from the Lua script.\n";
        return false;
    }
    out << "  A Lua data source lists " << records->Length() << " records:";
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        // Field 0 is Code and field 1 is Colour, in the order of the script's column list, so the
        // line ends "L-1 red, L-2 green, L-3 blue".
        out << (i ? ", " : " ") << record->GetFieldAt(0)->GetContent().GetUTF8String() << " "
            << record->GetFieldAt(1)->GetContent().GetUTF8String();
    }
    out << "\n\n";
    return true;
}
