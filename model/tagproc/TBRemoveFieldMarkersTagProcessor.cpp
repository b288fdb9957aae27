#include "TBRemoveFieldMarkersTagProcessor.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBPreferences.h"
#include "TBProjectRecordHelper.h"
#include "TBTextCommandPostProcess.h"
#include "TBTextCommandPostProcessDisabler.h"
#include "TBTextCommandPreProcessDisabler.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <string>

TBRemoveFieldMarkersTagProcessor::TBRemoveFieldMarkersTagProcessor(eRemoveFieldMarkersContext context,
                                                                   eDocumentOrBook documentOrBook)
    : fContext(context), fDocumentOrBook(documentOrBook)
{
}

TBRemoveFieldMarkersTagProcessor::TBRemoveFieldMarkersTagProcessor(ITBProductGroupWrapper* wrapper,
                                                                   eDocumentOrBook documentOrBook)
    : TBFilteredUpdateTagProcessor(wrapper), fContext(kWrapper), fDocumentOrBook(documentOrBook)
{
}

bool16 TBRemoveFieldMarkersTagProcessor::DeleteMarkerPair(ITextModel* story, int32 start, int32 length)
{
    // The processor counts the placement itself: the editing hooks would take the marker's
    // partner and content with it and count again.
    TBTextCommandPreProcessDisabler preProcessOff;
    TBTextCommandPostProcessDisabler postProcessOff;
    const UIDRef ref = story->GetUIDRef();
    return TBTextUtils::KernSafeDeleteMarkerChar(ref, start + length - 1) &&
           TBTextUtils::KernSafeDeleteMarkerChar(ref, start);
}

bool16 TBRemoveFieldMarkersTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                    ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !ShouldUpdateTextModel(story)) return kTrue;
    // Each pair with its placed count, or neither: a pair whose count cannot be lowered stays.
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBRemoveFieldMarkersKey"));
    if (startMarker->IsFieldOrLockedFieldMarker()) {
        if (IsFilteredUpdate() && !IsUpdateField(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                                 startMarker->GetFieldName()))
            return kTrue;
        if (IsOnLockedLayer(story, start, length)) {
            fLockedLayerSeen = kTrue;
            return kTrue;
        }
        if (TBPreferences::IsTaggingAndTracking() && !TBTextCommandPostProcess::IsSuspended()) {
            TBProjectRecordHelper names;
            // A marker of no known record goes without a count change.
            if (names.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                 startMarker->GetFieldName(), 0) &&
                !DecrementPlacedCountViaCommand(story->GetUIDRef().GetDataBase(), names.GetProject(), names.GetRecord(),
                                                names.GetField(), nullptr))
                return kTrue;
        }
    } else {
        // With a filter only field markers are removed.
        if (IsFilteredUpdate()) return kTrue;
        if (IsOnLockedLayer(story, start, length)) {
            fLockedLayerSeen = kTrue;
            return kTrue;
        }
    }
    if (!DeleteMarkerPair(story, start, length)) return kTrue;
    ++fRemovedCount;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBRemoveFieldMarkersTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data) return kTrue;
    if (IsFilteredUpdate() && !IsUpdateField(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName()))
        return kTrue;
    if (IsOnLockedLayer(frame)) {
        fLockedLayerSeen = kTrue;
        return kTrue;
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> clear(commands ? commands->QueryClearPageItemDataCmd(frame) : nullptr);
    if (!clear) return kFalse;
    // Only what went is counted: a frame whose tag stays is not reported as removed.
    if (CmdUtils::ProcessCommand(clear) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kTrue;
    }
    ++fRemovedCount;
    return kTrue;
}

void TBRemoveFieldMarkersTagProcessor::PreProcessStory(const UIDRef& story)
{
    TBTextUtils::CleanUpTags(story);
}

// The walk visits each table cell's text as a range of its own.
void TBRemoveFieldMarkersTagProcessor::PreProcessStoryRange(const UIDRef& story, int32 start, int32)
{
    if (fContext != kWholeDocumentOrItems) return;
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    Utils<ITBTableUtils> tables;
    Utils<ITBTableAttributeUtils> attributes;
    if (!text || !tables || !attributes) return;
    int32 column = -1, row = -1;
    InterfacePtr<ITableModel> table(tables->QueryTablePos(text, start, column, row));
    if (table) attributes->RemoveAllTableAttributes(table, GridAddress(row, column));
}

PMString TBRemoveFieldMarkersTagProcessor::GetResultText() const
{
    PMString text;
    if (fRemovedCount == 0 || fRemovedCount == 1) {
        text = PMString(fRemovedCount == 0 ? "0x53500kTBRemoveFieldMarkersNoneRemovedKey"
                                           : "0x53500kTBRemoveFieldMarkersOneRemovedKey");
        text.Translate();
    } else {
        PMString number("0x53500kTBRemoveFieldMarkersNumberRemovedKey");
        number.Translate();
        text = PMString(std::to_string(fRemovedCount).c_str(), PMString::kDontTranslateDuringCall);
        text.Append(number);
    }
    text.SetTranslatable(kFalse);
    PMString where(fDocumentOrBook != kDocument ? "0x53500kTBRemoveFieldMarkersBookStringKey"
                                                : "0x53500kTBRemoveFieldMarkersDocumentStringKey");
    where.Translate();
    std::u16string units = text.Units();
    if (const size_t at = units.find(u"~1"); at != std::u16string::npos) units.replace(at, 2, where.Units());
    PMString result{WideString(std::u16string_view(units))};
    if (fLockedLayerSeen) {
        PMString locked("0x53500kTBRemoveFieldMarkersLockedLayers");
        locked.Translate();
        result.Append(PMString("\r\r", PMString::kDontTranslateDuringCall));
        result.Append(locked);
    }
    result.SetTranslatable(kFalse);
    return result;
}

void TBRemoveFieldMarkersTagProcessor::ShowResults() const
{
    CAlert::InformationAlert(GetResultText());
}
