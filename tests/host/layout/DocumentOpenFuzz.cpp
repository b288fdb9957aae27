// Any bytes as a document file either open or are refused, never a crash, whatever the
// objects in it hold: every object of an opened document is instantiated (each reads its
// stored bytes) and the document is dumped. What opens is saved under another name and
// opened again, and must dump the same: a document opened and saved keeps what it showed.
// The host runs for the whole session with the plug-ins the host program loads, so their
// data in a document is read too.

#include "FuzzHost.h"

#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentDumper.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path gFolder;

// The dump of the document, after every object in it has been read; empty when the file
// is no document.
std::string OpenAndDump(const IDFile& file, UIDRef& document)
{
    document = UIDRef();
    if (DocumentManager::Get().OpenDocument(file, &document) != kSuccess) return std::string();
    IDataBase* db = document.GetDataBase();
    // Asking for no interface still reads the object in.
    for (UID uid : db->GetUIDs()) InterfacePtr<IPMUnknown> object(db->Instantiate(uid, kInvalidInterfaceID));
    return DocumentDumper::Dump(document);
}

void Close(const UIDRef& document)
{
    if (document.GetDataBase()) DocumentManager::Get().CloseDocument(document);
    HeadlessUser::Get().ClearRecord();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = StartFuzzHost("document", HeadlessHostOptions{{}, HeadlessHost::DefaultPlugInLibraries(), {}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IDFile stored(gFolder / "stored.tzd");
    const IDFile saved(gFolder / "saved.tzd");
    {
        std::ofstream out(stored.GetPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    UIDRef document;
    const std::string opened = OpenAndDump(stored, document);
    if (!document.GetDataBase()) return 0;
    const bool savedAs = DocumentManager::Get().SaveDocumentAs(document, saved) == kSuccess;
    Close(document);
    if (!savedAs) __builtin_trap();

    const std::string reopened = OpenAndDump(saved, document);
    Close(document);
    if (!document.GetDataBase() || reopened != opened) __builtin_trap();
    return 0;
}
