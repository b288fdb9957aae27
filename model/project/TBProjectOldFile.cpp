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
#include "user/RangeProgressBar.h"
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
    const PMString folder = GetDataFolderLocation();
    return folder.IsEmpty() ? IDFile() : IDFile(FileUtils::PMStringToSysFile(folder).GetPath() / "Info.pif");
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

    // The project block of the older generation, read into the project; everything it held
    // before comes back unless the whole file is read. Its stored name is not taken over: the
    // project is the folder it was found in, whatever the file calls it.
    const PMString name = fName;
    const uint32 revision = fRevisionNumber, synchronised = fSynchroniseCount;
    const GlobalTime time = fLastSynchroniseTime;
    const int32 loadState = fLoadState;
    struct BlockRestorer {
        TBProject& fProject;
        const PMString& fName;
        uint32 fRevision, fSynchronised;
        GlobalTime fTime;
        int32 fLoadState;
        bool fKeep = false;
        ~BlockRestorer()
        {
            fProject.fName = fName;
            if (fKeep) return;
            fProject.fRevisionNumber = fRevision;
            fProject.fSynchroniseCount = fSynchronised;
            fProject.fLastSynchroniseTime = fTime;
            fProject.fLoadState = fLoadState;
        }
    } restore{*this, name, revision, synchronised, time, loadState};
    ReadWritePre21(stream, kTBProjectImpl);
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
    RangeProgressBar bar(PMString("0x53500kTBReadingProductsTextKey"), 0, count, kFalse, kTrue);
    for (int32 i = 0; i < count; ++i) {
        // A cancelled read converts nothing: the old file stays for the next load.
        if (bar.WasCancelled()) return kCancel;
        bar.SetPosition(i);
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
    if (bar.WasCancelled()) return kCancel;
    if (fRevisionNumber > 0) {
        InterfacePtr<ITBPaginationOptions> options(this, IID_ITBPAGINATIONOPTIONS);
        if (!options) return kTBErrorLoadingProjectErr;
        options->ReadWrite(stream, kTBPaginationOptionsImpl);
        if (!OldFileStreamIsGood(stream)) return kTBErrorLoadingProjectErr;
    }

    records->EmptyList();
    records->Reserve(count);
    records->Append(read);
    if (missingIndex) IndexRecords(records);
    if (fSynchroniseCount == 0) fSynchroniseCount = 1;
    restore.fKeep = true;
    return kSuccess;
}

void TBProject::ReadWritePre21(IPMStream* stream, ImplementationID)
{
    PMString ignored;
    ignored.ReadWrite(stream);
    int16 version = 2;
    stream->XferInt16(version);
    stream->XferUInt32(fRevisionNumber);
    stream->XferUInt32(fSynchroniseCount);
    ignored.ReadWrite(stream);
    ignored.ReadWrite(stream);
    fName.ReadWrite(stream);
    ignored.ReadWrite(stream);
    uint64 raw = fLastSynchroniseTime.GetTime();
    stream->XferBytes(&raw, static_cast<int32>(sizeof raw));
    if (!stream->IsReading()) {
        ignored.ReadWrite(stream);
        return;
    }
    fLastSynchroniseTime.SetTime(raw);
    SetLoadState(0);
    if (version > 1) ignored.ReadWrite(stream);
}

void TBProject::_ConvertPIF()
{
    const int32 read = _ReadFromOldPIF();
    if (read == kTBFileNotFoundErr) return;
    const IDFile file = GetPIFFile();
    const PMString path = FileUtils::SysFileToPMString(file);
    // A file that cannot be read whole is neither converted nor deleted.
    if (read == kCancel) throw TBError(kCancel, PMString(), kTrue);
    if (read != kSuccess) throw TBError(read, fName, path);
    _SaveThese(eAllParts, kFalse);
    std::error_code error;
    if (!fs::remove(file.GetPath(), error) || error) throw TBError(kTBErrorDeletingStorageErr, fName, path);
}
