// Inserting field markers and placing a field's content between them.

#include "TBTextMarkers.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

bool16 TBTextMarkers::InsertFieldMarker(ITextModel* story, int32 position, int32 type, const PMString& projectName,
                                        const PMString& key, const PMString& fieldName)
{
    static const textchar kMarker = 0xFEFF;
    if (!story || !TBTextUtils::InsertText(story, &kMarker, 1, position)) return kFalse;
    return ApplyCharAttribute(story, position, type, projectName, key, fieldName, 0, 1);
}

bool16 TBTextMarkers::InsertPlainText(ITextModel* story, const PMString& text, int32 position)
{
    if (text.IsEmpty()) return kTrue;
    if (!TBTextUtils::InsertText(story, text, position)) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> taken(TBTextUtils::QueryBoundsData(story, position));
    return taken ? ClearAttribute(story, position, text.CharCount()) : kTrue;
}

bool16 TBTextMarkers::InsertTag(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                const RangeData& range, int16, int16*, PMString*)
{
    if (!project || !record || !field || !story) return kFalse;
    const int32 at = range.Start();
    const PMString& content = field->GetFormattedContent();
    const PMString projectName = project->GetProjectName();
    // All or nothing: a marker without its partner would be an orphan.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    bool placed = InsertPlainText(story, content, at) &&
                  InsertFieldMarker(story, at + content.CharCount(), ITBTagBoundsAttrData::eFieldEnd, projectName,
                                    record->GetUniqueIdentifier(), field->GetName()) &&
                  InsertFieldMarker(story, at, ITBTagBoundsAttrData::eFieldStart, projectName,
                                    record->GetUniqueIdentifier(), field->GetName());
    if (placed && !content.IsEmpty()) {
        ITBFieldDefinition* definition = field->GetFieldDefinition();
        placed = TBTextUtils::ApplyCharacterStyleSheet(definition, story, at + 1, content.CharCount());
        if (placed && definition && !definition->GetDocumentLanguage().IsEmpty())
            placed = TBTextUtils::ApplyLanguage(definition, story, at + 1, content.CharCount(), nullptr) == kSuccess;
    }
    if (!placed) {
        if (sequence) CmdUtils::AbortCommandSequence(sequence);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    if (sequence) CmdUtils::EndCommandSequence(sequence);
    return kTrue;
}
