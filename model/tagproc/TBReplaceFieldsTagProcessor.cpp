#include "TBReplaceFieldsTagProcessor.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFieldContentContext.h"
#include "TBProjectRecordHelper.h"
#include "TBTextCommandPreProcessDisabler.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/ModifierKeys.h"

#include <string>

TBReplaceFieldsTagProcessor::TBReplaceFieldsTagProcessor(ITBProject* project, K2Vector<PMString> fieldNames,
                                                         K2Vector<PMString> replacements, int16 anyProject)
    : fProject(project),
      fFieldNames(std::move(fieldNames)),
      fReplacements(std::move(replacements)),
      fAnyProject(anyProject)
{
    if (fProject) {
        fProject->AddRef();
        fProjectName = fProject->GetProjectName();
    }
    // Holding both keys keeps the text as it is: only frames and specifier frames change.
    fSuppressTextReplacement = IsMacControlKeyPressed() && IsShiftKeyPressed() ? kTrue : kFalse;
}

TBReplaceFieldsTagProcessor::~TBReplaceFieldsTagProcessor()
{
    if (fProject) fProject->Release();
}

void TBReplaceFieldsTagProcessor::SetLayerRestriction(ITBTagUtils::eReplaceFieldsLayerType type,
                                                      const PMString& layerName)
{
    fLayerType = type;
    fLayerName = layerName;
}

bool16 TBReplaceFieldsTagProcessor::IsProjectOf(const PMString& projectName) const
{
    return fAnyProject || projectName.IsEqual(fProjectName, false);
}

bool16 TBReplaceFieldsTagProcessor::LayerCheck(const TBTagProcessorLayerInfo& layer)
{
    if (fLayerType == ITBTagUtils::kActiveLayer && !layer.fIsCurrentLayer) return kFalse;
    if (fLayerType == ITBTagUtils::kNamedLayer && layer.fLayerName != fLayerName) return kFalse;
    if (layer.fIsLocked) {
        fLockedLayerSeen = kTrue;
        return kFalse;
    }
    return kTrue;
}

bool16 TBReplaceFieldsTagProcessor::LayerCheck(const UIDRef& frame)
{
    return LayerCheck(GetLayerInfo(frame));
}

bool16 TBReplaceFieldsTagProcessor::LayerCheck(ITextModel* story, int32 start, int32 length)
{
    for (const TBTagProcessorLayerInfo& layer : GetLayerInfo(story, start, length))
        if (!LayerCheck(layer)) return kFalse;
    return kTrue;
}

bool16 TBReplaceFieldsTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                               ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !ShouldUpdateTextModel(story)) return kTrue;
    const bool16 field = startMarker->IsFieldMarker();
    if (!field && !startMarker->IsFieldSpecifier()) return kTrue;
    for (int32 i = 0; i < fFieldNames.Length() && i < fReplacements.Length(); ++i) {
        if (field && !IsProjectOf(startMarker->GetProjectName())) continue;
        if (!startMarker->GetFieldName().IsEqual(fFieldNames[i], false) || !LayerCheck(story, start, length)) continue;
        const bool16 replaced = field ? ReplaceField(fReplacements[i], story, start, length, startMarker)
                                      : ReplaceFieldSpecifier(fReplacements[i], story, start, length);
        if (replaced) break;
    }
    return kTrue;
}

bool16 TBReplaceFieldsTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag) return kTrue;
    const ITBPageItemData::eType type = tag->GetType();
    if (type != ITBPageItemData::kFieldFrame && type != ITBPageItemData::kFieldSpecifierFrame) return kTrue;
    // The first matching pair only, as for text: pairs A to B and B to C must not carry a
    // frame on to C while the text beside it stops at B.
    for (int32 i = 0; i < fFieldNames.Length() && i < fReplacements.Length(); ++i) {
        if (type == ITBPageItemData::kFieldFrame && !IsProjectOf(tag->GetProjectName())) continue;
        if (tag->GetFieldName() != fFieldNames[i] || !LayerCheck(frame)) continue;
        const bool16 replaced = type == ITBPageItemData::kFieldFrame ? ReplaceField(fReplacements[i], frame, tag)
                                                                     : ReplaceFieldSpecifier(fReplacements[i], frame);
        if (replaced) break;
    }
    return kTrue;
}

bool16 TBReplaceFieldsTagProcessor::ReplaceField(const PMString& newField, ITextModel* story, int32 start, int32 length,
                                                 ITBTagBoundsAttrData* startMarker)
{
    if (fSuppressTextReplacement) return kFalse;
    TBAbortableCmdSequenceContext sequence(kFailure);
    const PMString projectName = startMarker->GetProjectName();
    const PMString key = startMarker->GetUniqueIdentifier();
    TBProjectRecordHelper target;
    if (!target.Initialise(projectName, key, newField, 0)) return kFalse;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    TBProjectRecordHelper old;
    if (old.Initialise(projectName, key, startMarker->GetFieldName(), 0) &&
        !DecrementPlacedCountViaCommand(db, old.GetProject(), old.GetRecord(), old.GetField(), nullptr))
        return kFalse;
    // The new field may be held by a record beside the marker's (a source record of a row
    // that joins several): the markers then name that record.
    ITBRecord* holder = target.GetProject()->FindRecordForSiblingField(old.GetRecord(), newField);
    if (!holder) return kFalse;
    if (holder != target.GetRecord()) {
        const PMString holderKey = holder->GetUniqueIdentifier();
        if (!target.Initialise(projectName, holderKey, newField, 0)) return kFalse;
    }
    TBFieldContentContext context(story, start, target.GetProject(), target.GetRecord(), target.GetField());
    ITBFieldDefinition* definition = target.GetField()->GetFieldDefinition();
    Utils<ITBTextMarkers> markers;
    if (!markers) return kFalse;
    if (definition && definition->IsFormattingRuleMarkerType())
        markers->SetAdditionalMarkerData(story, start, PMString());
    InDesign::TextRange range(story, start + 1, length - 2);
    bool16 changed = kFalse;
    bool16 removeMarkers = kFalse;
    const int32 filled = PopulateFieldContent(range, target.GetProject(), target.GetRecord(), target.GetField(),
                                              startMarker, kFalse, changed, &context, removeMarkers, nullptr);
    if (definition && range.Length() > 0) {
        TBTextUtils::ApplyCharacterStyleSheet(definition, story, range.Start(), range.Length());
        TBTextUtils::ApplyLanguage(definition, story, range.Start(), range.Length(), nullptr);
    }
    const int16 error = filled == 2 ? kTrue : kFalse;
    const PMString newKey = target.GetRecord()->GetUniqueIdentifier();
    if (!markers->ApplyCharAttribute(story, range.Start() - 1, ITBTagBoundsAttrData::eFieldStart, fProjectName, newKey,
                                     newField, error, kTrue) ||
        !markers->ApplyCharAttribute(story, range.Start() + range.Length(), ITBTagBoundsAttrData::eFieldEnd,
                                     fProjectName, newKey, newField, error, kTrue))
        return kFalse;
    if (definition && definition->GetType() == ITBFieldDefinition::kFormattingRule) {
        if (Utils<ITBTagUtils> tags; tags)
            tags->InsertFormattingRuleFieldMarkerData(range, definition, target.GetProject(), target.GetRecord(),
                                                      target.GetField(), &context);
    }
    if (removeMarkers) {
        TBTextCommandPreProcessDisabler preProcessOff;
        if (!TBTextUtils::DeleteText(story, range.Start() + range.Length(), 1) ||
            !TBTextUtils::DeleteText(story, range.Start() - 1, 1))
            return kFalse;
    } else if (!IncrementPlacedCountViaCommand(db, target.GetProject(), target.GetRecord(), target.GetField(),
                                               nullptr)) {
        return kFalse;
    }
    ++fReplacedCount;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBReplaceFieldsTagProcessor::ReplaceFieldSpecifier(const PMString& newField, ITextModel* story, int32 start,
                                                          int32 length)
{
    if (fSuppressTextReplacement) return kFalse;
    TBAbortableCmdSequenceContext sequence(kFailure);
    Utils<ITBTextMarkers> markers;
    const int32 end = start + length - 1;
    if (!markers ||
        !markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eSpecifierStart, PMString(), PMString(),
                                     newField, kFalse, kTrue) ||
        !markers->ApplyCharAttribute(story, end, ITBTagBoundsAttrData::eSpecifierEnd, PMString(), PMString(), newField,
                                     kFalse, kTrue))
        return kFalse;
    // A specifier shows its field's name.
    if ((length > 2 && !TBTextUtils::DeleteText(story, start + 1, length - 2)) ||
        !TBTextUtils::InsertText(story, newField, start + 1))
        return kFalse;
    ++fReplacedCount;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBReplaceFieldsTagProcessor::ReplaceField(const PMString& newField, const UIDRef& frame, ITBPageItemData* tag)
{
    TBAbortableCmdSequenceContext sequence(kFailure);
    TBProjectRecordHelper target;
    if (!target.Initialise(fProjectName, tag->GetUniqueIdentifier(), newField, 0)) return kFalse;
    ITBFieldDefinition* definition = target.GetField()->GetFieldDefinition();
    if (definition && definition->IsFormattingRuleMarkerType()) {
        if (Utils<ITBUtils> utils; utils) utils->ClearComputedFieldComamnd(frame);
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(
                                                frame, fProjectName, tag->GetUniqueIdentifier(), newField, int16{0})
                                          : nullptr);
    if (!retag || CmdUtils::ProcessCommand(retag) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    if (!IsShiftKeyPressed()) {
        TBUpdateDocumentTagProcessor update(nullptr);
        InterfacePtr<ITBPageItemData> retagged(frame, IID_ITBPAGEITEMDATA);
        update.ProcessAdornedFrame(frame, retagged);
    }
    ++fReplacedCount;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBReplaceFieldsTagProcessor::ReplaceFieldSpecifier(const PMString& newField, const UIDRef& frame)
{
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kFalse;
    TBAbortableCmdSequenceContext sequence(kFailure);
    // A specifier frame shows no content of the old field; one whose content cannot go is
    // counted without being retagged.
    UIDRef content;
    if (!graphics->GetContentUIDRef(frame, content) || graphics->DeleteGraphic(frame)) {
        Utils<ITBUtils> utils;
        Utils<ITBCommands> commands;
        PMString command;
        if (!utils || !utils->GetComputedFieldCommand(frame, command)) command = PMString();
        InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(frame, newField, command)
                                              : nullptr);
        if (!retag) return kFalse;
        if (CmdUtils::ProcessCommand(retag) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    ++fReplacedCount;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBReplaceFieldsTagProcessor::ProcessTable(ITableModel* table)
{
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<ITBTablePopulationData> population(attributes ? attributes->QueryTablePopulationData(table)
                                                               : nullptr);
    if (!population || population->GetType() != ITBTablePopulationData::kTabularField) return kTrue;
    ITBTablePopulationData::TabularFieldSettings& settings = population->GetTabularFieldSettings();
    if (!settings.fDataSource.IsEqual(fProjectName, false)) return kTrue;
    // The first matching pair only, as for the text and frames beside the table.
    for (int32 i = 0; i < fFieldNames.Length() && i < fReplacements.Length(); ++i) {
        if (!settings.fFieldName.IsEqual(fFieldNames[i], false)) continue;
        settings.fFieldName = fReplacements[i];
        population->Assign(table);
        break;
    }
    return kTrue;
}

PMString TBReplaceFieldsTagProcessor::GetInfoString() const
{
    return InfoString(fReplacedCount, fLockedLayerSeen);
}

PMString TBReplaceFieldsTagProcessor::InfoString(int32 replacedCount, int16 lockedLayerSeen)
{
    const auto translated = [](const char* key) {
        PMString text(key);
        text.Translate();
        return text;
    };
    PMString info;
    if (replacedCount == 0) {
        info = translated("0x53500kTBNoFieldsWereReplacedTextKey");
    } else if (replacedCount == 1) {
        info = translated("0x53500kTBOneFieldWasReplacedTextKey");
    } else {
        info = PMString(std::to_string(replacedCount).c_str(), PMString::kDontTranslateDuringCall);
        info.Append(translated("0x53500kTBNFieldsWereReplacedTextKey"));
    }
    info.Append(translated("0x53500kTBReplacedOnDocumentTextKey"));
    if (lockedLayerSeen) info.Append(translated("0x53500kTBSomeFieldsWereOnLockedLayersTextKey"));
    info.SetTranslatable(kFalse);
    return info;
}
