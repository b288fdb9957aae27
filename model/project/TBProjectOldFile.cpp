// Projects of the older generation: everything in one binary "Info.pif" in the data
// folder. A load converts such a project into the current configuration files and the
// snapshot first, and deletes the old file only once all of it was written.

#include "TBProject.h"

#include "ITBDataProvider.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationOptions.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32 kByteOrderMarker = 1;

bool OldFileStreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

}  // namespace

IDFile TBProject::GetPIFFile() const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile folder;
    if (manager) manager->GetPathToFolder(fName, ITBProjectManager::eDataFolder, nullptr, &folder);
    return folder.IsEmpty() ? IDFile() : IDFile(folder.GetPath() / "Info.pif");
}

int32 TBProject::_ReadFromOldPIF()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return kTBErrorLoadingProjectErr;
    const IDFile file = GetPIFFile();
    std::error_code error;
    if (file.IsEmpty() || !fs::is_regular_file(file.GetPath(), error)) return kTBFileNotFoundErr;
    std::vector<char> bytes;
    try {
        std::ifstream in(file.GetPath(), std::ios::binary);
        if (!in) return kTBErrorLoadingProjectErr;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return kTBErrorLoadingProjectErr;
    } catch (const std::bad_alloc&) {
        return kTBNotEnoughMemoryErr;
    }
    InterfacePtr<IPMStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
    if (!stream) return kTBNotEnoughMemoryErr;

    char signature[4] = {};
    if (stream->XferBytes(signature, 4) != 4 || std::string(signature, 4) != "PIF3") return kTBErrorLoadingProjectErr;
    int32 marker = 0;
    stream->XferInt32(marker);
    if (marker != kByteOrderMarker) stream->SetSwapping(kTrue);

    // The project block of the older generation. Its stored name is not taken over: the
    // project is the folder it was found in, whatever the file calls it.
    PMString ignored, storedName;
    ignored.ReadWrite(stream);
    int16 version = 0;
    stream->XferInt16(version);
    uint32 revision = 0, synchronised = 0;
    stream->XferUInt32(revision);
    stream->XferUInt32(synchronised);
    ignored.ReadWrite(stream);
    ignored.ReadWrite(stream);
    storedName.ReadWrite(stream);
    ignored.ReadWrite(stream);
    uint64 time = 0;
    stream->XferBytes(&time, static_cast<int32>(sizeof time));
    if (version > 1) ignored.ReadWrite(stream);
    if (!OldFileStreamIsGood(stream)) return kTBErrorLoadingProjectErr;

    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!provider || !provider->ReadWriteConfiguration(stream) || !definitions) return kTBErrorLoadingProjectErr;
    definitions->ReadWrite(stream);
    int32 count = 0;
    stream->XferInt32(count);
    if (!OldFileStreamIsGood(stream) || count < 0) return kTBErrorLoadingProjectErr;

    // The records are read aside: a damaged file leaves the project's list as it was.
    TBRefCountedList<ITBRecord> read;
    bool missingIndex = false;
    for (int32 i = 0; i < count; ++i) {
        TBRefCountedPtr<ITBRecord> record(new (std::nothrow) TBRecord, kTrue);
        if (!record) return kTBNotEnoughMemoryErr;
        record->ReadWrite(stream);
        if (!OldFileStreamIsGood(stream)) return kTBErrorLoadingProjectErr;
        if (record->GetNumberOfFields() != definitions->Length()) return kTBErrorLoadingProjectErr;
        record->ResetAllFieldsPlacedStatus();
        record->ResetAllFieldsContentDiffersStatus();
        if (record->GetIndex() == -1) missingIndex = true;
        read.Append(record.get());
    }
    // Files of a later revision carry the pagination options after the records. They are
    // read last and change nothing when the stream ends inside them, so a damaged file
    // leaves the project as it was.
    if (revision > 0) {
        InterfacePtr<ITBPaginationOptions> options(this, IID_ITBPAGINATIONOPTIONS);
        if (!options) return kTBErrorLoadingProjectErr;
        options->ReadWrite(stream, kTBPaginationOptionsImpl);
        if (!OldFileStreamIsGood(stream)) return kTBErrorLoadingProjectErr;
    }

    records->EmptyList();
    records->Reserve(count);
    records->Append(read);
    if (missingIndex) IndexRecords(records);
    fRevisionNumber = revision;
    fSynchroniseCount = synchronised == 0 ? 1 : synchronised;
    fLastSynchroniseTime.SetTime(time);
    SetLoadState(0);
    return kSuccess;
}

void TBProject::_ConvertPIF()
{
    const int32 read = _ReadFromOldPIF();
    if (read == kTBFileNotFoundErr) return;
    const IDFile file = GetPIFFile();
    const PMString path = FileUtils::SysFileToPMString(file);
    // A file that cannot be read whole is neither converted nor deleted.
    if (read != kSuccess) throw TBError(read, fName, path);
    _SaveThese(eAllParts, kFalse);
    std::error_code error;
    if (!fs::remove(file.GetPath(), error) || error) throw TBError(kTBErrorDeletingStorageErr, fName, path);
}
