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

// Rule sets themselves are not kept by this build, but a stored document's sets are read and
// written back unchanged, so that saving it loses none.
void TBFormattingRuleSetMgr::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 version = 3;
    stream->XferInt32(version);
    int32 count = static_cast<int32>(fStoredSets.size());
    stream->XferInt32(count);
    if (stream->IsReading()) {
        fStoredSets.clear();
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i)
            fStoredSets.emplace_back();
    }
    for (StoredSet& set : fStoredSets) {
        set.fName.ReadWrite(stream);
        int32 rules = static_cast<int32>(set.fRules.size());
        stream->XferInt32(rules);
        if (!stream->IsReading()) {
            for (WideString& rule : set.fRules) rule.ReadWrite(stream);
            continue;
        }
        // One name at a time: a damaged count ends with the stream, not with one allocation.
        set.fRules.clear();
        for (int32 r = 0; r < rules && stream->GetStreamState() == IPMStream::kStreamStateGood; ++r) {
            set.fRules.emplace_back();
            set.fRules.back().ReadWrite(stream);
        }
    }
    if (version > 1) stream->XferBool(fPopulateOnDrop);
    if (version > 2) fSetName.ReadWrite(stream);
}
