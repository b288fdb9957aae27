#include "TBFormattingRuleSetMgr.h"

#include "ITBFormattingRulesMgr.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <filesystem>
#include <system_error>

REGISTER_PERSISTENT_IMPLEMENTATION(TBFormattingRuleSetMgr, kTBFormattingRuleSetMgrImpl)

namespace fs = std::filesystem;

void TBFormattingRuleSetMgr::SetSetName(const PMString& name)
{
    if (fSetName == name) return;
    PreDirty();
    fSetName = name;
}

ErrorCode TBFormattingRuleSetMgr::ProcessSetRuleSetCmd(const PMString& storage)
{
    InterfacePtr<ICommand> command(
        CmdUtils::CreateCommand(kTBFormattingRulesSetStoreInDocumentCmdBoss, UIDList(::GetUIDRef(this))));
    InterfacePtr<IStringData> data(command, IID_ISTRINGDATA);
    if (!command || !data) return kFailure;
    data->Set(storage);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// A rule set of a storage is a folder there; a rule is its member while an entry file of the
// rule's name is in it. Entry files are plain markers, so moving one renames the membership.
bool16 TBFormattingRuleSetMgr::F_SyncOnRuleNameChange(const WideString& oldName, const WideString& newName,
                                                      PMString& error)
{
    if (oldName == newName) return kTrue;
    error = PMString();
    InterfacePtr<ITBFormattingRulesMgr> rules(this, IID_ITBFORMATTINGRULESMGR);
    const PMString storage = rules ? rules->GetRuleSetFolder(nullptr) : PMString();
    IDFile folder;
    std::error_code failed;
    if (storage.IsEmpty() || !FileUtils::PMStringToIDFile(storage, folder) || !fs::is_directory(folder.GetPath(), failed))
        return kTrue;
    for (const fs::directory_entry& set : fs::directory_iterator(folder.GetPath(), failed)) {
        if (!set.is_directory(failed)) continue;
        const fs::path from = set.path() / oldName.GetUTF8String();
        const fs::path to = set.path() / newName.GetUTF8String();
        if (!fs::is_regular_file(from, failed)) continue;
        fs::rename(from, to, failed);
        if (failed && error.IsEmpty()) {
            error = PMString("The rule set \"", PMString::kDontTranslateDuringCall);
            error.Append(PMString(set.path().filename().string().c_str()));
            error.Append("\" could not follow the new rule name.");
        }
    }
    return error.IsEmpty() ? kTrue : kFalse;
}

void TBFormattingRuleSetMgr::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = 1;
    stream->XferInt16(version);
    WideString name(fSetName);
    name.ReadWrite(stream);
    if (stream->IsReading()) fSetName = PMString(name);
}
