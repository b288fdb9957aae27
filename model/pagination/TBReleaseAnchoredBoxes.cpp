/*
 * Turns the page items anchored in a text frame's story into free items on the frame's layer, in
 * the place where they lay. A first pass only reads, noting each item and its matrix; a second
 * moves the items and deletes their anchors. Both run inside one abortable sequence, so a failure
 * halfway does not leave the story partly released. The UIDs of released items are gathered in
 * fReleasedBoxes.
 */
#include "TBReleaseAnchoredBoxes.h"

#include "TBAbortableCmdSequenceContext.h"

#include "base/PMMatrix.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISetMatrixCmdData.h"
#include "layout/ITransform.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <vector>

namespace {

// Processes and releases a command; its error code (kFailure when none could be made).
ErrorCode Run(ICommand* made)
{
    // Takes over the caller's reference, so a command passed in must not be released again.
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    return CmdUtils::ProcessCommand(command);
}

}  // namespace

ErrorCode TBReleaseAnchoredBoxes::ReleaseAnchoredBoxes(const UIDRef& textFrame)
{
    TBAbortableCmdSequenceContext sequence(kSuccess);
    const ErrorCode result = Release(textFrame);
    // The state has to be set before the scope ends, since it decides whether the sequence is kept
    // or aborted.
    sequence.SetState(result);
    // The caller's own commands go on; leaving the scope aborts what this call did.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode TBReleaseAnchoredBoxes::Release(const UIDRef& textFrame)
{
    IDataBase* db = textFrame.GetDataBase();
    InterfacePtr<IHierarchy> frameHierarchy(textFrame, IID_IHIERARCHY);
    InterfacePtr<IGraphicFrameData> frameData(textFrame, IID_IGRAPHICFRAMEDATA);
    if (!db || !frameHierarchy || !frameData) return kFailure;
    if (!frameData->GetTextContentUID().IsValid()) return kFailure;
    InterfacePtr<IMultiColumnTextFrame> text(db, frameData->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    if (!text) return kFailure;
    InterfacePtr<ITextModel> story(text->GetTextModelRef(), IID_ITEXTMODEL);
    if (!story) return kFailure;
    InterfacePtr<ITextModelCmds> editing(story, IID_ITEXTMODELCMDS);
    if (!editing) return kFailure;
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!owned) return kFailure;
    InterfacePtr<IFrameListCompanion> frames(story, IID_IFRAMELISTCOMPANION);
    // A story without a frame list has nothing to release, which counts as success.
    if (!frames) return kSuccess;

    // The story's main text but for its final paragraph mark.
    OwnedItemDataList items;
    owned->CollectOwnedItems(0, story->GetPrimaryStoryThreadSpan() - 1, &items);

    // Where each frame to be freed lies now, before any anchor moves.
    std::vector<PMMatrix> matrices;
    std::vector<OwnedItemData> released;
    for (const OwnedItemData& item : items) {
        InterfacePtr<IOwnedItem> inlineObject(db, item.fUID, IID_IOWNEDITEM);
        if (!inlineObject) return kFailure;
        InterfacePtr<IHierarchy> inlineHierarchy(inlineObject, IID_IHIERARCHY);
        if (!inlineHierarchy) continue;                     // an owned item that is no page item (a table, a note)
        if (frames->GetFrameIndex(item.fAt) < 0) continue;  // in overset text: it stays anchored
        // The page item itself is the first child of the inline object.
        InterfacePtr<IHierarchy> anchored(inlineHierarchy->QueryChild(0));
        if (!anchored || !::GetUID(anchored.get()).IsValid()) return kFailure;
        InterfacePtr<ITransform> transform(anchored, IID_ITRANSFORM);
        if (!transform) return kFailure;
        InterfacePtr<IHierarchy> layer(db, frameHierarchy->GetLayerUID(), IID_IHIERARCHY);
        if (!layer) return kFailure;
        PMMatrix matrix;
        // The matrix is taken relative to the layer because the layer becomes the item's parent.
        // It can then be set unchanged after the move.
        InnerToArbitraryParentMatrix(&matrix, transform, layer);
        matrices.push_back(matrix);
        released.push_back(item);
    }

    InterfacePtr<IHierarchy> layer(db, frameHierarchy->GetLayerUID(), IID_IHIERARCHY);
    if (!layer) return kFailure;
    const UID layerUID = ::GetUID(layer.get());
    // Read once, before anything is added. With 5 children on the layer and anchors A, B, C, first
    // C goes in at 5, then B at 5, then A at 5, which ends as A 5, B 6, C 7.
    const int32 index = layer->GetChildCount();
    // Last to first: deleting an anchor moves none of those still to come, and every frame
    // put in at the same index leaves them stacked in the order of their anchors.
    for (size_t n = released.size(); n-- > 0;) {
        const OwnedItemData& item = released[n];
        InterfacePtr<IOwnedItem> inlineObject(db, item.fUID, IID_IOWNEDITEM);
        if (!inlineObject) return kFailure;
        InterfacePtr<IHierarchy> inlineHierarchy(inlineObject, IID_IHIERARCHY);
        if (!inlineHierarchy) continue;
        InterfacePtr<IHierarchy> anchored(inlineHierarchy->QueryChild(0));
        if (!anchored) return kFailure;
        const UID child = ::GetUID(anchored.get());
        // An item already directly on the layer is left alone, and its anchor is not deleted.
        if (anchored->GetParentUID() == layerUID) continue;
        const UIDList list(UIDRef(db, child));

        // The item must leave its inline parent before it can be added to the layer.
        if (const ErrorCode e = Run(CmdUtils::CreateCommand(kRemoveFromHierarchyCmdBoss, list)); e != kSuccess)
            return e;

        InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss, list));
        InterfacePtr<IHierarchyCmdData> where(add, IID_IHIERARCHYCMDDATA);
        if (!where) return kFailure;
        where->Set(UIDList(UIDRef(db, layerUID)), K2Vector<int32>{index});
        if (const ErrorCode e = CmdUtils::ProcessCommand(add); e != kSuccess) return e;

        // Set only after the move, because the matrix is expressed in the layer's coordinates.
        InterfacePtr<ICommand> place(CmdUtils::CreateCommand(kSetTransformMatrixCmdBoss, list));
        InterfacePtr<ISetMatrixCmdData> matrix(place, IID_ISETMATRIXCMDDATA);
        if (!matrix) return kFailure;
        matrix->Set(K2Vector<PMMatrix>{matrices[n]});
        if (const ErrorCode e = CmdUtils::ProcessCommand(place); e != kSuccess) return e;

        // The anchor goes last, when the page item no longer hangs below it and so is not deleted
        // with it. The stored position is still right: with anchors at 10 and 30, deleting the one
        // at 30 first leaves 10 unchanged.
        ICommand* remove = editing->DeleteCmd(item.fAt, inlineObject->GetSpan());
        if (!remove) return kFailure;
        if (const ErrorCode e = Run(remove); e != kSuccess) return e;

        // The list is given its database with the first item; later items are added to the same
        // list.
        if (fReleasedBoxes.IsEmpty()) fReleasedBoxes = UIDList(db);
        fReleasedBoxes.Append(child);
    }
    return kSuccess;
}
