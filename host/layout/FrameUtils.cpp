/*
 * Builds and runs the commands that make splines and image items or place an item in a frame, and
 * finds or deletes what a frame holds. The creating functions fill in a command's data, then run
 * it through one shared helper that answers the single item the command leaves behind. When
 * creation fails they answer UIDRef::gNull, and the functions that only build a command answer
 * null. Deleting works on the hierarchy and the database directly, without a command.
 */
#include "layout/FrameUtils.h"

#include "layout/IFrameList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IImagePixelBounds.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/INewPageItemCmdData.h"
#include "layout/IPlacePIData.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"

#include "base/ImageHeaderReader.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

namespace {

bool IsTextContent(const UIDRef& item)
{
    InterfacePtr<IMultiColumnTextFrame> text(item, IID_IMULTICOLUMNTEXTFRAME);
    return text != nullptr;
}

// Takes over the caller's reference to `made`, which may be null. The answer is read from the
// command's own item list after processing, so a list with no entry or with several counts as
// failure.
UIDRef ProcessAndAnswerItem(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
    const UIDList* items = command->GetItemList();
    return items && items->Length() == 1 ? items->GetRef(0) : UIDRef::gNull;
}

}  // namespace

namespace FrameUtils {

UIDRef CreateSpline(const UIDRef& parent, const PMRect& boundsInParent, IPathGeometry::PathKind kind)
{
    InterfacePtr<ICommand> command(PageItemUtils::CreateNewPageItemCmd(parent, boundsInParent));
    InterfacePtr<INewPageItemCmdData> data(command, IID_INEWPAGEITEMCMDDATA);
    if (!data) return UIDRef::gNull;
    data->SetPathKind(kind);
    const UIDRef item = ProcessAndAnswerItem(command.forget());
    // If the list still names the parent, that isn't a new spline, and answering it would have the
    // caller treat the parent as one.
    return item.GetUID() == parent.GetUID() ? UIDRef::gNull : item;
}

ICommand* CreateNewImageItemCmd(IDataBase* db, int32 width, int32 height, const PMReal& resolution)
{
    if (!db) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewImageItemCmdBoss));
    InterfacePtr<IImagePixelBounds> data(command, IID_IIMAGEPIXELBOUNDS);
    if (!data) return nullptr;
    data->Set(width, height, resolution);
    // The list starts out holding the root. CreateImageItem relies on this: an answer equal to the
    // root UID means no image item took its place.
    command->SetItemList(UIDList(UIDRef(db, db->GetRootUID())));
    // The reference passes to the caller; on the earlier returns the InterfacePtr lets go of the
    // command instead.
    return command.forget();
}

UIDRef CreateImageItem(IDataBase* db, int32 width, int32 height, const PMReal& resolution)
{
    const UIDRef item = ProcessAndAnswerItem(CreateNewImageItemCmd(db, width, height, resolution));
    // `db` is tested first because with a null one there is no root to ask for.
    return db && item.GetUID() != db->GetRootUID() ? item : UIDRef::gNull;
}

UIDRef CreateImageItem(IDataBase* db, const IDFile& file)
{
    ImageHeaderReader::Header header;
    if (!ImageHeaderReader::Read(file, &header)) return UIDRef::gNull;
    // Image items made from a file take only the formats layout places itself.
    if (header.fFormat != "PNG" && header.fFormat != "JPEG") return UIDRef::gNull;
    return CreateImageItem(db, header.fWidth, header.fHeight, header.fResolution);
}

ICommand* CreatePlaceItemInFrameCmd(const UIDRef& item, const UIDRef& frame, const K2Vector<PMPoint>* points)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPlaceItemInFrameCmdBoss));
    InterfacePtr<IPlacePIData> data(command, IID_IPLACEPIDATA);
    if (!data) return nullptr;
    // The two flags are options 1 and 2 of the placing data; option 3 takes the interface's
    // default argument.
    data->Set(frame, points, kFalse, kTrue);
    command->SetItemList(UIDList(item));
    return command.forget();
}

// Answers the first child that isn't a multi-column text item, so a frame holding only text
// answers gNull, just like an empty one.
UIDRef GetGraphicContent(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> frameData(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!frameData || !hierarchy) return UIDRef::gNull;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) {
        const UIDRef child(frame.GetDataBase(), hierarchy->GetChildUID(i));
        if (!IsTextContent(child)) return child;
    }
    return UIDRef::gNull;
}

// Accepts either half of the pair. A frame with graphic content answers itself and that child;
// anything else, an empty frame included, is tried as the content of its parent. An empty frame
// nested in another frame therefore comes back as content, with the outer one as frame. Either
// pointer may be null, and on false neither target is written.
bool FindFrameAndContent(const UIDRef& item, UIDRef* frame, UIDRef* content)
{
    UIDRef foundFrame, foundContent;
    InterfacePtr<IGraphicFrameData> frameData(item, IID_IGRAPHICFRAMEDATA);
    if (frameData) {
        foundFrame = item;
        foundContent = GetGraphicContent(item);
    }
    if (!foundContent.GetDataBase()) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
        InterfacePtr<IGraphicFrameData> parentFrame(parent, IID_IGRAPHICFRAMEDATA);
        if (!parentFrame || IsTextContent(item)) return false;
        foundFrame = ::GetUIDRef(parent);
        foundContent = item;
    }
    if (frame) *frame = foundFrame;
    if (content) *content = foundContent;
    return true;
}

void DeleteItemTree(const UIDRef& item)
{
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!db || !hierarchy) return;
    InterfacePtr<IHierarchy> parent(hierarchy->QueryParent());
    if (parent) parent->RemoveChild(parent->GetChildIndex(item.GetUID()));
    UIDList tree(db);
    // The list is gathered before the first deletion, while the hierarchy can still be walked.
    hierarchy->GetDescendents(&tree, IID_IHIERARCHY, kTrue);
    // Both references are dropped here so that this function holds none on objects whose UIDs are
    // about to go.
    hierarchy.reset();
    parent.reset();
    // A full pass of its own before any deletion: the text frames leave their threads while the
    // frames and the text models' frame lists still exist.
    for (int32 i = 0; i < tree.Length(); ++i) {
        InterfacePtr<IMultiColumnTextFrame> text(tree.GetRef(i), IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<IFrameList> frames(text ? text->GetTextModelRef() : UIDRef::gNull, IID_IFRAMELIST);
        // A releaser may have taken the frame out of its thread already.
        if (const int32 at = frames ? frames->GetFrameIndex(tree[i]) : -1; at >= 0) frames->RemoveFrame(at);
    }
    for (int32 i = tree.Length() - 1; i >= 0; --i) db->DeleteUID(tree[i]);
}

}  // namespace FrameUtils
