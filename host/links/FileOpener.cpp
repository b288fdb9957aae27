/*
 * Opens a file as a document first and, when the file turns out not to be a database, hands it to
 * an import provider instead. The provider is chosen from the stream's content and the type built
 * from the file's extension. The import runs with a null database, and only its error code goes
 * back to the caller.
 */
#include "links/FileOpener.h"

#include "LinkEdits.h"
#include "links/IFormatType.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/ErrorUtils.h"
#include "database/DataBaseIDs.h"
#include "layout/DocumentManager.h"

IFormatType IFormatType::Of(const IDFile& file)
{
    PMString extension;
    FileUtils::GetExtension(file, extension);
    return IFormatType(0, extension);
}

namespace FileOpener {

ErrorCode Open(const IDFile& file, UIDRef* document)
{
    if (document) *document = UIDRef::gNull;
    const ErrorCode opened = DocumentManager::Get().OpenDocument(file, document);
    // Only this one code leads on to the import; success and other errors are final.
    if (opened != kNotADataBaseFileError) return opened;

    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    const IFormatType type = IFormatType::Of(file);
    InterfacePtr<IImportProvider> provider = LinkEdits::FindProvider(stream.get(), &type);
    if (!provider) return kImportNoProviderError;
    stream->SetStreamState(IPMStream::kStreamStateGood);
    stream->Seek(0, IPMStream::kSeekFromStart);

    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    UIDRef imported;
    bool16 linkable = kFalse;
    ErrorCode result = provider->ImportThis(nullptr, stream.get(), K2::kFullUI, &imported, &linkable);
    // A provider may report success yet leave a global error, so both must be clear.
    if (result == kSuccess) result = ErrorUtils::PMGetGlobalErrorCode();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace FileOpener
