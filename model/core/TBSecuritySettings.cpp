#include "TBSecuritySettings.h"

#include "ITBDebugUtils.h"
#include "ITBProjectManager.h"
#include "ITBUtils.h"
#include "TBID.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace {

constexpr int32 kNoKey = 2;

InterfacePtr<ITBProjectManager> QueryProjectManager()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return InterfacePtr<ITBProjectManager>();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return InterfacePtr<ITBProjectManager>();
    return InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER);
}

// The whole content of the stream, or false when it is empty or cannot be read.
bool ReadAll(IPMStream* stream, std::string& bytes)
{
    const int64 length = stream->Seek(0, IPMStream::kSeekFromEnd);
    if (length <= 0 || stream->GetStreamState() == IPMStream::kStreamStateFailure) return false;
    if (static_cast<uint64>(length) > bytes.max_size()) return false;
    stream->Seek(0, IPMStream::kSeekFromStart);
    bytes.assign(static_cast<size_t>(length), '\0');
    // The stream moves at most an int32 of bytes per call.
    int64 done = 0;
    while (done < length) {
        const int32 chunk = static_cast<int32>(std::min<int64>(length - done, std::numeric_limits<int32>::max()));
        const int32 read = stream->XferBytes(bytes.data() + done, chunk);
        if (read != chunk) return false;
        done += read;
    }
    return stream->GetStreamState() != IPMStream::kStreamStateFailure;
}

void LogNoKey(const PMString& dataSourceName)
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogWarning,
                  "The SuppressedUI.xml of data source \"%s\" is empty or cannot be read: the data source has no "
                  "key, and files obfuscated with its former key will not open.\r\n",
                  dataSourceName.GetUTF8String().c_str());
}

}  // namespace

TBSecuritySettings::TBSecuritySettings(IPMUnknown* boss) : CPMUnknown<ITBSecuritySettings>(boss) {}

void TBSecuritySettings::SetSecurityValue(int32 value)
{
    fSecurityValue = value;
}

int32 TBSecuritySettings::GetSecurityValue()
{
    return fSecurityValue;
}

void TBSecuritySettings::GetEncryptionKey(const PMString& dataSourceName, PMString& key)
{
    key.clear();
    InterfacePtr<ITBProjectManager> projects = QueryProjectManager();
    if (!projects) return;
    IDFile file;
    projects->GetPathToFile(dataSourceName, ITBProjectManager::eSuppressedUIFile, nullptr, &file);
    std::error_code error;
    if (file.IsEmpty() || !std::filesystem::is_regular_file(file.GetPath(), error)) return;
    if (GetEncryptionKey(file, key) != kSuccess) LogNoKey(dataSourceName);
}

int32 TBSecuritySettings::GetEncryptionKey(const IDFile& file, PMString& key)
{
    if (file.IsEmpty()) return kNoKey;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream) return kNoKey;
    std::string bytes;
    const bool read = ReadAll(stream.get(), bytes);
    stream->Close();
    if (!read) return kNoKey;
    Utils<ITBUtils> utils;
    if (!utils) return kNoKey;
    key = PMString(utils->SHA1Encode(bytes, kTrue));
    key.SetTranslatable(kFalse);
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBSecuritySettings, kTBSecuritySettingImpl)
