// Any bytes as a snippet file either import their page items into a document or are refused,
// never a crash, and a refused snippet leaves the document as it was. Every object of the
// document is read after an import and the document is dumped; undoing the import gives the
// document back as it was, and the imported items exported and imported into a fresh
// document import as well. The host runs for the whole session with the plug-ins the host
// program loads, so their data in a snippet is read too.

#include "FuzzHost.h"

#include "base/MemoryStream.h"
#include "base/PMRect.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/ISpreadList.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

UIDRef gDocument;

UIDRef FirstSpread(const UIDRef& document)
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    return UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(0));
}

ErrorCode Import(const std::vector<uint8>& bytes, const UIDRef& document, UIDList* imported)
{
    InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamRead(bytes));
    const ErrorCode result = Utils<ISnippetImport>()->ImportFromStream(stream.get(), FirstSpread(document),
                                                                      kSnippetImportPolicy, nullptr, nullptr, imported);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

std::string ReadAndDump(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    // Asking for no interface still reads the object in.
    for (UID uid : db->GetUIDs()) InterfacePtr<IPMUnknown> object(db->Instantiate(uid, kInvalidInterfaceID));
    return DocumentDumper::Dump(document);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("snippet", HeadlessHostOptions{{}, HeadlessHost::DefaultPlugInLibraries(), {}});
    gDocument = DocumentBuilder().Pages(1).TextFrame(0, PMRect(36, 36, 300, 200), "Placed text").Build();
    if (!gDocument.GetDataBase()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8> bytes(data, data + size);
    IDataBase* db = gDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(gDocument);
    const int32 stepsBefore = CmdUtils::GetUndoStepCount(db);
    UIDList imported(db);
    if (Import(bytes, gDocument, &imported) != kSuccess) {
        if (DocumentDumper::Dump(gDocument) != before) __builtin_trap();
        HeadlessUser::Get().ClearRecord();
        return 0;
    }
    ReadAndDump(gDocument);

    if (imported.Length() > 0) {
        InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
        if (Utils<ISnippetExport>()->ExportToStream(out.get(), imported) != kSuccess) __builtin_trap();
        const UIDRef fresh = DocumentBuilder().Pages(1).Build();
        UIDList again(fresh.GetDataBase());
        if (Import(out->GetBytes(), fresh, &again) != kSuccess || again.Length() != imported.Length())
            __builtin_trap();
        ReadAndDump(fresh);
        DocumentManager::Get().CloseDocument(fresh);
    }

    // Closing the fresh document brings this one to front, and the plug-ins then check its
    // tagged frames against the data: a frame whose stored error flag they correct is an
    // undoable step of its own after the import's.
    while (CmdUtils::GetUndoStepCount(db) > stepsBefore)
        if (CmdUtils::Undo(db) != kSuccess) __builtin_trap();
    if (DocumentDumper::Dump(gDocument) != before) __builtin_trap();
    CmdUtils::DiscardHistory(db);
    HeadlessUser::Get().ClearRecord();
    return 0;
}
