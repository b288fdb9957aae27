// Any bytes as the suppressed-UI file, plain or in the configuration files' encrypted form,
// are read without crashing or running away: the service answers what the file says, and a
// file it refuses suppresses nothing. The host runs for the whole session with the plug-ins
// the host program loads; the file's service is the one of the suppressed-UI service
// providers that is told its file.

#include "FuzzHost.h"

#include "ITBUtils.h"

#include "actions/ISuppressedUI.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path gFile;
IFileData* gLocation = nullptr;
ISuppressedUI* gSuppressed = nullptr;

// The entries of the seeds, and one no seed names.
constexpr uint32 kActions[] = {9225472, 9225473, 9225474, 1};
const char* const kMenus[] = {"Main:&Window:Tabrova Zodi", "Main:Other"};

bool AnythingSuppressed()
{
    for (uint32 action : kActions)
        if (gSuppressed->IsActionHidden(ActionID(action)) || gSuppressed->IsActionDisabled(ActionID(action)))
            return true;
    for (const char* menu : kMenus)
        if (gSuppressed->IsMenuHidden(PMString(menu)) || gSuppressed->IsMenuDisabled(PMString(menu))) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path folder =
        StartFuzzHost("suppressedui", HeadlessHostOptions{{}, HeadlessHost::DefaultPlugInLibraries(), {}});
    gFile = folder / "SuppressedUI.xml";
    ServiceRegistry& registry = ServiceRegistry::Get();
    for (int32 i = 0; i < registry.GetServiceProviderCount(kSuppressedUIService) && !gSuppressed; ++i) {
        InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(kSuppressedUIService, i));
        if (!InterfacePtr<IFileData>(provider, IID_IFILEDATA)) continue;
        static InterfacePtr<IFileData> location(provider, IID_IFILEDATA);
        static InterfacePtr<ISuppressedUI> suppressed(provider, IID_ISUPPRESSEDUI);
        gLocation = location.get();
        gSuppressed = suppressed.get();
    }
    if (!gLocation || !gSuppressed || !Utils<ITBUtils>()) std::abort();
    gLocation->Set(IDFile(gFile));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the form: odd, the rest is encrypted as the configuration files are.
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        Utils<ITBUtils>()->Encrypt(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                   nullptr);
        bytes = "TBENCBM" + bytes;
    }
    {
        std::ofstream out(gFile, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    gSuppressed->ReloadSuppressedUI();
    const bool refused = ErrorUtils::PMGetGlobalErrorCode() != kSuccess;
    if (refused && AnythingSuppressed()) __builtin_trap();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return 0;
}
