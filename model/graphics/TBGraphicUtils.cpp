// Image measures, a frame's content, and placing files, URIs and snippets into frames.

#include "TBGraphicUtils.h"

#include "ITBCommands.h"
#include "ITBMetrics.h"
#include "ITBProductStyle.h"
#include "TBAbortableCmdSequenceContext.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMMatrix.h"
#include "base/PMPoint.h"
#include "base/URI.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameType.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IImageMetadata.h"
#include "layout/ISetMatrixCmdData.h"
#include "layout/LayoutIDs.h"
#include "layout/ITransform.h"
#include "layout/PageItemCommandUtils.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/ILinkManager.h"
#include "links/ILinkResource.h"
#include "links/LinkUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

uint32 BigEndian16(const uint8* p)
{
    return (uint32(p[0]) << 8) | p[1];
}

uint32 BigEndian32(const uint8* p)
{
    return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
}

uint32 LittleEndian16(const uint8* p)
{
    return (uint32(p[1]) << 8) | p[0];
}

bool ReadBytes(std::ifstream& in, uint8* into, size_t count)
{
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<size_t>(in.gcount()) == count;
}

// PNG: the signature, then the IHDR chunk, whose data begins with width and height.
bool ReadPNGSize(std::ifstream& in, int32& width, int32& height)
{
    static constexpr std::array<uint8, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::array<uint8, 24> header{};
    in.seekg(0);
    if (!ReadBytes(in, header.data(), header.size())) return false;
    if (std::memcmp(header.data(), kSignature.data(), kSignature.size()) != 0) return false;
    if (std::memcmp(header.data() + 12, "IHDR", 4) != 0) return false;
    width = static_cast<int32>(BigEndian32(header.data() + 16));
    height = static_cast<int32>(BigEndian32(header.data() + 20));
    return true;
}

// GIF: the logical screen size follows the six-byte signature, little-endian.
bool ReadGIFSize(std::ifstream& in, int32& width, int32& height)
{
    std::array<uint8, 10> header{};
    in.seekg(0);
    if (!ReadBytes(in, header.data(), header.size())) return false;
    if (std::memcmp(header.data(), "GIF87a", 6) != 0 && std::memcmp(header.data(), "GIF89a", 6) != 0) return false;
    width = static_cast<int32>(LittleEndian16(header.data() + 6));
    height = static_cast<int32>(LittleEndian16(header.data() + 8));
    return true;
}

// A start-of-frame marker: C0-CF except C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic coding conditioning).
bool IsStartOfFrame(uint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: step from segment to segment up to the first start-of-frame segment, which
// holds the height and then the width.
bool ReadJPEGSize(std::ifstream& in, int32& width, int32& height)
{
    std::array<uint8, 2> soi{};
    in.seekg(0);
    if (!ReadBytes(in, soi.data(), soi.size()) || soi[0] != 0xFF || soi[1] != 0xD8) return false;
    for (;;) {
        uint8 byte = 0;
        if (!ReadBytes(in, &byte, 1)) return false;
        if (byte != 0xFF) return false;
        uint8 marker = 0xFF;
        while (marker == 0xFF) {  // fill bytes may precede a marker
            if (!ReadBytes(in, &marker, 1)) return false;
        }
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return false;  // end of image, or scan data before any frame
        std::array<uint8, 2> lengthBytes{};
        if (!ReadBytes(in, lengthBytes.data(), lengthBytes.size())) return false;
        const uint32 length = BigEndian16(lengthBytes.data());
        if (length < 2) return false;
        if (IsStartOfFrame(marker)) {
            std::array<uint8, 5> frame{};  // precision, height, width
            if (length < 2 + frame.size() || !ReadBytes(in, frame.data(), frame.size())) return false;
            height = static_cast<int32>(BigEndian16(frame.data() + 1));
            width = static_cast<int32>(BigEndian16(frame.data() + 3));
            return true;
        }
        in.seekg(static_cast<std::streamoff>(length - 2), std::ios::cur);
        if (!in) return false;
    }
}

}  // namespace

bool16 TBGraphicUtils::GetImageSize(const IDFile& file, int32& width, int32& height)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return kFalse;
    int32 w = 0;
    int32 h = 0;
    const bool read =
        ReadPNGSize(in, w, h) || (in.clear(), ReadGIFSize(in, w, h)) || (in.clear(), ReadJPEGSize(in, w, h));
    if (!read) return kFalse;
    width = w;
    height = h;
    return kTrue;
}

bool16 TBGraphicUtils::GetAspectRatio(IDFile& file, PMReal& ratio)
{
    int32 width = 0;
    int32 height = 0;
    if (!GetImageSize(file, width, height) || width <= 0 || height <= 0) return kFalse;
    ratio = PMReal(double(width) / double(height));
    return kTrue;
}

bool16 TBGraphicUtils::GetContentUIDRef(const UIDRef& frame, UIDRef& content)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() < 1) return kFalse;
    // A text frame's column items are its text, not its content.
    const UIDRef found = FrameUtils::GetGraphicContent(frame);
    if (!found.GetDataBase() || found.GetUID() == kInvalidUID) return kFalse;
    content = found;
    return kTrue;
}

namespace {

// Processes through the plug-in's command service; a failure is answered and the host's
// error state left clean, so that an enclosing sequence goes on.
ErrorCode ProcessGraphicCommand(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    Utils<ITBCommands> commands;
    const ErrorCode result = commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode ProcessDirectly(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

K2Vector<PMPoint> OriginPoints()
{
    K2Vector<PMPoint> points;
    points.push_back(PMPoint(0, 0));
    points.push_back(PMPoint(0, 0));
    return points;
}

class ImportImageTimer {
public:
    ImportImageTimer()
    {
        if (fMetrics) fMetrics->StartTimer(ITBMetrics::eImportImage);
    }
    ~ImportImageTimer()
    {
        if (fMetrics) fMetrics->StopTimer(ITBMetrics::eImportImage);
    }
    ImportImageTimer(const ImportImageTimer&) = delete;
    ImportImageTimer& operator=(const ImportImageTimer&) = delete;

private:
    Utils<ITBMetrics> fMetrics;
};

// Whether the import made page items of a snippet: they come onto a spread, an imported
// image has no parent yet.
bool IsSnippetItem(const UIDRef& imported)
{
    InterfacePtr<IHierarchy> hierarchy(imported, IID_IHIERARCHY);
    return hierarchy && hierarchy->GetParentUID().IsValid();
}

// The item to place for the items a snippet import made: its one item, or a group of them,
// populated through the product template when a wrapper is given. UIDRef::gNull on failure.
UIDRef SnippetItemToPlace(const UIDList& imported, ITBProductGroupWrapper* wrapper)
{
    const UIDList* items = &imported;
    if (items->IsEmpty()) return UIDRef::gNull;
    UIDRef item = items->GetRef(0);
    if (items->Length() > 1) {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> group(commands ? commands->QueryGroupCmd(*items) : nullptr);
        if (!group || CmdUtils::ProcessCommand(group) != kSuccess) return UIDRef::gNull;
        item = group->GetItemListReference().GetRef(0);
    }
    if (!wrapper) return item;
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!style) return UIDRef::gNull;
    style->Initialise(UIDList(item), wrapper, 4, 15, 0, 0);
    PMString message;
    style->PopulateAndApplyPaginationRules(message);
    const UIDList populated = style->GetUIDList();
    if (populated.IsEmpty() || !populated.GetRef(0).GetDataBase()) return UIDRef::gNull;
    return populated.GetRef(0);
}

bool IsFileGone(const IDFile& file)
{
    return file.IsEmpty() || !AFile(file).Exists();
}

}  // namespace

bool16 TBGraphicUtils::DeleteGraphic(const UIDRef& frame)
{
    UIDRef content;
    if (!GetContentUIDRef(frame, content)) return kTrue;
    Utils<ITBCommands> commands;
    if (ProcessGraphicCommand(commands ? commands->QueryDeleteCmd(UIDList(content))
                                       : PageItemCommandUtils::CreateDeleteCmd(UIDList(content))) != kSuccess)
        return kFalse;
    return GetContentUIDRef(frame, content) ? kFalse : kTrue;
}

ErrorCode TBGraphicUtils::ConvertFrameToGraphicContentType(const UIDRef& frame)
{
    InterfacePtr<IFrameType> type(frame, IID_IFRAMETYPE);
    if (!type || type->GetFrameType() != IFrameType::kUnassignedFrame) return 1;
    return ProcessGraphicCommand(PageItemCommandUtils::CreateSetFrameContentTypeCmd(UIDList(frame), kTrue));
}

int16 TBGraphicUtils::CopyImageFromAnotherBox(const IDFile& file, const UIDRef& frame)
{
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<ILinkManager> manager(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
    Utils<ILinkFacade> facade;
    if (!manager || !facade || IsFileGone(file)) return 0;
    const URI uri = LinkUtils::FileToURI(file);
    UID resource = manager->FindResource(uri, kFalse);
    if (!resource.IsValid()) resource = manager->FindResource(uri, kTrue);
    if (!resource.IsValid()) return 0;
    UIDList links(db);
    manager->GetLinksOfResource(resource, &links);
    UID source = kInvalidUID;
    // An embedded image keeps the bytes the file had then: it stands for the file only while
    // the file is still as it was, or a file written anew under the same name (a decoded or
    // generated picture) would show the old picture.
    InterfacePtr<ILinkResource> found(manager->QueryResource(resource));
    const AFile onDisk(file);
    const bool stillAsEmbedded = found && found->GetStampTime() == onDisk.GetModificationTime() &&
                                 found->GetStampSize() == onDisk.GetSize();
    for (int32 i = 0; i < links.Length() && !source.IsValid(); ++i) {
        InterfacePtr<ILink> link(manager->QueryLink(links[i]));
        if (!link) continue;
        const ILinkFacade::LinkState state = facade->GetLinkState(link, kFalse);
        if (state == ILinkFacade::kNormal || (state == ILinkFacade::kEmbedded && stillAsEmbedded))
            source = link->GetObject();
    }
    if (!source.IsValid() || source == frame.GetUID()) return 0;
    return ProcessDirectly(PageItemCommandUtils::CreateDuplicateItemsCmd(UIDList(UIDRef(db, source)), frame)) ==
                   kSuccess
               ? 1
               : 0;
}

int16 TBGraphicUtils::ImportGraphic(const UIDRef& frame, const PMString& path, int16 fit,
                                    ITBProductGroupWrapper* wrapper)
{
    IDFile file;
    if (path.IsEmpty() || !FileUtils::PMStringToIDFile(path, file)) return 0;
    return ImportGraphic(frame, file, fit, wrapper);
}

int16 TBGraphicUtils::ImportGraphic(const UIDRef& frame, const IDFile& file, int16 fit,
                                    ITBProductGroupWrapper* wrapper)
{
    TBAbortableCmdSequenceContext sequence(0);
    ImportImageTimer timer;
    const auto fail = [&]() -> int16 {
        sequence.SetState(1);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return 0;
    };
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    Utils<ITBCommands> commands;
    if (!hierarchy || !commands) return fail();
    sequence.SetName(PMString("0x53500kTBImportGraphicKey"));
    ConvertFrameToGraphicContentType(frame);
    UIDRef content;
    if (GetContentUIDRef(frame, content) && !DeleteGraphic(frame)) return fail();

    if (!CopyImageFromAnotherBox(file, frame)) {
        InterfacePtr<ICommand> import(
            commands->QueryImportFileCmd(frame.GetDataBase(), file, K2::kSuppressUI, 0, 0, 0, kInvalidUID));
        if (!import || commands->ProcessCommand(import) != kSuccess) return fail();
        K2Vector<PMPoint> points = OriginPoints();
        InterfacePtr<ICommand> place(commands->QueryPlaceItemInFrameCmd(frame, &points, 0));
        const UIDList& imported = import->GetItemListReference();
        if (!place || imported.IsEmpty()) return fail();
        const UIDRef item = imported.GetRef(0);
        // A text file makes a story: text is not placed into a picture frame.
        InterfacePtr<ITextModel> story(item, IID_ITEXTMODEL);
        if (story) return fail();
        if (IsSnippetItem(item)) {
            const UIDRef placed = SnippetItemToPlace(imported, wrapper);
            if (!placed.GetDataBase()) return fail();
            place->SetItemList(UIDList(placed));
            InterfacePtr<ICommand> remove(commands->QueryRemoveFromHierarchyCommand(UIDList(placed)));
            if (!remove || CmdUtils::ProcessCommand(remove) != kSuccess) return fail();
            TBSnippetLinkData link;
            link.fPath = FileUtils::SysFileToPMString(file);
            link.fModificationTime = AFile(file).GetModificationTime().GetTime();
            if (!WriteSnippetLinkData(placed, link)) return fail();
        } else {
            place->SetItemList(UIDList(item));
        }
        if (commands->ProcessCommand(place) != kSuccess) return fail();
        UIDRef placed;
        if (GetContentUIDRef(frame, placed)) HandleXMPRotation(placed);
    }
    if (fit == 1 && !FitContentProportionally(frame, 1)) return fail();
    return 1;
}

int16 TBGraphicUtils::ImportURIImage(const UIDRef& frame, const PMString& text, PMString* message)
{
    // Why a failed import placed nothing, for callers that report it.
    const auto fail = [&](const char* reason) -> int16 {
        if (message) {
            *message = PMString("\"", PMString::kDontTranslateDuringCall);
            message->Append(text);
            message->Append("\": ");
            message->Append(reason);
        }
        return 0;
    };
    // The old content goes inside the sequence: a URI that cannot be imported keeps it.
    TBAbortableCmdSequenceContext sequence(1);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    Utils<ITBCommands> commands;
    if (!hierarchy || !commands) return fail("the frame cannot take an image.");
    sequence.SetName(PMString("0x53500kTBImportGraphicKey"));
    UIDRef content;
    if (GetContentUIDRef(frame, content)) DeleteGraphic(frame);
    ConvertFrameToGraphicContentType(frame);
    const URI uri(text.GetUTF8String());
    InterfacePtr<ICommand> import(
        commands->QueryImportResourceCmd(frame.GetDataBase(), uri, K2::kSuppressUI, 1, 1, 1, kInvalidUID));
    if (!import || commands->ProcessCommand(import) != kSuccess) return fail("the address gives no image the host can place.");
    const UIDList& imported = import->GetItemListReference();
    if (imported.Length() != 1) return fail("the address gives no single image.");
    K2Vector<PMPoint> points = OriginPoints();
    InterfacePtr<ICommand> place(commands->QueryPlaceItemInFrameCmd(frame, &points, 0));
    if (!place) return fail("the image cannot be placed.");
    place->SetItemList(UIDList(imported.GetRef(0)));
    if (commands->ProcessCommand(place) != kSuccess) return fail("the image cannot be placed.");
    sequence.SetState(0);
    return 1;
}

void TBGraphicUtils::HandleXMPRotation(const UIDRef& image)
{
    InterfacePtr<IImageMetadata> metadata(image, IID_IIMAGEMETADATA);
    InterfacePtr<ITransform> transform(image, IID_ITRANSFORM);
    InterfacePtr<IGeometry> geometry(image, IID_IGEOMETRY);
    if (!metadata || !transform || !geometry) return;
    const int32 angle = metadata->GetXMPRotation();
    if (angle == 0) return;
    PMMatrix matrix = transform->GetInnerToParentMatrix();
    const PMPoint before = geometry->GetPathBoundingBox(matrix).LeftTop();
    matrix.Rotate(angle);
    const PMPoint after = geometry->GetPathBoundingBox(matrix).LeftTop();
    matrix.Translate(before.X() - after.X(), before.Y() - after.Y());
    // Through the host's matrix command: it joins the caller's step or sequence.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetTransformMatrixCmdBoss, UIDList(image)));
    InterfacePtr<ISetMatrixCmdData> data(command, IID_ISETMATRIXCMDDATA);
    if (!data) return;
    data->Set(matrix);
    ProcessDirectly(command.forget());
}
