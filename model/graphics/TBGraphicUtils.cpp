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
#include "base/StreamUtil.h"
#include "base/URI.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "drawing/AGMImageRecord.h"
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
#include "links/IImportPreview.h"
#include "links/IImportProvider.h"
#include "links/LinkUtils.h"
#include "links/LinksIDs.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IK2ServiceRegistry.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/ITextModel.h"

#include <cstdint>
#include <vector>

namespace {

// The preview buffer of an aspect-ratio measurement, every pixel the marker 00 01 02 that
// tells undrawn pixels from drawn ones.
constexpr int32 kPreviewSide = 200;
// 3 bytes for each of 200 pixels make rows of 600 bytes with no padding. NormalizeImage must be
// given this same row length through `byteWidth`.
constexpr int32 kPreviewRowBytes = 3 * kPreviewSide;

std::vector<uint8> MarkedPreviewBuffer()
{
    std::vector<uint8> pixels(static_cast<size_t>(kPreviewRowBytes) * kPreviewSide);
    // Counting straight through the buffer works because a row of 600 bytes is a multiple of 3:
    // byte 600, the first of the second row, is 600 % 3 = 0 again, so the marker starts afresh at
    // every pixel.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8>(i % 3);
    return pixels;
}

// Hands the caller a reference to release, or null without a session. GetAspectRatio puts it
// straight into an InterfacePtr, which does both.
IK2ServiceRegistry* QueryServiceRegistry()
{
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IK2ServiceRegistry*>(session->QueryInterface(IID_IK2SERVICEREGISTRY)) : nullptr;
}

}  // namespace

// The proportions the import providers draw, not the header's: what a placed image shows.
bool16 TBGraphicUtils::GetAspectRatio(IDFile& file, PMReal& ratio)
{
    // An empty or missing file leaves the stream null, which the check below turns into kFalse
    // before any provider is asked.
    InterfacePtr<IPMStream> stream(file.IsEmpty() || !AFile(file).Exists() ? nullptr
                                                                          : StreamUtil::CreateFileStreamRead(file.GetPath()));
    InterfacePtr<IK2ServiceRegistry> registry(QueryServiceRegistry());
    if (!stream || !registry) return kFalse;
    const int32 count = registry->GetServiceProviderCount(kImportProviderService);
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IK2ServiceProvider> service(registry->QueryNthServiceProvider(kImportProviderService, i));
        InterfacePtr<IImportProvider> provider(service, IID_IIMPORTPROVIDER);
        InterfacePtr<IImportPreview> preview(service, IID_IIMPORTPREVIEW);
        // The null tests come first, so a service lacking either interface is passed over without
        // being asked about the stream.
        const bool usable = provider && preview && provider->CanImportThisStream(stream) == IImportProvider::kCanImport;
        // The probe may have read to the end of the stream. State and position are put back before
        // the `usable` test, because a refused stream goes on to the next provider and an accepted
        // one to GetPreview, and both must start at byte 0.
        stream->SetStreamState(IPMStream::kStreamStateGood);
        stream->Seek(0, IPMStream::kSeekFromStart);
        if (!usable) continue;
        // A new buffer for each provider: one that failed halfway may have left pixels behind,
        // which would count as painted for the next.
        std::vector<uint8> pixels = MarkedPreviewBuffer();
        const ErrorCode drawn =
            preview->GetPreview(stream, pixels.data(), kPreviewRowBytes, kPreviewSide, kPreviewSide, kFalse);
        stream->SetStreamState(IPMStream::kStreamStateGood);
        stream->Seek(0, IPMStream::kSeekFromStart);
        if (drawn != kSuccess) continue;
        AGMImageRecord image;
        // Index 2 is the right bound and index 3 the bottom bound. They start as the whole 200 by
        // 200 square, and NormalizeImage shrinks them to the painted area.
        image.bounds[2] = kPreviewSide;
        image.bounds[3] = kPreviewSide;
        image.byteWidth = kPreviewRowBytes;
        image.baseAddr = pixels.data();
        NormalizeImage(&image, pixels.data());
        // A preview that painted nothing has no proportions.
        if (image.bounds[2] <= 0 || image.bounds[3] <= 0) continue;
        // The casts keep the division out of integers. A painted area of 200 by 67 gives about
        // 2.985, so a picture of exactly 3 to 1 comes out slightly off through the rounding to
        // whole pixels.
        ratio = PMReal(double(image.bounds[2]) / double(image.bounds[3]));
        return kTrue;
    }
    return kFalse;
}

bool16 TBGraphicUtils::GetContentUIDRef(const UIDRef& frame, UIDRef& content)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() < 1) return kFalse;
    // A text frame's column items are its text, not its content.
    const UIDRef found = FrameUtils::GetGraphicContent(frame);
    if (!found.GetDataBase() || found.GetUID() == kInvalidUID) return kFalse;
    // Written only once a valid item is known, so a caller's reference stays as it was when the
    // answer is kFalse.
    content = found;
    return kTrue;
}

namespace {

// Processes through the plug-in's command service; a failure is answered and the host's
// error state left clean, so that an enclosing sequence goes on.
ErrorCode ProcessGraphicCommand(ICommand* made)
{
    // Takes over the caller's reference, so the command is released on every path and callers can
    // pass a freshly made command, or null, straight in.
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    Utils<ITBCommands> commands;
    // Without the plug-in's command service the host processes the command itself, so the helper
    // works in both cases.
    const ErrorCode result = commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// As ProcessGraphicCommand, with the same ownership and error clearing, but without going through
// the plug-in's command service.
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

// Ties the import timer to a scope: ImportGraphic has many early returns, and the destructor stops
// the timer on each of them.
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
    // A copy would stop the same timer a second time when it is destroyed.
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
    // With a single item this is already the answer; with several it is replaced below by the
    // group made of them.
    UIDRef item = items->GetRef(0);
    if (items->Length() > 1) {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> group(commands ? commands->QueryGroupCmd(*items) : nullptr);
        if (!group || CmdUtils::ProcessCommand(group) != kSuccess) return UIDRef::gNull;
        // The group exists only after the command has been processed, so its reference is read
        // from the command's item list here and not earlier.
        item = group->GetItemListReference().GetRef(0);
    }
    if (!wrapper) return item;
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!style) return UIDRef::gNull;
    style->Initialise(UIDList(item), wrapper, 4, 15, 0, 0);
    PMString message;
    style->PopulateAndApplyPaginationRules(&message);
    const UIDList populated = style->GetUIDList();
    // Populating can replace the item, so the style's own list is read back instead of returning
    // `item`. An empty list or a reference without a database counts as failure.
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
    // An empty frame is a success, so callers need not test for content first.
    if (!GetContentUIDRef(frame, content)) return kTrue;
    Utils<ITBCommands> commands;
    if (ProcessGraphicCommand(commands ? commands->QueryDeleteCmd(UIDList(content))
                                       : PageItemCommandUtils::CreateDeleteCmd(UIDList(content))) != kSuccess)
        return kFalse;
    // Success is judged by looking into the frame again, not by the command's result alone: a
    // frame that still shows content answers kFalse.
    return GetContentUIDRef(frame, content) ? kFalse : kTrue;
}

ErrorCode TBGraphicUtils::ConvertFrameToGraphicContentType(const UIDRef& frame)
{
    InterfacePtr<IFrameType> type(frame, IID_IFRAMETYPE);
    // Only an unassigned frame is converted. The 1 returned for others is no failure for the
    // importers, which ignore the result and carry on with a frame that is graphic already.
    if (!type || type->GetFrameType() != IFrameType::kUnassignedFrame) return 1;
    return ProcessGraphicCommand(PageItemCommandUtils::CreateSetFrameContentTypeCmd(UIDList(frame), kTrue));
}

int16 TBGraphicUtils::CopyImageFromAnotherBox(const IDFile& file, const UIDRef& frame)
{
    IDataBase* db = frame.GetDataBase();
    // The link manager sits on the document's root object. A frame reference without a database
    // leads to a null manager and so to 0.
    InterfacePtr<ILinkManager> manager(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
    Utils<ILinkFacade> facade;
    if (!manager || !facade || IsFileGone(file)) return 0;
    const URI uri = LinkUtils::FileToURI(file);
    UID resource = manager->FindResource(uri, kFalse);
    // The second lookup, with the other flag, runs only when the first finds no resource.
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
    // Time and size must both match. If the file was 2000 bytes when embedded and is 2100 now, the
    // embedded copy is passed over and ImportGraphic imports the file anew.
    const bool stillAsEmbedded = found && found->GetStampTime() == onDisk.GetModificationTime() &&
                                 found->GetStampSize() == onDisk.GetSize();
    for (int32 i = 0; i < links.Length() && !source.IsValid(); ++i) {
        InterfacePtr<ILink> link(manager->QueryLink(links[i]));
        if (!link) continue;
        const ILinkFacade::LinkState state = facade->GetLinkState(link, kFalse);
        // The loop ends at the first usable link. A link in any other state, such as missing or
        // out of date, is skipped, since its picture need not match the file.
        if (state == ILinkFacade::kNormal || (state == ILinkFacade::kEmbedded && stillAsEmbedded))
            source = link->GetObject();
    }
    // The frame must not be duplicated into itself, which could be asked for if a link's object
    // were the frame.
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

// Empties the frame, then tries a copy of an already placed picture and imports the file only if
// there is none. Both ways meet at the fitting step, and every failure leaves through `fail`.
int16 TBGraphicUtils::ImportGraphic(const UIDRef& frame, const IDFile& file, int16 fit,
                                    ITBProductGroupWrapper* wrapper)
{
    TBAbortableCmdSequenceContext sequence(0);
    // Declared after `sequence`, so it is destroyed first: the timer stops before the sequence
    // ends.
    ImportImageTimer timer;
    // The sequence starts in state 0, so each failing path must come through here to set 1. A
    // plain `return 0` would keep the steps done so far, such as the deleted content.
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

    // A copied picture skips the whole import branch, HandleXMPRotation included.
    if (!CopyImageFromAnotherBox(file, frame)) {
        InterfacePtr<ICommand> import(
            commands->QueryImportFileCmd(frame.GetDataBase(), file, K2::kSuppressUI, 0, 0, 0, kInvalidUID));
        if (!import || commands->ProcessCommand(import) != kSuccess) return fail();
        K2Vector<PMPoint> points = OriginPoints();
        InterfacePtr<ICommand> place(commands->QueryPlaceItemInFrameCmd(frame, &points, 0));
        // This refers to the list inside `import`, which therefore has to stay alive until the
        // items have been used.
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
            // Snippet items already have a parent on a spread, so the item is detached there
            // before the place command gives it the frame as parent. An imported image has no
            // parent and needs no such step.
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
        // The content is looked up again from the frame because the turn applies to what now
        // stands there. A placed item without image metadata is left alone by HandleXMPRotation.
        UIDRef placed;
        if (GetContentUIDRef(frame, placed)) HandleXMPRotation(placed);
    }
    // A failed fit undoes the placement too; any `fit` other than 1 leaves the content as placed.
    if (fit == 1 && !FitContentProportionally(frame, 1)) return fail();
    return 1;
}

int16 TBGraphicUtils::ImportURIImage(const UIDRef& frame, const PMString& text, PMString* message)
{
    // Why a failed import placed nothing, for callers that report it.
    const auto fail = [&](const char* reason) -> int16 {
        // For the text a.png the message reads "a.png": the image cannot be placed. This helper
        // does not touch the sequence, whose state is still 1 at every call.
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
    // Has to stay the last step: set any earlier, a later failure would keep a half-done import.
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
    // Without a recorded rotation no command is made, so the caller's sequence gains no empty
    // step.
    if (angle == 0) return;
    PMMatrix matrix = transform->GetInnerToParentMatrix();
    const PMPoint before = geometry->GetPathBoundingBox(matrix).LeftTop();
    matrix.Rotate(angle);
    const PMPoint after = geometry->GetPathBoundingBox(matrix).LeftTop();
    // Turning moves the corner of the bounds, and this shifts it back. If it lay at (10, 20) and
    // lies at (-30, 20) after the turn, the shift is (40, 0). Both boxes are measured in the
    // parent's space, through the matrix before and after.
    matrix.Translate(before.X() - after.X(), before.Y() - after.Y());
    // Through the host's matrix command: it joins the caller's step or sequence.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetTransformMatrixCmdBoss, UIDList(image)));
    InterfacePtr<ISetMatrixCmdData> data(command, IID_ISETMATRIXCMDDATA);
    if (!data) return;
    data->Set(matrix);
    // ProcessDirectly takes over a reference, so `command` gives up its own; passing the pointer
    // while keeping it would release the command twice.
    ProcessDirectly(command.forget());
}
