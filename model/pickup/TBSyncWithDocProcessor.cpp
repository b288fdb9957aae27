/*
 * Compares each placed field with what its record gives now and records the result on the field,
 * on the placement and in the panels. Text markers enter through ProcessTag and tagged frames
 * through ProcessAdornedFrame; both resolve the record, let the placement's command set what the
 * field shows, compare, then pass the state to ScheduleUpdateIfNeeded. CheckStatus decides for
 * text, CheckFrame for graphics. The set of differing fields lasts as long as the processor, while
 * the frame map is dropped before and after each story, so the story hooks must surround the tag
 * calls.
 */
#include "TBSyncWithDocProcessor.h"

#include "ITBBarcodeUtils.h"
#include "ITBBase64ImageImport.h"
#include "ITBCommands.h"
#include "ITBCustomerSpecificUtils.h"
#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "ITBURLAccess.h"
#include "ITBUtils.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "TBFieldContentContext.h"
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
#include "tables/ITableModel.h"
#include "text/ConditionUtils.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <filesystem>
#include <system_error>

namespace {

// A missing field or definition counts as not excluded, so callers may pass a null field.
bool16 IsExcluded(const ITBField* field)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition && definition->GetExcludeFromSyncWithDocument();
}

// Deleted from the data source, or content left as an error text: no placement can show it.
bool16 IsInError(const ITBRecord* record, const ITBField* field)
{
    // Both pointers are dereferenced unchecked: callers must have resolved record and field first.
    return record->GetSynchroniseStatus() == ITBRecord::kDeleted || field->IsErroneous();
}

// A formatting rule decides its own placement even when its options would place images.
bool16 IsPlacedAsInlineImages(const ITBFieldDefinition* definition)
{
    return definition->GetType() != ITBFieldDefinition::kFormattingRule &&
           definition->GetPictureOptions().InsertAsInline() && definition->HasPictureSettings();
}

// How a field of the definition is compared with its placement in text.
enum class TextCheck { kUnchecked, kPlain, kFormatted, kHyperlink, kTabular, kFormattingRule };

// Chooses the comparison from the definition alone, except that a tabular field shown through a
// marker command is compared as plain text. The order of the tests matters: alpha content with
// style tags is taken as formatted before the page-level rule setting is looked at.
TextCheck TextCheckOf(const ITBFieldDefinition* definition, bool16 isCell)
{
    switch (definition->GetType()) {
        case ITBFieldDefinition::kFormattingRule:
            return TextCheck::kFormattingRule;
        case ITBFieldDefinition::kHyperlink:
            return TextCheck::kHyperlink;
        case ITBFieldDefinition::kTabular:
            // A cell of a placed tabular field: its marker's command makes the field show
            // that cell's content.
            return isCell ? TextCheck::kPlain : TextCheck::kTabular;
        case ITBFieldDefinition::kImportedText:
            return TextCheck::kUnchecked;
        default:
            break;
    }
    if (definition->GetType() == ITBFieldDefinition::kAlpha && definition->GetTextOptions().GetContentHasStyleTags())
        return TextCheck::kFormatted;
    return definition->GetUsesPageLevelFormattingRules() ? TextCheck::kUnchecked : TextCheck::kPlain;
}

// Only for comparisons that really ran: it never yields kDocStateNotPlaced, which stands for "not
// checked" in this class.
ITBField::eDocState StateOf(bool16 matches)
{
    return matches ? ITBField::kDocStatePlaced : ITBField::kDocStateContentDiffers;
}

}  // namespace

bool16 TBSyncWithDocProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                          ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData* endMarker, bool16)
{
    if (!story || !startMarker || !endMarker || !startMarker->IsFieldOrLockedFieldMarker()) return kTrue;

    // The lookup goes by the start marker's names alone; the end marker only receives the same
    // error value. If it fails there is no field to count, so the method leaves before any
    // scheduling.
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
    // An excluded field is still counted and given the placed state, but its text is never
    // compared. The empty command goes in place of the context's own.
    if (IsExcluded(field)) {
        startMarker->SetError(kMarkerExcluded);
        endMarker->SetError(kMarkerExcluded);
        ScheduleUpdateIfNeeded(project, record, field, PMString(), ITBField::kDocStatePlaced);
        return kTrue;
    }

    ITBField::eDocState state = ITBField::kDocStatePlaced;
    // A locked field is placed on purpose as it is: never compared.
    if (startMarker->IsFieldMarker()) {
        // The range leaves out the two marker characters. With start 10 and length 7 the markers
        // sit at 10 and 16 and the content runs from 11 up to, not including, 16. Length 2 means
        // two adjacent markers and an empty range at 11.
        const RangeData content = length == 2 ? RangeData(start + 1, start + 1) : RangeData(start + 1, start + length - 1);
        state = CheckStatus(story, content, project, record, field, context.HasCommand());
    }
    ScheduleUpdateIfNeeded(project, record, field, context.GetCommand(), state);

    // Only a differing state gives error value 1. An unchecked range gets 0 just as a match does,
    // so the two can be told apart only by the state stored on the field.
    const int16 error = state == ITBField::kDocStateContentDiffers ? kMarkerDiffers : kMarkerMatches;
    SetMarkerError(story, start, startMarker, error);
    SetMarkerError(story, start + length - 1, endMarker, error);
    return kTrue;
}

void TBSyncWithDocProcessor::SetMarkerError(ITextModel* story, int32 index, ITBTagBoundsAttrData* marker, int16 error)
{
    // Most runs find the value unchanged; leaving here avoids rewriting the attribute in the story
    // for nothing.
    if (marker->GetError() == error) return;
    // Replacing the marker attribute drops the data kept with it (a rule field's packed
    // command): carry it over.
    const PMString additional = Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, index);
    // The type and the three names are passed back unchanged, so only the error value differs. If
    // applying fails, the extra data is not written again either.
    if (!Utils<ITBTextMarkers>()->ApplyCharAttribute(story, index, static_cast<ITBTagBoundsAttrData::eBoundsType>(marker->GetType()), marker->GetProjectName(),
                                           marker->GetUniqueIdentifier(), marker->GetFieldName(), error, kTrue))
        return;
    if (!additional.IsEmpty()) Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, index, additional);
}

ITBField::eDocState TBSyncWithDocProcessor::CheckStatus(ITextModel* story, const RangeData& range, ITBProject* project,
                                                        ITBRecord* record, ITBField* field, bool16 shownByCommand) const
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    // Past this line definition, story, record and field are all non-null, which IsInError and the
    // comparisons below rely on.
    if (!definition || !story || !record) return ITBField::kDocStateNotPlaced;
    // A deleted record or erroneous field differs whatever the text says, so neither the
    // comparison nor the overmatter test is run.
    if (IsInError(record, field)) return ITBField::kDocStateContentDiffers;

    const InDesign::TextRange text(story, range.Start(), range.Length());
    const ITBTextOptions& options = definition->GetTextOptions();
    const int16 ignoreWhiteSpace = options.GetIgnoreWhiteSpaceChanges() ? 1 : 0;
    // The starting value doubles as the answer for every branch that cannot decide: an unchecked
    // kind of field, or a utility interface that is not available.
    ITBField::eDocState state = ITBField::kDocStateNotPlaced;
    try {
        const TextCheck check = TextCheckOf(definition, shownByCommand);
        // This branch has to come before the inline-image one. The helper answers whether an
        // update is needed, hence the negation: "should update" becomes kDocStateContentDiffers.
        if (check == TextCheck::kFormattingRule) {
            Utils<ITBTagUtils> tags;
            state = tags ? StateOf(!tags->ShouldUpdateFormattingRuleField(text, definition, project, record, field))
                         : ITBField::kDocStateNotPlaced;
        } else if (IsPlacedAsInlineImages(definition)) {
            Utils<ITBCustomerSpecificUtils> inlineImages;
            // Thrown to reach the catch below, so the missing service is logged once and the
            // placement stays unchecked instead of being reported as differing.
            if (!inlineImages) throw TBError(__FILE__, __LINE__);
            state = StateOf(inlineImages->InlineImageFieldContentMatches(story, range, project, record, field));
        } else if (check == TextCheck::kHyperlink) {
            Utils<ITBTextUtils> textUtils;
            PMString link;
            bool16 hasTags = kFalse;
            if (textUtils) {
                // Builds the link text from the record and legend, and reports whether it contains
                // tags. Tagged text needs the formatted comparison; untagged text can use the
                // plain one, which honours the white-space options.
                textUtils->BuildHyperlinkComponent(record, field, definition->GetHyperlinkLegend(), link, hasTags);
                state = StateOf(hasTags ? ContentMatches_FormattedField(project, record, definition, text, link)
                                        : ContentMatches(text, link, ignoreWhiteSpace, options.GetIgnoreWhitespaceChars()));
            }
        } else if (check == TextCheck::kTabular) {
            // Placed whole its computed content is kept with its start marker; placed through
            // formatting rules the rule data tells whether it is stale.
            Utils<ITBUtils> utils;
            PMString computed;
            // The range begins right after the start marker, so Start() - 1 is the marker's own
            // index: for content from 11 the computed content is looked up at 10.
            const bool16 hasComputed = utils && utils->GetComputedContent(story, range.Start() - 1, computed);
            // Either sign is enough to compare the text itself: non-empty computed content at the
            // marker, or insertion setting 0. Only when both are absent is the rule data asked.
            if ((hasComputed && !computed.IsEmpty()) || definition->GetTabularFieldOptions().GetInsertion() == 0) {
                state = StateOf(
                    ContentMatches_FormattedField(project, record, definition, text, field->GetFormattedContent()));
            } else if (Utils<ITBTagUtils> tags; tags) {
                // A zero-length range placed on the start marker, since the rule helper is asked
                // about the marker position here and not about the content.
                const InDesign::TextRange atMarker(story, range.Start() - 1, 0);
                state = StateOf(!tags->ShouldUpdateFormattingRuleTabularField(atMarker, definition, project, record, field));
            }
        } else if (check == TextCheck::kFormatted) {
            state = StateOf(ContentMatches_FormattedField(project, record, definition, text, field->GetFormattedContent()));
        } else if (check == TextCheck::kPlain) {
            // The update's own comparison: what an update leaves alone never shows as differing.
            state = StateOf(ContentMatches(text, field->GetFormattedContent(), ignoreWhiteSpace,
                                           options.GetIgnoreWhitespaceChars()));
        }
    } catch (const TBError& error) {
        // A comparison that failed: the placement stays unchecked, never a match it did not
        // make.
        ReportUnavailable(error);
        // Resets whatever a branch had set before it threw. The overmatter test below still runs
        // after a failed comparison.
        state = ITBField::kDocStateNotPlaced;
    }
    // Text nobody sees, and the header or footer rows a table leaves out, are no overmatter.
    if (state != ITBField::kDocStateContentDiffers && definition->GetCheckForOvermatter() &&
        !IsInHiddenConditionalText(story, range) && FramesOf(story).IsAnyPartOfRangeOverset(range) &&
        !IsInsideOfSkippedHeaderOrFooter(story, range))
        state = ITBField::kDocStateContentDiffers;
    // Overset text can therefore turn a match, and also an unchecked state, into
    // kDocStateContentDiffers. The cheaper conditions stand first, so the story's frame map is
    // built only when the definition asks for the overmatter check and the text is not hidden.
    return state;
}

void TBSyncWithDocProcessor::ReportUnavailable(const TBError& error) const
{
    const PMString text = error.GetErrorText();
    // The set is keyed by the error text: insert reports false for a text already in it, so the
    // same failure at a hundred placements is logged once, while a different text is logged too.
    if (!fReportedUnavailable.insert(text.GetUTF8String()).second) return;
    // The cast is needed because CheckStatus and this method are const while LogMessage is not.
    const_cast<TBSyncWithDocProcessor*>(this)->LogMessage(text);
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging()) debug->SuperLog("%s\r\n", text.GetUTF8String().c_str());
}

bool16 TBSyncWithDocProcessor::IsInHiddenConditionalText(ITextModel* story, const RangeData& range) const
{
    // Only the start of the range is tested; it stands for the whole placement.
    return ConditionUtils::IsInHiddenTextThread(story, range.Start());
}

bool16 TBSyncWithDocProcessor::IsInsideOfSkippedHeaderOrFooter(ITextModel* story, const RangeData& range) const
{
    if (!story) return kFalse;
    GridID cellID = kInvalidGridID;
    // The owner of the text thread at the range start tells whether the text is in a table, and
    // cellID then names the cell. Text whose owner has no table model, such as ordinary body text,
    // ends at the null check below.
    const UID owner = story->GetThreadOwner(range.Start(), &cellID);
    InterfacePtr<ITableModel> table(owner.IsValid() ? InterfacePtr<ITableModel>(story->GetUIDRef().GetDataBase(), owner,
                                                                               IID_ITABLEMODEL)
                                                    : InterfacePtr<ITableModel>());
    if (!table) return kFalse;
    const GridAddress cell = table->GetGridAddress(cellID);
    if (!table->IsValidGridAddress(cell)) return kFalse;
    const RowRange header = table->GetHeaderRows();
    // Header rows form a half-open span: with start 0 and count 2, rows 0 and 1 belong and row 2
    // does not. A count of 0 matches no row. A header cell is answered here from the table's skip
    // setting and never reaches the footer test.
    if (cell.Row() >= header.start && cell.Row() < header.start + header.count) return table->GetSkipFirstHeader();
    const RowRange footer = table->GetFooterRows();
    if (cell.Row() >= footer.start && cell.Row() < footer.start + footer.count) return table->GetSkipLastFooter();
    return kFalse;
}

const TBStoryFrameMap& TBSyncWithDocProcessor::FramesOf(ITextModel* story) const
{
    // Builds the map on first use and again when another story is asked for. The returned
    // reference is valid only until the next rebuild or reset, so callers should not keep it.
    if (!fStoryFrames || fStoryFrames->GetStory() != story->GetUIDRef()) fStoryFrames.emplace(story);
    return *fStoryFrames;
}

void TBSyncWithDocProcessor::PreProcessStory(const UIDRef&)
{
    // FramesOf recognises a story by its UIDRef alone. Without this reset, a second walk of the
    // same story would be answered from the composition of the first, even if the text had changed
    // in between.
    fStoryFrames.reset();
}

void TBSyncWithDocProcessor::PostProcessStory(const UIDRef&)
{
    // Dropped at the end as well, so no map outlives the walk during which its story stayed
    // unchanged.
    fStoryFrames.reset();
}

void TBSyncWithDocProcessor::ScheduleUpdateIfNeeded(ITBProject* project, ITBRecord* record, ITBField* field,
                                                    const PMString& command, ITBField::eDocState state)
{
    // An unresolved placement arrives with a null record and field and is ignored here; its marker
    // or frame is marked by the caller.
    if (!project || !record || !field) return;
    const bool differs = state == ITBField::kDocStateContentDiffers;
    field->IncrementPlacedCount(project, record, command, differs ? 1 : 0);
    // This test has to follow the count and precede SetDocState. Take a field placed three times
    // that matches, differs, then matches: the first call stores placed, the second stores
    // differing and remembers the field, the third adds to the count and leaves before it could
    // overwrite the state.
    if (IsFieldInErrorDuringThisPass(field)) {
        ScheduleProductErrorStateUpdate(project, record, kPanelUpdatePlacedStatus);
        return;
    }
    field->SetDocState(state);
    if (!differs) {
        ScheduleProductErrorStateUpdate(project, record, kPanelUpdatePlacedStatus);
        return;
    }
    // Flags 1 and 2 combine to 3: a difference refreshes the field status besides the placed
    // status.
    ScheduleProductErrorStateUpdate(project, record, kPanelUpdatePlacedStatus | kPanelUpdateFieldStatus);
    FieldInError(field);
}

bool16 TBSyncWithDocProcessor::IsFieldInErrorDuringThisPass(ITBField* field) const
{
    return fFieldsInErrorThisPass.count(field) != 0;
}

void TBSyncWithDocProcessor::FieldInError(ITBField* field)
{
    // Fields are remembered by address, so the field objects must stay the same ones throughout
    // the run.
    fFieldsInErrorThisPass.insert(field);
}

void TBSyncWithDocProcessor::ScheduleProductErrorStateUpdate(ITBProject* project, ITBRecord*, int16 flags)
{
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    // The flags go to the project as a whole; the record plays no part in the redraw.
    if (utils) utils->RedrawDSVs(flags);
}

void TBSyncWithDocProcessor::SetPageItemErrorFlag(const UIDRef& frame, ITBPageItemData::eErrorFlag flag)
{
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    if (data && data->GetError() == flag) return;
    Utils<ITBCommands> commands;
    if (!commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBSetPageItemErrorCmd(frame, flag));
    // The global error code is cleared after a failure because a pending one would make the
    // commands that follow fail too.
    if (command && commands->ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

bool16 TBSyncWithDocProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    InterfacePtr<IGraphicFrameData> graphicFrame(frame, IID_IGRAPHICFRAMEDATA);
    if (!graphicFrame || !data || !data->IsFieldOrLockedField()) return kTrue;
    // Locked frames are flagged as matching before any lookup, so their record need not exist.
    if (data->GetType() == ITBPageItemData::kLockedFieldFrame) {
        SetPageItemErrorFlag(frame, ITBPageItemData::kPageItemErrorMatches);
        return kTrue;
    }

    TBProjectRecordHelper helper;
    // Initialise can fail with the project found but the record or field not. That case goes on
    // with both null, whereas a missing project ends the check.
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
    // Differing is the default, so a frame whose record or field cannot be found, or is in error,
    // gets that result without being compared.
    FrameOutcome outcome = FrameOutcome::kDiffers;
    if (resolved && !IsInError(record, field)) {
        // The context lives only for this block, so CheckFrame has to run inside it to see the
        // content the command gives. The command is copied out because the scheduling below needs
        // it afterwards.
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
            // Needed for an unresolved frame: the call above returns early on a null record or
            // field, and this one still refreshes the project's field status.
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
    // The field must be non-null; the definition may be null and is tested at each use below.
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    InterfacePtr<IGraphicFrameData> graphicFrame(frame, IID_IGRAPHICFRAMEDATA);
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return FrameOutcome::kDiffers;
    UIDRef content;
    // The evaluation order matters: content is filled only by the last call, so it may be used
    // only once holdsGraphic is true.
    const bool16 holdsGraphic =
        !graphicFrame->IsTextFrame() && graphicFrame->HasContent() && graphics->GetContentUIDRef(frame, content);
    if (!holdsGraphic) {
        // A frame without a graphic is right only if the field gives no content and its definition
        // does not treat a missing image as an error. Without a definition it differs.
        const bool16 emptyIsRight =
            field->GetFormattedContent().IsEmpty() && definition && !definition->GetMissingImageContentIsError();
        return emptyIsRight ? FrameOutcome::kMatches : FrameOutcome::kDiffers;
    }
    const auto outcome = [](bool16 matches) { return matches ? FrameOutcome::kMatches : FrameOutcome::kDiffers; };
    // Barcodes are handled before the picture options, since their own utility decides whether the
    // graphic still fits the field.
    if (definition && definition->GetType() == ITBFieldDefinition::kBarcode) {
        Utils<ITBBarcodeUtils> barcodes;
        return outcome(barcodes && !barcodes->NeedsUpdating(frame, field));
    }
    const TBPictureOptions options = definition ? definition->GetPictureOptions() : TBPictureOptions();
    switch (options.GetLocationType()) {
        // Content, live-URL and custom locations each have their own test and return from the
        // switch; the remaining location types go on to the file comparison below. A utility that
        // is not available counts as differing.
        case TBPictureOptions::kLocationFieldContent: {
            Utils<ITBBase64ImageImport> base64;
            return outcome(base64 && !base64->IsInError(frame, field));
        }
        case TBPictureOptions::kLocationURLLive:
            return outcome(LiveURLMatches(frame, project, record, field, options));
        case TBPictureOptions::kLocationCustom: {
            Utils<ITBImageFieldImport> import;
            return outcome(import && import->GetCustomImportKey(frame) == import->GetCustomImportKey(project, record, field));
        }
        default:
            break;
    }

    IDFile file;
    int16 usedSubstitute = kFalse;
    // With a path for the field, the linked file must be that very file and not a substitute.
    // Without one, only a frame whose data has GetSpiderImport set goes on to the link test.
    if (field->GetImagePath(project, record, file, &usedSubstitute, nullptr, nullptr)) {
        PMString linked;
        // The substitute shown for a missing image is the image's absence, even at its path.
        if (!graphics->GetGraphicPath(frame, linked) ||
            !graphics->ArePathsEqual(linked, FileUtils::SysFileToPMString(file)) || usedSubstitute)
            return FrameOutcome::kDiffers;
    } else if (!data->GetSpiderImport()) {
        return FrameOutcome::kDiffers;
    }
    bool16 upToDate = kFalse;
    // Both are required: the status query must succeed and it must report the link as up to date.
    // The right path with an outdated link still differs.
    return outcome(graphics->IsLinkAvailableAndUpToDate(content, upToDate) == kSuccess && upToDate);
}

bool16 TBSyncWithDocProcessor::LiveURLMatches(const UIDRef& frame, ITBProject* project, ITBRecord* record,
                                              ITBField* field, const TBPictureOptions& options) const
{
    bool16 usable = kFalse, outOfDate = kFalse, missing = kFalse, embedded = kFalse;
    WideString name;
    URI linked;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics || graphics->GetURILinkStatus(frame, usable, outOfDate, missing, embedded, name, linked) != kSuccess)
        return kFalse;
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (!provider) return kFalse;
    PMString url = field->GetFormattedContent();
    // The adjustment belongs to the project's data provider, so without one no address can be
    // worked out and the frame counts as differing.
    provider->AdjustURL(url);
    // A non-empty image path option replaces the address taken from the field entirely: its
    // commands are executed for this record and the result is used as it comes, without AdjustURL.
    // A command that fails means no match.
    if (!options.GetImagePath().IsEmpty()) {
        TBEmbeddedCommandParser commands(field->GetName());
        PMString result, error;
        if (!commands.ParseAndExecuteRecordOnlyCommands(project, record, options.GetImagePath(), result, &error))
            return kFalse;
        url = result;
    }
    Utils<ITBURLAccess> access;
    // The expected address is converted to the TB scheme first, so that it is compared with the
    // link's URI in the same form.
    return access && usable && linked == access->ConvertExternalURIToTBSchemeURI(WideString(url)) ? kTrue : kFalse;
}
