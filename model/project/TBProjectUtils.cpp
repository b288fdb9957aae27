#include "TBProjectUtils.h"

#include "TBIdleTaskManager.h"
#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "commands/ICommand.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "TBRefCountedPtr.h"
#include "TBXMLFDEF.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBProjectUtils, kTBProjectUtilsImpl)

namespace {

constexpr int16 kBinaryFormVersion = 1;
constexpr int16 kBinaryEntryVersion = 1;

void ShowAlert(const char* key)
{
    CAlert::ErrorAlert(PMString(key));
}

bool UtilsStreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

int16 Swapped(int16 value)
{
    const auto bits = static_cast<uint16>(value);
    return static_cast<int16>(static_cast<uint16>((bits << 8) | (bits >> 8)));
}

// The older binary form: entries of the project's definitions are read into them, which keep
// their logical positions; others are read and dropped.
bool16 ReadBinaryForm(IPMStream* stream, ITBFieldDefinitionList* list, int32& count)
{
    Utils<ITBClassFactory> factory;
    if (!factory) return kFalse;
    int32 entries = 0;
    stream->XferInt32(entries);
    for (int32 i = 0; i < entries; ++i) {
        int16 version = 0;
        stream->XferInt16(version);
        if (!UtilsStreamIsGood(stream) || version != kBinaryEntryVersion) {
            ShowAlert("0x53500kTBFieldDefinitionFileTooNewKey");
            return kFalse;
        }
        PMString name;
        name.ReadWrite(stream);
        if (!UtilsStreamIsGood(stream)) {
            ShowAlert("0x53500kTBFieldDefinitionFileTooNewKey");
            return kFalse;
        }
        name.SetTranslatable(kFalse);
        ITBFieldDefinition* target = list->GetByName(name);
        if (!target) {
            TBRefCountedPtr<ITBFieldDefinition> scratch(factory->NewFieldDefinition(), kTrue);
            scratch->ReadWrite(stream);
            continue;
        }
        const int16 position = target->GetLogicalPosition();
        target->ReadWrite(stream);
        target->SetLogicalPosition(position);
        target->SetName(name);
        ++count;
    }
    return kTrue;
}

}  // namespace

TBProjectUtils::TBProjectUtils(IPMUnknown* boss) : CPMUnknown<ITBProjectUtils>(boss) {}

bool16 TBProjectUtils::SaveFieldDefinitions(const IDFile& file)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return kTrue;
    return TBXMLFDEF::SaveAs(file, list.get());
}

bool16 TBProjectUtils::LoadFieldDefinitions(const IDFile& file, int32& count)
{
    count = 0;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream) return kFalse;
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !list) return kFalse;

    int16 version = 0;
    stream->XferInt16(version);
    if (version > 255) {
        stream->SetSwapping(kTrue);
        version = Swapped(version);
    }
    if (version == kBinaryFormVersion) {
        const bool16 read = ReadBinaryForm(stream.get(), list.get(), count);
        stream->Close();
        return read;
    }
    stream->Close();
    bool16 alerted = kFalse;
    if (TBXMLFDEF::Merge(file, project.get(), list.get(), count, alerted)) return kTrue;
    if (!alerted) ShowAlert("0x53500kTBFieldDefinitionLoadErrorKey");
    return kFalse;
}

void TBProjectUtils::RedrawDSVs(int16 flag)
{
    fPendingUpdates |= static_cast<uint16>(flag);
    TBIdleTaskManager::ScheduleProductUpdater();
}

void TBProjectUtils::FlushPendingUpdates()
{
    const int32 flags = fPendingUpdates;
    fPendingUpdates = 0;
    if (!flags) return;
    for (const UIDRef& view : Views()) {
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        if (utils) utils->DoUpdates(flags);
    }
}

std::vector<UIDRef> TBProjectUtils::Views() const
{
    std::vector<UIDRef> views;
    Utils<ITBDSVUtilities> utilities;
    if (!utilities) return views;
    UIDList listed;
    utilities->GetProjectDSVs(::GetUIDRef(this), listed);
    for (int32 i = 0; i < listed.Length(); ++i) views.push_back(listed.GetRef(i));
    return views;
}

int32 TBProjectUtils::CountDSVs() const
{
    return static_cast<int32>(Views().size());
}

UIDRef TBProjectUtils::GetNthDSV(int32 n) const
{
    const std::vector<UIDRef> views = Views();
    if (n < 0 || static_cast<size_t>(n) >= views.size()) return UIDRef::gNull;
    return views[static_cast<size_t>(n)];
}

void TBProjectUtils::CloseOpenDSVs(bool16, bool16 closeProject)
{
    // The list is taken once: each Close takes its view out of the workspace's list, and the
    // last one may close the project itself.
    const std::vector<UIDRef> views = Views();
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        InterfacePtr<ITBDSVUtils> utils(*view, IID_ITBDSVUTILS);
        if (utils) utils->Close(0, closeProject);
    }
}

bool16 TBProjectUtils::IsSubProject() const
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    return project && project->GetProjectName().Contains(PMString("/")) ? kTrue : kFalse;
}

UIDRef TBProjectUtils::NewDSV(const PMString& name, bool16 populate, int16 panelFlag)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    Utils<ITBCommands> commands;
    if (!views || !commands) return UIDRef::gNull;
    PMString unique(name);
    for (int32 n = 2; views->GetByName(unique) != UIDRef::gNull; ++n) {
        unique = name;
        unique.Append(" ");
        unique.AppendNumber(n);
    }
    unique.SetTranslatable(kFalse);
    InterfacePtr<ICommand> command(commands->QueryTBDSVNewBossCmd(::GetUIDRef(this), unique, kFalse, panelFlag));
    if (!command || commands->ProcessCommand(command.get()) != kSuccess) return UIDRef::gNull;
    const UIDList& made = command->GetItemListReference();
    if (made.IsEmpty() || made.GetRef(0).GetUID() == kInvalidUID) return UIDRef::gNull;
    const UIDRef view = made.GetRef(0);
    if (populate) {
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        if (!utils) return UIDRef::gNull;
        utils->StartupPanel(kFalse, kTrue, kFalse);
    }
    return view;
}

bool16 TBProjectUtils::Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    Utils<ITBCommands> commands;
    if (!command || !commands) return kFalse;
    return commands->ProcessCommand(command.get()) == kSuccess ? kTrue : kFalse;
}

bool16 TBProjectUtils::ProcessSynchroniseCommand(int16 report, ITBProject::eSynchronizeType type, int16)
{
    Utils<ITBCommands> commands;
    UIDRef project = ::GetUIDRef(this);
    return commands ? Process(commands->QueryTBSynchroniseProjectCmd(project, type, report)) : kFalse;
}

bool16 TBProjectUtils::ProcessPurgeDeletedCommand()
{
    Utils<ITBCommands> commands;
    UIDRef project = ::GetUIDRef(this);
    return commands ? Process(commands->QueryTBPurgeDeletedCmd(project)) : kFalse;
}
