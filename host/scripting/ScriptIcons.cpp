/*
 * Asks the runner that takes a script file for the file's icon and notes each answer as a text
 * line in one process-wide record. The default answers of IScriptRunner stand here too: a runner
 * that overrides neither method refuses script text and gives an empty icon.
 */
#include "scripting/ScriptIcons.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"

#include <cstdio>

namespace {

std::vector<std::string>& IconRecord()
{
    static std::vector<std::string> record;
    return record;
}

}  // namespace

namespace ScriptIcons {

ScriptFileIcon GetFileIcon(const IDFile& file)
{
    ScriptFileIcon icon{};
    Utils<IScriptUtils> utils;
    InterfacePtr<IScriptRunner> runner(utils ? utils->QueryScriptRunner(file) : nullptr);
    if (runner) icon = runner->GetFileIcon(file);
    char line[64];
    // An icon whose plug-in id is 0 is recorded as no icon, whatever its resource; id 0x1A with
    // resource 5 ends the line with ": icon 0x1A/5".
    if (icon.fPlugin.Get() == 0)
        std::snprintf(line, sizeof(line), ": no icon");
    else
        std::snprintf(line, sizeof(line), ": icon 0x%X/%u", static_cast<unsigned>(icon.fPlugin.Get()),
                      static_cast<unsigned>(icon.fResource.Get()));
    IconRecord().push_back(file.GetFileNameString() + line);
    return icon;
}

// The reference is to the live record, so Clear and later GetFileIcon calls change what its holder
// sees.
const std::vector<std::string>& GetRecord()
{
    return IconRecord();
}

void Clear()
{
    IconRecord().clear();
}

}  // namespace ScriptIcons

ErrorCode IScriptRunner::RunScript(const PMString&, RunScriptParams& params)
{
    params.SetScriptError(kFailure, PMString("This runner runs script files only.", PMString::kDontTranslateDuringCall),
                          0);
    return kFailure;
}

ScriptFileIcon IScriptRunner::GetFileIcon(const IDFile&) const
{
    return ScriptFileIcon{};
}
