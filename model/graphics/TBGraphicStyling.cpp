// Frames dressed after their image is in: the document's object styles, a proportional fit,
// and images of the plug-in's link schemes placed from what the host fetched for them.

#include "TBGraphicUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/URI.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IObjectStyle.h"
#include "links/IHTTPLinkAssetCache.h"
#include "links/LinkUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include "ITBCommands.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// Builds a message of the form "subject": reason. Callers that want no explanation pass null, so
// the methods below call this without testing the pointer themselves.
void Explain(PMString* message, const PMString& subject, const char* reason)
{
    if (!message) return;
    *message = PMString("\"", PMString::kDontTranslateDuringCall);
    message->Append(subject);
    message->Append("\": ");
    message->Append(reason);
}

// Takes over the caller's reference to the command and releases it on every path, so the result of
// a Create or Query call can be passed in directly. A null command counts as a failure. The host's
// global error is cleared after a failed command, since it would otherwise stop later ones.
bool ProcessQuietly(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    if (!held) return false;
    if (CmdUtils::ProcessCommand(held) == kSuccess) return true;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return false;
}

}  // namespace

bool16 TBGraphicUtils::ApplyObjectStyle(const UIDRef& frame, const PMString& name, int16, PMString* message)
{
    InterfacePtr<IObjectStyleList> styles(ObjectStyleUtils::QueryObjectStyleList(frame.GetDataBase()));
    // A document whose style list cannot be had is treated like one without the style, so both
    // give the same message.
    const UID style = styles ? styles->FindStyle(name) : kInvalidUID;
    if (!style.IsValid()) {
        Explain(message, name, "the document has no object style of that name.");
        return kFalse;
    }
    if (!ProcessQuietly(ObjectStyleUtils::CreateApplyObjectStyleCmd(UIDList(frame), style))) {
        Explain(message, name, "the frame cannot take that object style.");
        return kFalse;
    }
    return kTrue;
}

bool16 TBGraphicUtils::FitContentProportionally(const UIDRef& frame, int16)
{
    UIDRef content;
    // A frame without content has nothing to fit and counts as success; kFalse is left for a fit
    // that could not be carried out.
    if (!GetContentUIDRef(frame, content)) return kTrue;
    Utils<ITBCommands> commands;
    return commands && ProcessQuietly(commands->QueryFitContentProportionallyCmd(frame)) ? kTrue : kFalse;
}

bool16 TBGraphicUtils::ClearCrops(const UIDRef&)
{
    return kTrue;
}

// Places an image from the host's download cache: the cached bytes are read, written to a
// temporary file and placed with the address as link. It does not wait for a download. While the
// entry is not available it answers kFalse with a message, and the same call can succeed later.
bool16 TBGraphicUtils::ImportURIImage(const UIDRef& frame, const PMString& url, PMString* message)
{
    Utils<IHTTPLinkAssetCache> cache;
    const URI uri(url.GetUTF8String());
    if (!cache || !frame.GetDataBase()) {
        Explain(message, url, "the host cannot fetch images of that address.");
        return kFalse;
    }
    // Asking for a download the host has already finished answers its entry at once.
    const IHTTPLinkAssetCache::EntryPtr entry = cache->GetCachedAssetEntry(uri, kTrue, kFalse, {}, {});
    if (!entry || !entry->IsAssetAvailable()) {
        Explain(message, url, "the image is being fetched; it is placed by the next update.");
        return kFalse;
    }
    std::vector<char> bytes;
    // The stream is a raw pointer with a reference of its own, hence the Release after reading. If
    // there is no stream, `bytes` stays empty and the check below reports it.
    if (IPMStream* stream = entry->QueryReadStream()) {
        char buffer[8192];
        // Reads blocks of at most 8192 bytes until a read gives nothing more; only the bytes
        // really read are added, so a short last block brings no leftovers from the one before.
        for (int32 read; (read = stream->XferBytes(buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + read);
        stream->Release();
    }
    IDFile folder;
    if (bytes.empty() || !FileUtils::GetTemporaryFolder(folder)) {
        Explain(message, url, "the fetched image cannot be read.");
        return kFalse;
    }
    // The link keeps the address; the bytes only need a file while they are imported.
    const std::filesystem::path file =
        std::filesystem::path(folder.GetPath()) / ("tz-uri-image-" + std::to_string(std::hash<std::string>{}(url.GetUTF8String())));
    {
        // The inner block closes the stream, and so flushes it, before PlaceURI opens the file.
        // Truncating matters because the name depends only on the address: a longer file left from
        // an earlier run would otherwise keep its tail.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const UIDRef image = LinkUtils::PlaceURI(frame, uri, IDFile(file.string()));
    std::error_code ignored;
    // The file is removed whether or not placing worked. The overload with an error code does not
    // throw when the removal fails, so that cannot spoil an image already placed.
    std::filesystem::remove(file, ignored);
    // A result without a database means that nothing was placed.
    if (!image.GetDataBase()) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        Explain(message, url, "the fetched file is no image the host can place.");
        return kFalse;
    }
    return kTrue;
}
