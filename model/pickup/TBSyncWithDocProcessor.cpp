#include "TBSyncWithDocProcessor.h"

#include "ITBCommands.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "TBCustomerSpecificUtils.h"
#include "TBFieldContentContext.h"
#include "TBGraphicUtils.h"
#include "TBPictureOptions.h"
#include "TBProjectRecordHelper.h"
#include "ITBTextMarkers.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/RangeData.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IGraphicFrameData.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <filesystem>
#include <system_error>

namespace {

bool16 IsExcluded(const ITBField* field)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition && definition->GetExcludeFromSyncWithDocument();
}

// Deleted from the data source, or content left as an error text: no placement can show it.
bool16 IsInError(const ITBRecord* record, const ITBField* field)
{
    return record->GetSynchroniseStatus() == ITBRecord::kDeleted || field->IsErroneous();
}

bool SameFile(const IDFile& a, const IDFile& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a.GetPath(), b.GetPath(), error)) return true;
    return a.GetPath().lexically_normal() == b.GetPath().lexically_normal();
}

// A formatting rule decides its own placement even when its options would place images.
bool16 IsPlacedAsInlineImages(const ITBFieldDefinition* definition)
{
    return definition->GetType() != ITBFieldDefinition::kFormattingRule &&
           definition->GetPictureOptions().InsertAsInline() && definition->HasPictureSettings();
}

// Whether the definition's text comparison is one this build can make: the plain text of
// the field against the text between its markers. A tabular field's cell is compared too:
// its marker's command makes the field show that cell's content.
bool16 IsComparedAsText(const ITBFieldDefinition* definition, bool16 isCell)
{
    switch (definition->GetType()) {
        case ITBFieldDefinition::kTabular:
            return isCell;
        case ITBFieldDefinition::kFormattingRule:
        case ITBFieldDefinition::kHyperlink:
        case ITBFieldDefinition::kImportedText:
            return kFalse;
        default:
            break;
    }
    if (definition->GetType() == ITBFieldDefinition::kAlpha && definition->GetTextOptions().GetContentHasStyleTags())
        return kFalse;
    return !definition->GetUsesPageLevelFormattingRules();
}

}  // namespace

bool16 TBSyncWithDocProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                          ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData* endMarker, bool16)
{
    if (!story || !startMarker || !endMarker || !startMarker->IsFieldOrLockedFieldMarker()) return kTrue;

    TBProjectRecordHelper helper;
    if (!helper.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                           startMarker->GetFieldName(), 0)) {
        // Set on the walk's own attribute objects, not as an undoable step: the marker
        // names something that is not there to be checked.
        startMarker->SetError(kMarkerDiffers);
        endMarker->SetError(kMarkerDiffers);
        return kTrue;
    }
    ITBProject* project = helper.GetProject();
    ITBRecord* record = helper.GetRecord();
    ITBField* field = helper.GetField();

    // While the context lives, the field shows what its marker's rule command computes.
    TBFieldContentContext context(story, start, project, record, field);
    if (IsExcluded(field)) {
        startMarker->SetError(kMarkerExcluded);
        endMarker->SetError(kMarkerExcluded);
        ScheduleUpdateIfNeeded(project, record, field, PMString(), ITBField::kDocStatePlaced);
        return kTrue;
    }

    ITBField::eDocState state = ITBField::kDocStatePlaced;
    // A locked field is placed on purpose as it is: never compared.
    if (startMarker->IsFieldMarker()) {
        const RangeData content = length == 2 ? RangeData(start + 1, start + 1) : RangeData(start + 1, start + length - 1);
        state = CheckStatus(story, content, project, record, field, context.HasCommand());
    }
    ScheduleUpdateIfNeeded(project, record, field, context.GetCommand(), state);

    const int16 error = state == ITBField::kDocStateContentDiffers ? kMarkerDiffers : kMarkerMatches;
    SetMarkerError(story, start, startMarker, error);
    SetMarkerError(story, start + length - 1, endMarker, error);
    return kTrue;
}

void TBSyncWithDocProcessor::SetMarkerError(ITextModel* story, int32 index, ITBTagBoundsAttrData* marker, int16 error)
{
    if (marker->GetError() == error) return;
    // Replacing the marker attribute drops the data kept with it (a rule field's packed
    // command): carry it over.
    const PMString additional = Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, index);
    if (!Utils<ITBTextMarkers>()->ApplyCharAttribute(story, index, static_cast<ITBTagBoundsAttrData::eBoundsType>(marker->GetType()), marker->GetProjectName(),
                                           marker->GetUniqueIdentifier(), marker->GetFieldName(), error, kTrue))
        return;
    if (!additional.IsEmpty()) Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, index, additional);
}

ITBField::eDocState TBSyncWithDocProcessor::CheckStatus(ITextModel* story, const RangeData& range, ITBProject* project,
                                                        ITBRecord* record, ITBField* field, bool16 shownByCommand) const
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition || !story || !record) return ITBField::kDocStateNotPlaced;
    if (IsInError(record, field)) return ITBField::kDocStateContentDiffers;

    ITBField::eDocState state = ITBField::kDocStateNotPlaced;
    if (IsPlacedAsInlineImages(definition)) {
        state = TBCustomerSpecificUtils::InlineImageFieldContentMatches(story, range, project, record, field)
                    ? ITBField::kDocStatePlaced
                    : ITBField::kDocStateContentDiffers;
    } else if (IsComparedAsText(definition, shownByCommand)) {
        // The update's own comparison: what an update leaves alone never shows as differing.
        const ITBTextOptions& options = definition->GetTextOptions();
        state = ContentMatches(InDesign::TextRange(story, range.Start(), range.Length()), field->GetFormattedContent(),
                               options.GetIgnoreWhiteSpaceChanges() ? 1 : 0, options.GetIgnoreWhitespaceChars())
                    ? ITBField::kDocStatePlaced
                    : ITBField::kDocStateContentDiffers;
    }
    if (state != ITBField::kDocStateContentDiffers && definition->GetCheckForOvermatter() &&
        FramesOf(story).IsAnyPartOfRangeOverset(range))
        state = ITBField::kDocStateContentDiffers;
    return state;
}

const TBStoryFrameMap& TBSyncWithDocProcessor::FramesOf(ITextModel* story) const
{
    if (!fStoryFrames || fStoryFrames->GetStory() != story->GetUIDRef()) fStoryFrames.emplace(story);
    return *fStoryFrames;
}

void TBSyncWithDocProcessor::PreProcessStory(const UIDRef&)
{
    fStoryFrames.reset();
}

void TBSyncWithDocProcessor::PostProcessStory(const UIDRef&)
{
    fStoryFrames.reset();
}

void TBSyncWithDocProcessor::ScheduleUpdateIfNeeded(ITBProject* project, ITBRecord* record, ITBField* field,
                                                    const PMString& command, ITBField::eDocState state)
{
    if (!project || !record || !field) return;
    const bool differs = state == ITBField::kDocStateContentDiffers;
    field->IncrementPlacedCount(project, record, command, differs ? 1 : 0);
    if (IsFieldInErrorDuringThisPass(field)) {
        ScheduleProductErrorStateUpdate(project, record, kPanelUpdatePlacedStatus);
        return;
    }
    field->SetDocState(state);
    if (!differs) {
        ScheduleProductErrorStateUpdate(project, record, kPanelUpdatePlacedStatus);
        return;
    }
    ScheduleProductErrorStateUpdate(project, record, kPanelUpdatePlacedStatus | kPanelUpdateFieldStatus);
    FieldInError(field);
}

bool16 TBSyncWithDocProcessor::IsFieldInErrorDuringThisPass(ITBField* field) const
{
    return fFieldsInErrorThisPass.count(field) != 0;
}

void TBSyncWithDocProcessor::FieldInError(ITBField* field)
{
    fFieldsInErrorThisPass.insert(field);
}

void TBSyncWithDocProcessor::ScheduleProductErrorStateUpdate(ITBProject* project, ITBRecord*, int16 flags)
{
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (utils) utils->RedrawDSVs(flags);
}

void TBSyncWithDocProcessor::SetPageItemErrorFlag(const UIDRef& frame, ITBPageItemData::eErrorFlag flag)
{
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    if (data && data->GetError() == flag) return;
    Utils<ITBCommands> commands;
    if (!commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBSetPageItemErrorCmd(frame, flag));
    if (command && commands->ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

bool16 TBSyncWithDocProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    InterfacePtr<IGraphicFrameData> graphicFrame(frame, IID_IGRAPHICFRAMEDATA);
    if (!graphicFrame || !data || !data->IsFieldOrLockedField()) return kTrue;
    if (data->GetType() == ITBPageItemData::kLockedFieldFrame) {
        SetPageItemErrorFlag(frame, ITBPageItemData::kPageItemErrorMatches);
        return kTrue;
    }

    TBProjectRecordHelper helper;
    const bool16 resolved =
        helper.Initialise(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), 0);
    ITBProject* project = helper.GetProject();
    if (!project) return kTrue;  // its data source is not open: nothing to say about it
    ITBRecord* record = resolved ? helper.GetRecord() : nullptr;
    ITBField* field = resolved ? helper.GetField() : nullptr;
    if (resolved && IsExcluded(field)) {
        SetPageItemErrorFlag(frame, ITBPageItemData::kPageItemErrorExcluded);
        ScheduleUpdateIfNeeded(project, record, field, PMString(), ITBField::kDocStatePlaced);
        return kTrue;
    }

    PMString command;
    FrameOutcome outcome = FrameOutcome::kDiffers;
    if (resolved && !IsInError(record, field)) {
        TBFieldContentContext context(data, project, record, field, nullptr);
        command = context.GetCommand();
        outcome = CheckFrame(frame, data, project, record, field);
    }
    switch (outcome) {
        case FrameOutcome::kMatches:
            SetPageItemErrorFlag(frame, ITBPageItemData::kPageItemErrorMatches);
            ScheduleUpdateIfNeeded(project, record, field, command, ITBField::kDocStatePlaced);
            break;
        case FrameOutcome::kUnchecked:
            ScheduleUpdateIfNeeded(project, record, field, command, ITBField::kDocStateNotPlaced);
            break;
        case FrameOutcome::kDiffers:
            ScheduleUpdateIfNeeded(project, record, field, command, ITBField::kDocStateContentDiffers);
            ScheduleProductErrorStateUpdate(project, record, kPanelUpdateFieldStatus);
            SetPageItemErrorFlag(frame, ITBPageItemData::kPageItemErrorDiffers);
            break;
    }
    return kTrue;
}

TBSyncWithDocProcessor::FrameOutcome TBSyncWithDocProcessor::CheckFrame(const UIDRef& frame, ITBPageItemData* data,
                                                                        ITBProject* project, ITBRecord* record,
                                                                        ITBField* field) const
{
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    InterfacePtr<IGraphicFrameData> graphicFrame(frame, IID_IGRAPHICFRAMEDATA);
    UIDRef content;
    const bool16 holdsGraphic = !graphicFrame->IsTextFrame() && graphicFrame->HasContent() &&
                                TBGraphicUtils::GetContentUIDRef(frame, content);
    if (!holdsGraphic) {
        const bool16 emptyIsRight =
            field->GetFormattedContent().IsEmpty() && definition && !definition->GetMissingImageContentIsError();
        return emptyIsRight ? FrameOutcome::kMatches : FrameOutcome::kDiffers;
    }
    if (!definition || definition->GetType() == ITBFieldDefinition::kBarcode) return FrameOutcome::kUnchecked;
    const int32 location = definition->GetPictureOptions().GetLocationType();
    if (location != TBPictureOptions::kLocationFolder && location != TBPictureOptions::kLocationURL)
        return FrameOutcome::kUnchecked;

    IDFile file;
    int16 usedSubstitute = kFalse;
    if (field->GetImagePath(project, record, file, &usedSubstitute, nullptr, nullptr)) {
        PMString linked;
        IDFile linkedFile;
        if (!TBGraphicUtils::GetGraphicPath(frame, linked) || !FileUtils::PMStringToIDFile(linked, linkedFile) ||
            !SameFile(linkedFile, file) || usedSubstitute)
            return FrameOutcome::kDiffers;
        return std::filesystem::exists(file.GetPath()) ? FrameOutcome::kMatches : FrameOutcome::kDiffers;
    }
    if (!data->GetSpiderImport()) return FrameOutcome::kDiffers;
    PMString linked;
    IDFile linkedFile;
    return TBGraphicUtils::GetGraphicPath(frame, linked) && FileUtils::PMStringToIDFile(linked, linkedFile) &&
                   std::filesystem::exists(linkedFile.GetPath())
               ? FrameOutcome::kMatches
               : FrameOutcome::kDiffers;
}
