#include "TBGeneratedImages.h"

#include "ITBCommands.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBGraphicUtils.h"

#include "base/FileUtils.h"
#include "base/IPMStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IHierarchy.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace TBGeneratedImages {

namespace {

// The folder of this run's generated files, readable by the user alone, made in the roaming
// folder at the first need and again when that folder moves or the folder is gone; removed
// when the plug-in is unloaded. Making a folder for every call would cost more than drawing
// the barcode.
class PrivateFolder {
public:
    ~PrivateFolder() { Remove(); }
    std::filesystem::path GetWithThrow(const std::filesystem::path& roaming)
    {
        std::error_code failed;
        if (!fFolder.empty() && fFolder.parent_path() == roaming && std::filesystem::is_directory(fFolder, failed))
            return fFolder;
        Remove();
        std::filesystem::create_directories(roaming, failed);
        std::string folder = (roaming / "Tabrova Images XXXXXX").string();
        if (!mkdtemp(folder.data())) throw TBError(kTBBarcodeEPSFileError, FileUtils::SysFileToPMString(IDFile(roaming)));
        fFolder = folder;
        return fFolder;
    }

private:
    void Remove()
    {
        std::error_code ignored;
        if (!fFolder.empty()) std::filesystem::remove_all(fFolder, ignored);
        fFolder.clear();
    }
    std::filesystem::path fFolder;
};

}  // namespace

TemporaryFile::TemporaryFile(const std::string& key, const char* extension)
{
    static PrivateFolder folder;
    IDFile roaming;
    Utils<ITBUtils> utils;
    if (!utils || !FileUtils::GetAppRoamingDataFolder(roaming, PMString())) throw TBError(__FILE__, __LINE__);
    fFile = IDFile(folder.GetWithThrow(roaming.GetPath()) / (utils->SHA256Encode(key) + extension));
}

TemporaryFile::~TemporaryFile()
{
    std::error_code ignored;
    std::filesystem::remove(fFile.GetPath(), ignored);
}

void WriteFileWithThrow(const IDFile& file, const char* bytes, size_t size)
{
    const PMString path = FileUtils::SysFileToPMString(file);
    if (size > static_cast<size_t>(std::numeric_limits<int32>::max())) throw TBError(kTBBarcodeEPSFileError, path);
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamWrite(file.GetPath()));
    if (!stream) throw TBError(kTBBarcodeEPSFileError, path);
    const int32 written = stream->XferBytes(const_cast<char*>(bytes), static_cast<int32>(size));
    stream->Close();
    // A full disk shows only in the stream's state after the close, or in a file shorter
    // than the bytes: a cut image would be placed and embedded as if it were whole.
    std::error_code failed;
    const std::uintmax_t onDisk = std::filesystem::file_size(file.GetPath(), failed);
    if (written != static_cast<int32>(size) || stream->GetStreamState() == IPMStream::kStreamStateFailure || failed ||
        onDisk != size)
        throw TBError(kTBBarcodeEPSFileError, path);
}

UIDRef PlaceWithThrow(const UIDRef& frame, bool replace, const IDFile& file, ErrorCode placeFailedCode)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy) throw TBError(__FILE__, __LINE__);
    const UIDRef old =
        hierarchy->GetChildCount() > 0 ? UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)) : UIDRef::gNull;
    if (replace) {
        if (!old.GetDataBase() || !TBGraphicUtils::RelinkGraphic(old, file)) throw TBError(placeFailedCode);
    } else {
        if (old.GetDataBase()) {
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(UIDList(old)) : nullptr);
            if (!remove) throw TBError(__FILE__, __LINE__);
            const ErrorCode removed = commands->ProcessCommand(remove);
            if (removed != kSuccess) throw TBError(removed);
        }
        // Fitted without centring: a barcode keeps to the frame's top left.
        if (!TBGraphicUtils::ImportGraphic(frame, file, 0, nullptr) ||
            !TBGraphicUtils::FitContentProportionally(frame, 0))
            throw TBError(placeFailedCode);
    }
    UIDRef graphic;
    if (!TBGraphicUtils::GetContentUIDRef(frame, graphic)) throw TBError(__FILE__, __LINE__);
    return graphic;
}

namespace {

// A label's key is a name, never a text to translate.
PMString LabelKey(const char* key)
{
    PMString name(key, PMString::kDontTranslateDuringCall);
    name.SetTranslatable(kFalse);
    return name;
}

}  // namespace

PMString GetScriptLabel(const UIDRef& item, const char* key)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    return label ? label->GetTag(LabelKey(key)) : PMString();
}

void SetScriptLabelWithThrow(const UIDRef& item, const char* key, const PMString& value)
{
    Utils<ITBUtils> utils;
    InterfacePtr<IScript> script(item, IID_ISCRIPT);
    if (!utils || !script ||
        utils->SetScriptLabel(script, LabelKey(key), value) != kSuccess)
        throw TBError(__FILE__, __LINE__);
}

void EmbedWithThrow(const UIDRef& graphic, ErrorCode refusedCode)
{
    InterfacePtr<ILink> link(TBGraphicUtils::QueryLink(graphic));
    Utils<ILinkFacade> links;
    if (!link || !links) throw TBError(__FILE__, __LINE__);
    if (!links->CanEmbedLink(link)) throw TBError(refusedCode);
    const ErrorCode embedded = links->EmbedLink(link);
    if (embedded == kSuccess) return;
    const PMString why = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    throw why.IsEmpty() ? TBError(embedded) : TBError(embedded, why, kTrue);
}

}  // namespace TBGeneratedImages
