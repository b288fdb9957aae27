// The import commands: a resource read by an import provider, and for import and place
// the image put into a frame.

#include "LinkEdits.h"
#include "links/HTTPLinkSubsystem.h"
#include "links/IFormatType.h"
#include "links/IImportResourceCmdData.h"

#include "base/AFile.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IImageMetadata.h"
#include "layout/IImagePixelBounds.h"
#include "layout/IPlacePIData.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfacePtr.h"

#include <fstream>

namespace {

// A failure keeps the code a nested command left, else sets `code`.
void Fail(ErrorCode code = kFailure)
{
    if (ErrorUtils::PMGetGlobalErrorCode() == kSuccess) ErrorUtils::PMSetGlobalErrorCode(code);
}

// Lets a function that returns an item set the error and leave in one statement.
UIDRef Failed(ErrorCode code = kFailure)
{
    Fail(code);
    return UIDRef::gNull;
}

// The input shared by both commands below: where to import to, what to import, and how.
class ImportResourceCmdData : public CPMUnknown<IImportResourceCmdData> {
public:
    explicit ImportResourceCmdData(IPMUnknown* boss) : CPMUnknown<IImportResourceCmdData>(boss) {}

    // Leaves the content file untouched, so SetContentFile may be called before or after this.
    void Set(IDataBase* db, const URI& uri, K2::UIFlags uiFlags, bool16 option1, bool16 option2, bool16 option3,
             UID preferences) override
    {
        fDataBase = db;
        fURI = uri;
        fUIFlags = uiFlags;
        fOptions[0] = option1;
        fOptions[1] = option2;
        fOptions[2] = option3;
        fPreferences = preferences;
    }
    IDataBase* GetDataBase() const override { return fDataBase; }
    const URI& GetURI() const override { return fURI; }
    K2::UIFlags GetUIFlags() const override { return fUIFlags; }
    // Options are numbered from 1: n = 1 reads fOptions[0] and n = 3 reads fOptions[2], while 0 or
    // 4 gives kFalse.
    bool16 GetOption(int32 n) const override { return n >= 1 && n <= 3 ? fOptions[n - 1] : kFalse; }
    UID GetPreferences() const override { return fPreferences; }
    void SetContentFile(const IDFile& file) override { fContentFile = file; }
    const IDFile& GetContentFile() const override { return fContentFile; }

private:
    IDataBase* fDataBase = nullptr;
    URI fURI;
    K2::UIFlags fUIFlags = K2::kSuppressUI;
    bool16 fOptions[3] = {kFalse, kFalse, kFalse};
    UID fPreferences;
    IDFile fContentFile;
};

// Owns one reference to a stream and releases it at the end of the scope, on the early returns
// too. Copying is disabled because two holders would release the same reference twice.
class StreamHolder {
public:
    explicit StreamHolder(IPMStream* stream) : fStream(stream) {}
    ~StreamHolder()
    {
        if (fStream) fStream->Release();
    }
    StreamHolder(const StreamHolder&) = delete;
    StreamHolder& operator=(const StreamHolder&) = delete;
    IPMStream* get() const { return fStream; }

private:
    IPMStream* fStream;
};

// The rotation an image file's metadata asks for. The stand-in reads no metadata from image
// files: a file's rotation is written beside it, as the whole degrees in "<file>.rotation".
void RecordedRotation(const IDFile& file, const UIDRef& imported)
{
    InterfacePtr<IImageMetadata> metadata(imported, IID_IIMAGEMETADATA);
    if (!metadata) return;
    std::ifstream in(file.GetPath().string() + ".rotation");
    int32 degrees = 0;
    // With no such file, or one that does not begin with a number, the metadata stays as the
    // import left it. A file holding "90" sets 90.
    if (in >> degrees) metadata->SetXMPRotation(degrees);
}

// Imports what the command's data names; the item made, or UIDRef::gNull (the global error
// code set).
UIDRef Import(const IImportResourceCmdData* data)
{
    IDataBase* db = data ? data->GetDataBase() : nullptr;
    IDFile file = data ? data->GetContentFile() : IDFile();
    if (!db) return Failed();
    // A URI of a scheme the HTTP link subsystem serves is fetched now (unless the session's
    // asset cache holds it): the link keeps the URI.
    std::vector<uint8> fetched;
    // A content file, when set, is read in place of the URI. Otherwise ToFile fills `file` for a
    // URI that names a file, and only a URI it cannot convert is treated as remote.
    const bool remote = file.IsEmpty() && !data->GetURI().ToFile(file);
    if (remote) {
        // The scheme is checked first, so no fetch is tried for one that has no provider.
        if (!HTTPLinkSubsystem::QueryObjectFactory(data->GetURI()) || !HTTPLinkSubsystem::FetchAssetThroughCache(data->GetURI(), fetched))
            return Failed(kImportResourceMissingError);
    } else if (!AFile(file).Exists() || AFile(file).IsDirectory()) {
        return Failed(kImportResourceMissingError);
    }
    StreamHolder stream(remote ? static_cast<IPMStream*>(StreamUtil::CreateMemoryStreamRead(std::move(fetched)))
                               : StreamUtil::CreateFileStreamRead(file.GetPath()));
    // For a remote asset the extension comes from the URI's path alone: "/a/photo.png" is typed by
    // its .png ending, whatever query follows it.
    const IFormatType type = IFormatType::Of(remote ? IDFile(data->GetURI().GetComponent(URI::kPath)) : file);
    InterfacePtr<IImportProvider> provider = LinkEdits::FindProvider(stream.get(), &type);
    if (!provider) return Failed(kImportNoProviderError);
    const PMString format = provider->GetFormatName(stream.get());
    // Choosing the provider and naming the format both get the stream and may have read from it,
    // even to its end. The import must start at the first byte with a good state.
    stream.get()->SetStreamState(IPMStream::kStreamStateGood);
    stream.get()->Seek(0, IPMStream::kSeekFromStart);

    UIDRef imported;
    bool16 linkable = kFalse;
    // Success without an item made is a failure too.
    if (provider->ImportThis(db, stream.get(), data->GetUIFlags(), &imported, &linkable) != kSuccess ||
        !imported.GetDataBase())
        return Failed();
    RecordedRotation(file, imported);
    if (linkable) {
        // The link is made to the data's URI even when the bytes came from a content file. If
        // either the resource or the link cannot be made, the whole import fails.
        const UID resource = LinkEdits::ResourceFor(db, data->GetURI(), format);
        if (!resource.IsValid() || !LinkEdits::MakeLink(db, imported.GetUID(), resource).IsValid()) return Failed();
    }
    return imported;
}

// Imports without placing. The command's item list is its result: the imported item, or the items
// a snippet brought.
class ImportResourceCmd : public Command {
public:
    explicit ImportResourceCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Import"); }

    void Do() override
    {
        InterfacePtr<IImportResourceCmdData> data(this, IID_IIMPORTRESOURCECMDDATA);
        const UIDRef imported = Import(data);
        // Import has already set the global error code, so there is none to add here.
        if (!imported.GetDataBase()) return;
        // A snippet yields the items it brought: they, not the provider's record of them, are
        // what the import made.
        if (imported.GetDataBase()->GetClass(imported.GetUID()) == kSnippetImportResultBoss) {
            InterfacePtr<IUIDListData> made(imported, IID_IUIDLISTDATA);
            // The list belongs to the record, so it is copied out, and the interface let go,
            // before the record is deleted.
            const UIDList items = made && made->Get() ? *made->Get() : UIDList(imported.GetDataBase());
            made.reset();
            imported.GetDataBase()->DeleteUID(imported.GetUID());
            // A snippet that brought no items is reported as a failure, not as an empty success.
            if (items.IsEmpty()) return Fail();
            SetItemList(items);
            return;
        }
        SetItemList(UIDList(imported));
    }
};

// Imports an image and puts it into a frame: the parent itself when that is a graphic frame,
// otherwise a new frame made under the parent.
class ImportAndPlaceCmd : public Command {
public:
    explicit ImportAndPlaceCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Place"); }

    void Do() override
    {
        InterfacePtr<IImportResourceCmdData> data(this, IID_IIMPORTRESOURCECMDDATA);
        InterfacePtr<IPlacePIData> place(this, IID_IPLACEPIDATA);
        const UIDRef parent = place ? place->GetParent() : UIDRef::gNull;
        InterfacePtr<IHierarchy> parentHierarchy(parent, IID_IHIERARCHY);
        // The parent must have a hierarchy and lie in the database the import writes to, as image
        // and frame have to share one. This is checked before the import, so that a bad parent
        // brings in no item.
        if (!parentHierarchy || !data || data->GetDataBase() != parent.GetDataBase()) return Fail();
        const UIDRef image = Import(data);
        if (!image.GetDataBase()) return;
        InterfacePtr<IImagePixelBounds> pixels(image, IID_IIMAGEPIXELBOUNDS);
        // Only an item with pixel bounds can be placed here, since a new frame takes its size from
        // them.
        if (!pixels) return Fail();

        const K2Vector<PMPoint>* points = place->GetPoints();
        InterfacePtr<IGraphicFrameData> frameData(parent, IID_IGRAPHICFRAMEDATA);
        UIDRef frame = parent;
        if (!frameData) {
            // A new frame of the image's size, its top-left corner at the first point.
            const PMPoint at = points && !points->empty() ? points->front() : PMPoint();
            const PMRect box = pixels->GetPointBounds();
            // With the first point at (10, 20) and an image 100 wide and 50 high, the frame runs
            // from (10, 20) to (110, 70).
            frame =
                FrameUtils::CreateSpline(parent, PMRect(at.X(), at.Y(), at.X() + box.Width(), at.Y() + box.Height()));
            if (!frame.GetDataBase()) return Fail();
            // The first point has been used up in positioning the new frame, so it must not shift
            // the image inside it as well. An existing frame gets the points as they were given.
            points = nullptr;
        } else if (frameData->IsTextFrame()) {
            return Fail();
        }
        InterfacePtr<ICommand> placing(FrameUtils::CreatePlaceItemInFrameCmd(image, frame, points));
        // Fail keeps the code a failed placing command left, and sets the general one only if
        // there is none.
        if (!placing || CmdUtils::ProcessCommand(placing) != kSuccess) return Fail();
        // The result is the image, not the frame, even when the frame is new.
        SetItemList(UIDList(image));
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ImportResourceCmdData, kImportResourceCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(ImportResourceCmd, kImportResourceCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ImportAndPlaceCmd, kImportAndPlaceCmdImpl)
