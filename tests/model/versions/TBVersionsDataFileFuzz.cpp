// Any bytes as the versions data file (versions.csv) become the data source "Market Versions"
// as the versions job makes it (the File provider reading it, the key field SKU) or are
// refused with a message, never a crash; what was made sets up the versions of a document
// field-based on Page and Position and of another frame-based, and each refresh either gives
// versions and slots or reports its data error. Every slot's state is asked for, as the
// versions panel draws its rows. One host with the plug-ins the host program loads runs for
// the whole session; each input makes its data source and documents anew and closes them.

#include "FuzzHost.h"

#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBVersionData.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarketVersions = "Market Versions";

fs::path gSandbox;
fs::path gWorkspace;

PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

InterfacePtr<ITBProjectManager> Manager()
{
    return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
}

UIDRef MakeDataSource(const fs::path& csv)
{
    UIDRef project = Manager()->CreateProject(Text("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
    if (!project.GetDataBase()) return UIDRef::gNull;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, Text(kMarketVersions), kFalse));
    PMString error;
    if (!save || commands->ProcessCommand(save, kFalse, &error) != kSuccess) {
        // The File provider tells the user of a file it cannot read itself.
        if (error.IsEmpty() && HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) __builtin_trap();
        return UIDRef::gNull;
    }
    InterfacePtr<ITBProject>(project, IID_ITBPROJECT)->RecreateFormattedContent(kFalse);
    return project;
}

void Versions(bool frameBased)
{
    const UIDRef document = DocumentBuilder().Name(kMarketVersions).Pages(2).Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (!versions) std::abort();
    for (const char* layer : {"DE", "FR"}) Utils<ITBLayoutUtils>()->CreateNewLayer(document, Text(layer), nullptr);
    versions->SetDataSourceName(Text(kMarketVersions));
    versions->SetVersionField(Text("Version"));
    if (frameBased) {
        versions->SetVersioningMethod(ITBVersionData::kFrameBased);
        versions->SetPageField(Text("Page"));
        versions->SetPositionField(Text("Position"));
    } else {
        versions->SetVersioningMethod(ITBVersionData::kFieldBased);
        versions->SetCommonFieldNames({Text("Page"), Text("Position")});
    }
    versions->SetCommonLayerEnabled(kTrue);
    versions->Process_RefreshInternalData();
    PMString error;
    if (!versions->GetDataError(&error)) {
        K2Vector<PMString> names;
        versions->GetVersionNames(names, kTrue);
        for (const PMString& version : names)
            for (const PMString& slot : versions->GetSlotNames()) {
                int32 members = 0;
                int32 creates = 0;
                K2Vector<int32> positions;
                bool16 hasCreate = kFalse;
                bool16 allCreate = kFalse;
                bool16 hasOverride = kFalse;
                versions->GetSlotError2(version, slot, members, positions, hasCreate, allCreate, creates,
                                        hasOverride);
                versions->IsSlotPopulated(VersionSlot(version, slot));
            }
    }
    versions.reset();
    DocumentManager::Get().CloseDocument(document);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gSandbox = StartFuzzHost("versionsfile", HeadlessHostOptions{{}, HeadlessHost::DefaultPlugInLibraries(), {}});
    gWorkspace = gSandbox / "workspace";
    fs::create_directories(gWorkspace);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    if (!preferences || !settings) std::abort();
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(gWorkspace)));
    settings->SetKeyValue(Text("KeyFields"), Text("SKU"), Text("File"), kFalse);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path csv = gSandbox / "versions.csv";
    {
        std::ofstream out(csv, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const UIDRef project = MakeDataSource(csv);
    if (project.GetDataBase()) {
        Versions(false);
        Versions(true);
    }
    Manager()->CloseAllOpenProjects();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(gWorkspace, ignored)) fs::remove_all(entry.path(), ignored);
    HeadlessUser::Get().ClearRecord();
    return 0;
}
