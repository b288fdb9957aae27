// Carrying out a container's action: deleting, moving, copying or relinking its frame between
// version layers, creating a missing frame from the bank, or transforming the frame into
// another version's variant. Each action is one undo step, aborted when it stops early.

#include "TBVersionContainers.h"

#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBStringUtils.h"
#include "TBVersionData.h"
#include "TBVersionFrameReinstator.h"

#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

namespace {

PMString Key(const char* key)
{
    return PMString(key);
}

// A counted object kept alive for a scope: making a placeholder real, or refreshing, releases
// the container whose action is running.
class KeepAlive {
public:
    explicit KeepAlive(const TBVersionCounted* object) : fObject(object) { fObject->AddRef(); }
    ~KeepAlive() { fObject->Release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    const TBVersionCounted* fObject;
};

void ShowError(const PMString& text)
{
    if (!text.IsEmpty()) CAlert::ErrorAlert(text);
}

}  // namespace

bool16 TBContainerData::IsFrameGone() const
{
    IDataBase* db = fFrame.GetDataBase();
    return !db || !db->IsValidUID(fFrame.GetUID()) ? kTrue : kFalse;
}

bool16 TBContainerData::Delete(TBVersionData& data)
{
    Utils<ITBCommands> commands;
    if (!commands) return kFalse;
    InterfacePtr<ICommand> remove(commands->QueryDeleteCmd(data.GetAllFramesInThread(fFrame)));
    if (!remove) return kFalse;
    return commands->ProcessCommand(remove) == kSuccess ? kTrue : kFalse;
}

bool16 TBContainerData::CopyToVersion(TBVersionData& data, const VersionSlot& slot)
{
    UIDRef copy;
    PMString errorText;
    try {
        if (data.DuplicateToVersion(fFrame, slot, copy, errorText)) return kTrue;
    } catch (const TBError& failure) {
        // One version's failed copy (its own step, taken back) stops no other version's.
        errorText = failure.GetErrorText();
    }
    // An empty text: the failure was shown already.
    if (!errorText.IsEmpty()) CAlert::ErrorAlert(errorText);
    return kFalse;
}

bool16 TBContainerData::DoAction(TBVersionData& data, ContainerAction* action, int16 refresh)
{
    const KeepAlive self(this);
    if (action) {
        const KeepAlive kept(action);
        TBAbortableCmdSequenceContext sequence(1);
        const UIDRef document = ::GetUIDRef(&data);
        const UIDRef documentRoot(document.GetDataBase(),
                                  document.GetDataBase() ? document.GetDataBase()->GetRootUID() : kInvalidUID);
        const auto slotFor = [this](const PMString& version) { return VersionSlot(version, fSlotTag); };
        const bool guarded = action->fAction != ContainerAction::kDelete &&
                             action->fAction != ContainerAction::kConflicted &&
                             action->fAction != ContainerAction::kCreate;
        if (guarded && IsFrameGone()) return kFalse;
        Utils<ITBLayoutUtils> layout;
        PMString errorText;
        switch (action->fAction) {
            case ContainerAction::kDelete:
                sequence.SetName(Key("0x53500kEInstanceActionDeleteKey"));
                Delete(data);
                break;
            case ContainerAction::kMoveTo: {
                sequence.SetName(Key("0x53500kTBMoveKey"));
                if (!layout) return kFalse;
                for (const PMString& version : action->fTargets) {
                    if (!layout->DoesLayerExist(documentRoot, version) &&
                        !layout->CreateNewLayer(documentRoot, version, &errorText)) {
                        ShowError(errorText);
                        return kFalse;
                    }
                    UIDList copies(fFrame.GetDataBase());
                    // The original goes only once each version has its copy: a failed one takes
                    // the whole move back.
                    if (!data.DuplicateFrame_V2(fFrame, copies, layout->GetSpreadLayerUID(fFrame, version), nullptr)) {
                        PMString text("0x53500kTBVersionsMoveCopyFailedKey");
                        text.Translate();
                        TBStringUtils::Replace(text, PMString("~1", PMString::kDontTranslateDuringCall), version);
                        text.SetTranslatable(kFalse);
                        ShowError(text);
                        return kFalse;
                    }
                    data.ApplyVersionToFrames(copies, slotFor(version));
                }
                Delete(data);
                break;
            }
            case ContainerAction::kCopyTo:
                sequence.SetName(Key("0x53500kTBCopyKey"));
                for (const PMString& version : action->fTargets) CopyToVersion(data, slotFor(version));
                break;
            case ContainerAction::kRelinkTo:
                sequence.SetName(PMString("kTBRelinkKey", PMString::kDontTranslateDuringCall));
                if (action->fTargets.size() == 1)
                    data.ApplyVersionToFrames(UIDList(fFrame), slotFor(action->fTargets[0]));
                break;
            case ContainerAction::kRelinkAndCopyTo:
                sequence.SetName(PMString("kTBRelinkAndCopyKey", PMString::kDontTranslateDuringCall));
                if (action->fTargets.size() < 2) break;
                data.ApplyVersionToFrames(UIDList(fFrame), slotFor(action->fTargets[0]));
                for (size_t i = 1; i < action->fTargets.size(); ++i)
                    if (!CopyToVersion(data, slotFor(action->fTargets[i]))) break;
                break;
            case ContainerAction::kConflicted:
                break;
            case ContainerAction::kCreate: {
                if (!IsPlaceHolder() || action->fTargets.size() != 1) break;
                auto* placeholder = static_cast<PlaceHolderContainerData*>(this);
                const VersionFrameReinstatorPtr reinstator = placeholder->fReinstator;
                if (!reinstator) break;
                UIDRef made;
                const PMString slotName = placeholder->GetSlotName();
                if (reinstator->Reinstate(data, placeholder, action->fTargets[0], slotName, made, errorText) != 0)
                    CAlert::ErrorAlert(errorText);
                break;
            }
            case ContainerAction::kTransformTo:
                sequence.SetName(PMString("Transform", PMString::kDontTranslateDuringCall));
                for (size_t i = 0; i < action->fTargets.size() && i < action->fReinstators.size(); ++i) {
                    const VersionFrameReinstatorPtr reinstator = action->fReinstators[i];
                    if (!reinstator) continue;
                    if (reinstator->Morph(this, data, action->fTargets[i], fSlotTag, errorText) != 0) {
                        CAlert::ErrorAlert(errorText);
                        break;
                    }
                }
                break;
        }
        // The refresh writes to the document too (slot tags, banked frames): inside the
        // sequence, so that the action stays one undo step.
        if (refresh) data.Process_RefreshInternalData();
        // What was done before a failure shown above stays, as one step.
        sequence.SetState(0);
        return kTrue;
    }
    if (refresh) data.Process_RefreshInternalData();
    return kTrue;
}

bool16 TBVersionData::DoContainerAction(ContainerData* given, ContainerAction* action, int16 refresh)
{
    TBContainerData* container = Own(given);
    return container ? container->DoAction(*this, action, refresh) : kFalse;
}

ErrorCode TBVersionData::AutoPerformBestAction(const UIDRef& frame, PMString&, int16 ask)
{
    TBContainerData* container = FindContainer(frame);
    if (!container) return 1;
    if (container->fActions.Length() == 0) return 0;
    ContainerAction* best = container->fActions.GetAt(0);
    if (ask && CAlert::ModalAlert(ContainerActionText(*best), PMString("Yes"), PMString("No"), PMString(), 1,
                                  CAlert::kQuestionIcon) != 1)
        return 0;
    DoContainerAction(container, best, kTrue);
    return 0;
}
