// Banked frames brought back: a placeholder's frame placed on its spread and version layer
// and filled from the slot's product (Reinstate), a frame turned into another version's
// variant (Morph), and a version applied to a frame's content.

#include "TBVersionData.h"
#include "TBVersionFrameReinstator.h"

#include "ITBLayoutUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBFrameProcessorManager.h"
#include "TBGraphicUtils.h"
#include "TBRelinkRecordsTagProcessor.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "user/CAlert.h"

#include <string>

namespace {

// The caller receives a reference and must put it in an InterfacePtr; null means the object could
// not be created, which each caller here checks.
ITBProductStyle* CreateProductStyle()
{
    return static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE));
}

// A host step that failed: its code, the global error cleared for what follows.
[[noreturn]] void ThrowHostFailure(ErrorCode code, const PMString& errorText)
{
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    throw TBError(code, errorText, kTrue);
}

// Code 1 matches what the catch-all handlers return, so callers that test for nonzero see one kind
// of failure.
[[noreturn]] void Fail(const PMString& text)
{
    throw TBError(1, text, kTrue);
}

}  // namespace

// Answers 0 with placed set, or a nonzero code with errorText filled and placed left alone. The
// order matters: the layer must exist before the frame moves to it, and the placeholder is
// converted only once the frame is filled.
int32 VersionFrameReinstator::Reinstate(TBVersionData& data, PlaceHolderContainerData* placeholder,
                                        const PMString& version, const PMString& slotName, UIDRef& placed,
                                        PMString& errorText)
{
    // Turning the placeholder real releases it, and with it perhaps the last hold on us.
    const std::shared_ptr<VersionFrameReinstator> self = weak_from_this().lock();
    // Opened with state 1, which each early return and each caught failure leaves in place; only
    // the complete path sets 0.
    TBAbortableCmdSequenceContext sequence(1);
    IDataBase* db = ::GetDataBase(&data);
    const UIDRef document(db, db ? db->GetRootUID() : kInvalidUID);
    Utils<ITBLayoutUtils> layout;
    if (!layout) {
        errorText = TBError(__FILE__, __LINE__).GetErrorText();
        return 1;
    }
    // The layer is created inside the sequence, so it belongs to the same unit of work as the
    // frame. CreateNewLayer writes its reason straight into errorText.
    if (!layout->DoesLayerExist(document, version) && !layout->CreateNewLayer(document, version, &errorText)) return 1;
    try {
        InterfacePtr<IDocument> documentObject(document, IID_IDOCUMENT);
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        if (!documentObject || !spreads || !fFrame) throw TBError(__FILE__, __LINE__);
        // The spread is found by the index banked with the frame, so a document without a spread
        // at that index ends in the throw below.
        const UID spreadUID = spreads->GetNthSpreadUID(fFrame->fSpreadIndex);
        const UIDRef spread(db, spreadUID);
        if (spreadUID == kInvalidUID || !InterfacePtr<ISpread>(spread, IID_ISPREAD)) throw TBError(__FILE__, __LINE__);

        // Place gets a pointer to this copy, not to the banked position itself.
        PMPoint position = fFrame->fPosition;
        UIDRef item;
        PMString placeError;
        const int32 result = fFrame->Place(spread, &position, item, &placeError);
        if (result != 0) throw TBError(result, placeError, kTrue);

        const VersionSlot slot(version, slotName);
        data.OverrideMasterPageSlotItems(slot);
        // A local collection used only to tag the placed frame; the banked fCollection is the one
        // that supplies the stacking order.
        VersionFrameCollection described;
        described.StoreFrameIfNeeeded(item, 0);
        ApplyZOrder(item, data, version, slotName);
        // A frame without a script interface simply stays unlabelled. The label is the banked
        // name, which is also part of the ID by which Morph finds a placeholder.
        if (InterfacePtr<IScript> script(item, IID_ISCRIPT); script) {
            Utils<ITBUtils> utils;
            if (utils) utils->SetScriptLabel(script, fFrame->fName);
        }
        described.SetSlotTag(slotName);

        InterfacePtr<ITBProductStyle> style(CreateProductStyle());
        if (!style) throw TBError(__FILE__, __LINE__);
        style->Initialise(UIDList(item), fWrapper, 0, 15, 0, 0);
        PMString stepError;
        // The frame goes to its version layer before it is filled, so the pagination rules run on
        // it in its final layer.
        if (const ErrorCode moved = layout->MoveToLayer(item, version, &stepError); moved != kSuccess)
            ThrowHostFailure(moved, stepError);
        if (const ErrorCode filled = style->PopulateAndApplyPaginationRules(&stepError); filled != kSuccess)
            ThrowHostFailure(filled, stepError);

        // The last step that can fail, and the placeholder must not be used after it. A filling
        // that fails above therefore leaves the placeholder still registered as one.
        data.ConvertPlaceHolderToReal(item, placeholder, version, slotName);
        placed = item;
        sequence.SetState(0);
        return 0;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
        errorText = TBError(__FILE__, __LINE__).GetErrorText();
        return 1;
    }
}

// The morph option picks the way: kMorphCreateNew reinstates the target placeholder's own banked
// frame, other options duplicate the container's frame to the version, and kMorphAdaptToPosition
// also moves and resizes that copy. Both ways need a placeholder for the wanted version.
int32 VersionFrameReinstator::Morph(TBContainerData* container, TBVersionData& data, const PMString& version,
                                    const PMString& slotTag, PMString& errorText)
{
    // Reinstating the target can release placeholders, so this object holds itself until the
    // handlers have finished.
    const std::shared_ptr<VersionFrameReinstator> self = weak_from_this().lock();
    try {
        if (!container || !fFrame) throw TBError(__FILE__, __LINE__);
        // The lookup needs version, slot, frame name and pagination position to agree; the message
        // below lists all but the slot.
        const VersionFrameID id(VersionSlot(version, slotTag), fFrame->fName, fFrame->fPaginationPosition);
        PlaceHolderContainerData* target = data.FindPlaceHolder(id);
        if (!target) {
            const std::string message =
                "Failed to find placeholder container to transform to, version=" + version.GetUTF8String() +
                ", frame=" + fFrame->fName.GetUTF8String() + ", index=" + std::to_string(fFrame->fPaginationPosition);
            Fail(PMString(message.c_str(), PMString::kDontTranslateDuringCall));
        }
        if (data.GetMorphOption() == ITBVersionData::kMorphCreateNew) {
            // A counted copy, because Reinstate releases the target and with it the target's own
            // hold on this object.
            const VersionFrameReinstatorPtr own = target->fReinstator;
            if (!own) throw TBError(__FILE__, __LINE__);
            UIDRef made;
            PMString reinstateError;
            // Reinstate runs its own command sequence, which is why the one below is opened only
            // after this branch. Its text is passed on, but its code becomes 1.
            if (own->Reinstate(data, target, version, slotTag, made, reinstateError) != 0) Fail(reinstateError);
            return 0;
        }

        TBAbortableCmdSequenceContext sequence(1);
        UIDRef copy;
        PMString copyError;
        // The copy takes the new version but keeps the container's own slot tag; on this path
        // slotTag serves only to find the placeholder.
        if (!data.DuplicateToVersion(container->fFrame, VersionSlot(version, container->fSlotTag), copy, copyError))
            Fail(copyError);
        // If the target has no banked frame there is no position to adapt to, and the copy stays
        // where the duplication put it.
        if (data.GetMorphOption() == ITBVersionData::kMorphAdaptToPosition && target->fReinstator &&
            target->fReinstator->fFrame) {
            PMPoint to = target->fReinstator->fFrame->fPosition;
            PMString moveError;
            if (fFrame->MoveTo(copy, &to, moveError) != 0) Fail(moveError);
            // Success is 1 here, unlike MoveTo just above, where it is 0.
            if (TBGraphicUtils::ProcessResizeFrameContentCommand(copy, fFrame->fWidth, fFrame->fHeight) != 1) {
                // The text is fetched while the error still stands; only then is the global code
                // reset, so that later commands do not start with it.
                const PMString hostError = ErrorUtils::PMGetGlobalErrorString();
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                Fail(hostError);
            }
        }
        sequence.SetState(0);
        return 0;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
        errorText = TBError(__FILE__, __LINE__).GetErrorText();
        return 1;
    }
}

// Does nothing without a collection or a banked frame, so a missing stacking order does not fail
// the reinstatement.
void VersionFrameReinstator::ApplyZOrder(const UIDRef& placed, TBVersionData& data, const PMString& version,
                                         const PMString& slotName) const
{
    if (fCollection && fFrame) fCollection->ApplyZOrder(placed, *fFrame, &data, version, slotName);
}

// ---- Applying a version to a frame

int32 TBVersionData::ApplyVersionToFrame(const UIDRef& frame, const VersionSlot& slot)
{
    // Frame-based documents refill the frame from the slot's product. Otherwise the frame's tags
    // are relinked to the slot's version, refreshed, and the pagination rules run for the record
    // that was relinked.
    if (IsFrameBased()) return ExecuteApplyVersionToFrame(frame, slot);

    // Cleared first, so that a key found after the passes comes from this relink and not from an
    // earlier one.
    fLastRelinkKey = PMString();
    const TBRefCountedList<ITBRecord> noRecords;
    TBRelinkRecordsTagProcessor relink(PMString(), noRecords);
    relink.SetVersionRelink(slot.GetVersion());
    Utils<ITBUtils> utils;
    // Thrown to the caller, unlike failures in the pagination step below, which are shown and
    // returned as a code.
    if (!utils) throw TBError(__FILE__, __LINE__);
    utils->DoTagProcessor(UIDList(frame), &relink, kFalse);
    TBUpdateDocumentTagProcessor update(static_cast<TBUpdateDocumentStats*>(nullptr));
    // Runs after the relink, so that the content is updated from the records the tags now point
    // to.
    utils->DoTagProcessor(UIDList(frame), &update, kFalse);
    TBFrameProcessorManager(frame).ProcessFrames(&relink);
    // No key means no relinked record to paginate for, which counts as success, as does a key
    // whose record is not found.
    if (fLastRelinkKey.IsEmpty()) return kSuccess;

    ITBProject* project = GetDataSourceProject();
    ITBRecord* record = project ? project->FindRecord(fLastRelinkKey) : nullptr;
    if (!record) return kSuccess;
    // The relinked frame stays; a pagination step that failed is told, and its failure is
    // the answer, so that a copy made with it is not taken for a finished one.
    try {
        InterfacePtr<ITBProductStyle> style(CreateProductStyle());
        if (!style) throw TBError(__FILE__, __LINE__);
        style->Initialise(UIDList(frame), 0);
        PMString error;
        if (const ErrorCode applied = style->ApplyTarnolyPaginationRules(frame, project, record, &error);
            applied != kSuccess)
            throw TBError(applied, error, kTrue);
    } catch (const TBError& failure) {
        if (!failure.GetErrorText().IsEmpty()) CAlert::ErrorAlert(failure.GetErrorText());
        // A TBError that carries kSuccess still has to count as a failure, so it is answered as
        // kFailure.
        return failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : kFailure;
    } catch (...) {
        CAlert::ErrorAlert(TBError(__FILE__, __LINE__).GetErrorText());
        return kFailure;
    }
    return kSuccess;
}

int32 TBVersionData::ExecuteApplyVersionToFrame(const UIDRef& frame, const VersionSlot& slot)
{
    InterfacePtr<ITBProductGroupWrapper> wrapper(QueryWrapper(slot));
    // A slot without a product leaves the frame as it is and reports success.
    if (!wrapper) return kSuccess;
    InterfacePtr<ITBProductStyle> style(CreateProductStyle());
    if (!style) throw TBError(__FILE__, __LINE__);
    style->Initialise(UIDList(frame), wrapper, 0, 15, 0, 0);
    PMString error;
    const ErrorCode populated = style->PopulateAndApplyPaginationRules(&error);
    // The population took its own work back; the user learns why the copy is not filled.
    if (populated != kSuccess && !error.IsEmpty()) CAlert::ErrorAlert(error);
    return populated;
}
