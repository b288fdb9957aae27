// Field content population: how a field's current content becomes document text between
// its two markers, chosen by the field's type and text options.

#include "TBTagProcessor.h"

#include "ITBCustomerSpecificUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "ITBTextStyler.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBFieldContentContext.h"
#include "TBPictureOptions.h"
#include "TBPlaceCountSuspension.h"
#include "TBProjectProductField.h"
#include "TBTextUtils.h"

#include "TBAbortableCmdSequenceContext.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

// A path whose service is missing from the utility boss (a broken installation) fails
// visibly: recorded as the processor's error, never passed off as an update.
PMString Unavailable(const char* what)
{
    PMString message(what, PMString::kDontTranslateDuringCall);
    message.Append(" needs a service of the model plug-in that is missing.");
    return message;
}

// A placer's failure, thrown or answered, becomes the processor's error under the field's
// name: one field that cannot be placed does not stop the run. Placers undo their own
// partial changes before they throw.
template <typename Place>
bool16 Logged(TBTagProcessor& processor, const ITBFieldDefinition* definition, Place&& place)
{
    PMString error;
    bool16 done = kFalse;
    try {
        done = place(error);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    }
    if (!done && !error.IsEmpty()) processor.LogError(definition->GetName(), error);
    return done;
}

// A tabular field placed as a host table or through formatting rules, by its insertion.
void PlaceTabularField(TBTagProcessor& processor, ITBFieldDefinition* definition, ITBProject* dataSource,
                       ITBRecord* record, ITBField* field, ITextModel* story, int32 start, int32 length,
                       bool16& changed, bool16& removeMarkers, TBUpdateDocumentStats* statistics)
{
    const auto logged = [&](auto&& place) { return Logged(processor, definition, place); };
    Utils<ITBTextMarkers> markers;
    if (!markers) {
        processor.LogError(definition->GetName(), Unavailable("Placing tabular fields"));
        return;
    }
    changed = logged([&](PMString& error) {
        int32 count = 0;
        return markers->InsertTag_TabularField(dataSource, record, field, story, RangeData(start, start + length),
                                               kFalse, count, error, statistics);
    });
    // A placed table takes the markers' place; rules keep them and remember what they placed.
    // Markers of a table that could not be placed stay, so that the field can be updated later.
    if (definition->GetTabularFieldOptions().GetInsertion() == TBTabularFieldOptions::kInsertTable) {
        removeMarkers = changed;
        return;
    }
    logged([&](PMString& error) {
        return Utils<ITBTagUtils>()->InsertFormattingRuleTabularFieldMarkerData(
            InDesign::TextRange(story, start - 1, 0), dataSource, record, field, error);
    });
}

}  // namespace

int32 TBTagProcessor::PopulateFieldContent(InDesign::TextRange& range, ITBProject* dataSource, ITBRecord* record,
                                           ITBField* field, ITBTagBoundsAttrData* startMarker, bool16 update,
                                           bool16& changed, TBFieldContentContext* context, bool16& removeMarkers,
                                           TBUpdateDocumentStats* statistics)
{
    changed = kFalse;
    removeMarkers = kFalse;
    int32 result = 0;
    ITextModel* story = range.GetModel();
    // The thread holding the field grows or shrinks by exactly what this population writes
    // there (codes kept as hidden text go to threads of their own), so its span before and
    // after gives the range's new length.
    const int32 at = range.Start();
    const int32 spanBefore = story ? story->GetStoryThreadSpan(at) : 0;
    const auto finish = [&] {
        if (story) range = InDesign::TextRange(story, at, range.Length() + story->GetStoryThreadSpan(at) - spanBefore);
        return result;
    };
    if (!story || !field) return finish();

    if (context) {
        const TBProjectProductField& linked = context->GetLinkedField();
        if (linked.GetProject() && linked.GetProduct() && linked.GetField()) {
            dataSource = linked.GetProject();
            record = linked.GetProduct();
            field = linked.GetField();
        }
    }
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) return finish();
    LogTag(startMarker, "Determining field type");

    const ITBTextOptions& options = definition->GetTextOptions();
    const int32 type = definition->GetType();
    const int32 start = range.Start();
    const int32 length = range.Length();
    if (length > 0 && !definition->GetDocumentLanguage().IsEmpty())
        TBTextUtils::ApplyLanguage(definition, story, start, length, nullptr);

    // Written content reports 2 while the field's content is in error (it then reads empty).
    const auto written = [&] { return field->IsErroneous() ? 2 : 1; };
    const auto populatePlainText = [&] {
        const PMString& content = field->GetFormattedContent();
        if (update && ContentMatches(range, content, options.GetIgnoreWhiteSpaceChanges() ? 1 : 0,
                                     options.GetIgnoreWhitespaceChars())) {
            LogTag(startMarker, "Content matched, no update");
            return finish();
        }
        const bool merged = TBTextUtils::FieldSensitiveMerge(story, start, length, field, content, update);
        if (merged) {
            changed = kTrue;
            LogTag(startMarker, "Merged new content");
        } else {
            LogTag(startMarker, "Failed to merge new content");
        }
        // Insert mode reports what it placed; a merge that failed placed nothing.
        if (!update && merged) result = written();
        return finish();
    };
    if (TakesPlainText(definition)) return populatePlainText();

    if (type == ITBFieldDefinition::kImportedText) {
        Utils<ITBTextMarkers> markers;
        if (!markers) {
            LogError(definition->GetName(), Unavailable("Placing imported text files"));
            return finish();
        }
        // The file's text takes the place of the markers and content, with markers of its own:
        // the old markers are not counted out, as the new ones are not counted in. The caller
        // moves the count where the field changes.
        const TBPlaceCountSuspension sameField(0);
        result = markers->InsertTag_ImportedText(dataSource, record, field, story,
                                                 RangeData(start - 1, start + length + 1), kTrue);
        changed = kTrue;
        return finish();
    }
    if (definition->GetPictureOptions().InsertAsInline() && definition->HasPictureSettings() &&
        type != ITBFieldDefinition::kFormattingRule) {
        Utils<ITBCustomerSpecificUtils> inlineImages;
        if (!inlineImages) {
            LogError(definition->GetName(), Unavailable("Placing inline images"));
            return finish();
        }
        changed = Logged(*this, definition, [&](PMString& error) {
            bool16 rebuilt = kFalse;
            return inlineImages->UpdateInlineImageField(startMarker, story, RangeData(start, start + length),
                                                        dataSource, record, field, &rebuilt, error);
        });
        return finish();
    }
    if (type == ITBFieldDefinition::kTabular && context && !context->HasCommand()) {
        PlaceTabularField(*this, definition, dataSource, record, field, story, start, length, changed, removeMarkers,
                          statistics);
        return finish();
    }
    const bool styled = options.GetContentHasStyleTags();
    const bool16 hasHTML = options.GetContentHasHTMLTags();
    Utils<ITBTextStyler> styler;
    const auto insertStyled = [&](const PMString& text, int32 at) {
        int32 inserted = 0;
        if (styler) styler->InsertText(definition, record, story, dataSource, at, text, inserted, hasHTML, kFalse);
        return inserted;
    };
    const bool preserveLocal =
        update && type == ITBFieldDefinition::kAlpha && styled && options.GetPreserveLocalFormattingOnUpdate();
    if (preserveLocal && !options.GetEmbedTagsInContent()) {
        if (!styler) {
            LogError(definition->GetName(), Unavailable("The text styler"));
            return finish();
        }
        const PMString& formatted = field->GetFormattedContent();
        PMString plain;
        bool16 holdsTable = kFalse;
        styler->RemoveStyleCodes(definition, record, dataSource, formatted, plain, hasHTML, holdsTable);
        if (holdsTable) {
            if (length > 0) TBTextUtils::DeleteText(story, start, length);
            insertStyled(formatted, start);
            result = written();
            LogTag(startMarker, "Updated formatted field");
            changed = kTrue;
            return finish();
        }
        if (ContentMatches(range, plain, options.GetIgnoreWhiteSpaceChanges() ? 1 : 0,
                           options.GetIgnoreWhitespaceChars())) {
            LogTag(startMarker, "Content matched, no update");
        } else if (TBTextUtils::FieldSensitiveMerge(story, start, length, field, plain, update)) {
            changed = kTrue;
            LogTag(startMarker, "Merged new content");
        } else {
            LogTag(startMarker, "Failed to merge new content");
        }
        return finish();
    }
    if (type == ITBFieldDefinition::kFormattingRule) {
        Utils<ITBTagUtils> tags;
        if (!tags) {
            LogError(definition->GetName(), Unavailable("Placing formatting-rule fields"));
            return finish();
        }
        // Under a specifier the rule is always placed; a field's only when it is stale.
        if (startMarker && startMarker->IsFieldMarker() &&
            !tags->ShouldUpdateFormattingRuleField(range, definition, dataSource, record, field))
            return finish();
        {
            // The placement deletes the old text first: a rule that cannot be placed leaves it.
            TBAbortableCmdSequenceContext placement(kFailure);
            changed = Logged(*this, definition, [&](PMString& error) {
                int32 count = 0;
                return tags->InsertFormattingRuleField(range, dataSource, definition, record, count, error);
            });
            placement.SetState(changed ? kSuccess : kFailure);
        }
        if (changed) {
            const InDesign::TextRange placed(story, start, length + story->GetStoryThreadSpan(at) - spanBefore);
            tags->InsertFormattingRuleFieldMarkerData(placed, definition, dataSource, record, field, context);
            LogTag(startMarker, "Updated Formatting Rule field");
        }
        return finish();
    }
    if (type == ITBFieldDefinition::kHyperlink) {
        Utils<ITBTextUtils> textUtils;
        PMString text;
        bool16 markup = kFalse;
        if (textUtils)
            textUtils->BuildHyperlinkComponent(record, field, definition->GetHyperlinkLegend(), text, markup);
        if (markup && !styler) {
            LogError(definition->GetName(), Unavailable("The text styler"));
            return finish();
        }
        if (length > 0) TBTextUtils::DeleteText(story, start, length);
        int32 linked = text.CharCount();
        bool inserted = false;
        if (!text.IsEmpty() && textUtils) {
            if (markup) {
                linked = 0;
                styler->InsertText(definition, record, story, dataSource, start, text, linked, kTrue, kFalse);
                inserted = linked > 0;
            } else {
                inserted = TBTextUtils::InsertText(story, text, start);
            }
        }
        if (inserted) {
            PMString destination;
            bool16 destinationMarkup = kFalse;
            textUtils->BuildHyperlinkComponent(record, field, definition->GetHyperlinkDestination(), destination,
                                               destinationMarkup);
            textUtils->InsertHyperlink(story, start, linked, destination);
        }
        result = written();
        LogTag(startMarker, "Updated Hyperlink field");
        changed = kTrue;
        return finish();
    }
    if (type == ITBFieldDefinition::kTabular || (type == ITBFieldDefinition::kAlpha && styled)) {
        // Style codes, HTML and tables in content go in through the text styler.
        if (!styler) {
            LogError(definition->GetName(), Unavailable("The text styler"));
            return finish();
        }
        const PMString& formatted = field->GetFormattedContent();
        if (options.GetEmbedTagsInContent() &&
            ContentMatches_FormattedField(dataSource, record, definition, range, formatted)) {
            LogTag(startMarker, "Content matched, no update");
            return finish();
        }
        int32 inserted = 0;
        styler->ReplaceText(definition, record, story, dataSource, start, length, formatted, inserted, hasHTML);
        result = written();
        LogTag(startMarker, "Updated formatted field");
        changed = kTrue;
        return finish();
    }
    return populatePlainText();
}

bool16 TBTagProcessor::TakesPlainText(ITBFieldDefinition* definition)
{
    if (!definition) return kFalse;
    const int32 type = definition->GetType();
    if (type == ITBFieldDefinition::kImportedText || type == ITBFieldDefinition::kFormattingRule ||
        type == ITBFieldDefinition::kHyperlink || type == ITBFieldDefinition::kTabular)
        return kFalse;
    if (definition->GetPictureOptions().InsertAsInline() && definition->HasPictureSettings()) return kFalse;
    return type == ITBFieldDefinition::kAlpha && definition->GetTextOptions().GetContentHasStyleTags() ? kFalse : kTrue;
}

bool16 TBTagProcessor::ShowsPlainContent(const InDesign::TextRange& range, ITBField* field)
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!range.GetModel() || !TakesPlainText(definition) || !definition->GetDocumentLanguage().IsEmpty())
        return kFalse;
    const ITBTextOptions& options = definition->GetTextOptions();
    return ContentMatches(range, field->GetFormattedContent(), options.GetIgnoreWhiteSpaceChanges() ? 1 : 0,
                          options.GetIgnoreWhitespaceChars());
}
