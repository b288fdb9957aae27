// Field content population: how a field's current content becomes document text between
// its two markers, chosen by the field's type and text options.

#include "TBTagProcessor.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "ITBTextUtils.h"
#include "TBFieldContentContext.h"
#include "TBPictureOptions.h"
#include "TBProjectProductField.h"
#include "TBTextUtils.h"

#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

// Paths whose services come with subsystems not built yet fail visibly: recorded as the
// processor's error, never passed off as an update.
constexpr const char* kNotAvailable = " is not available yet";

PMString Unavailable(const char* what)
{
    PMString message(what, PMString::kDontTranslateDuringCall);
    message.Append(kNotAvailable);
    return message;
}

}  // namespace

int32 TBTagProcessor::PopulateFieldContent(InDesign::TextRange& range, ITBProject* dataSource, ITBRecord* record,
                                           ITBField* field, ITBTagBoundsAttrData* startMarker, bool16 update,
                                           bool16& changed, TBFieldContentContext* context, bool16& removeMarkers,
                                           TBUpdateDocumentStats*)
{
    changed = kFalse;
    removeMarkers = kFalse;
    int32 result = 0;
    ITextModel* story = range.GetModel();
    // The story grows or shrinks by exactly what this population writes, so its length
    // before and after gives the range's new length.
    const int32 spanBefore = story ? story->TotalLength() : 0;
    const auto finish = [&] {
        if (story) range.SetRange(range.Start(), range.Length() + story->TotalLength() - spanBefore);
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

    if (type == ITBFieldDefinition::kImportedText) {
        LogError(definition->GetName(), Unavailable("Placing imported text files"));
        return finish();
    }
    if (definition->GetPictureOptions().InsertAsInline() && definition->HasPictureSettings() &&
        type != ITBFieldDefinition::kFormattingRule) {
        LogError(definition->GetName(), Unavailable("Placing inline images"));
        return finish();
    }
    if (type == ITBFieldDefinition::kTabular && context && !context->HasCommand()) {
        LogError(definition->GetName(), Unavailable("Placing tabular fields as tables"));
        return finish();
    }
    const bool styled = options.GetContentHasStyleTags();
    if (type == ITBFieldDefinition::kFormattingRule) {
        LogError(definition->GetName(), Unavailable("Placing formatting-rule fields"));
        return finish();
    }
    if (type == ITBFieldDefinition::kHyperlink) {
        Utils<ITBTextUtils> textUtils;
        PMString text;
        bool16 markup = kFalse;
        if (textUtils) textUtils->BuildHyperlinkComponent(record, field, definition->GetHyperlinkLegend(), text, markup);
        if (markup) {
            LogError(definition->GetName(), Unavailable("Styled hyperlink text"));
            return finish();
        }
        if (length > 0) TBTextUtils::DeleteText(story, start, length);
        if (!text.IsEmpty() && textUtils && TBTextUtils::InsertText(story, text, start)) {
            PMString destination;
            bool16 destinationMarkup = kFalse;
            textUtils->BuildHyperlinkComponent(record, field, definition->GetHyperlinkDestination(), destination,
                                               destinationMarkup);
            int32 linked = text.CharCount();
            textUtils->InsertHyperlink(story, start, linked, destination);
        }
        result = 1;
        LogTag(startMarker, "Updated Hyperlink field");
        changed = kTrue;
        return finish();
    }
    if (type == ITBFieldDefinition::kTabular || (type == ITBFieldDefinition::kAlpha && styled)) {
        // Style codes, HTML and tables in content go in through the text styler.
        LogError(definition->GetName(), Unavailable("Styled field content"));
        return finish();
    }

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
    if (!update && merged) result = 1;
    return finish();
}
