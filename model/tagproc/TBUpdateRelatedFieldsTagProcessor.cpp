/*
 * Gathers the field markers met in a walk over text, then carries the text between them into the
 * records that the key markers name. ProcessTag or Ingest has to fill fFields and fRanges before
 * UpdateFields runs, since UpdateFields pairs the two lists by index. The ranges are plain story
 * positions, so the text must not change between collecting and updating. Records that receive a
 * new value are held with a reference until the processor is destroyed, and their formatted
 * content is rebuilt after the last write.
 */
#include "TBUpdateRelatedFieldsTagProcessor.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBProjectRecordHelper.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <algorithm>
#include <string>

TBUpdateRelatedFieldsTagProcessor::~TBUpdateRelatedFieldsTagProcessor()
{
    for (ITBRecord* record : fAffectedRecords) record->Release();
}

bool16 TBUpdateRelatedFieldsTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                     ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !startMarker->IsFieldMarker()) return kTrue;
    TBProjectRecordHelper names;
    if (!names.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                          startMarker->GetFieldName(), 0))
        return kTrue;
    fFields.push_back(TBProjectProductField(names.GetProject(), names.GetRecord(), names.GetField()));
    // The range leaves out one character at each end, where the markers sit: a tag at 10 with
    // length 7 gives start 11 and length 5. A marker whose names do not resolve has already
    // returned, so it enters neither list and the indexes stay in step.
    fRanges.emplace_back(story, start + 1, length - 2);
    return kTrue;
}

void TBUpdateRelatedFieldsTagProcessor::RefuseOnce(ITBField* edited, const char* key, const PMString& first,
                                                   const PMString& second)
{
    // Fields are told apart by pointer and remembered for the processor's lifetime, so a field
    // refused for one reason stays silent about a second one.
    if (std::find(fRefused.begin(), fRefused.end(), edited) != fRefused.end()) return;
    fRefused.push_back(edited);
    PMString message(key);
    message.Translate();
    std::u16string filled;
    const std::u16string& units = message.Units();
    // One pass over the template only: a "~2" that happens to be in the inserted text is copied as
    // it stands, and so is a "~" followed by anything but 1 or 2.
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'~' && i + 1 < units.size() && (units[i + 1] == u'1' || units[i + 1] == u'2')) {
            filled += (units[i + 1] == u'1' ? first : second).Units();
            ++i;
        } else {
            filled.push_back(units[i]);
        }
    }
    PMString text{WideString(std::u16string_view(filled))};
    // The text now holds document content, which must not be taken for a translation key.
    text.SetTranslatable(kFalse);
    CAlert::WarningAlert(text);
}

bool16 TBUpdateRelatedFieldsTagProcessor::IsClassedAsKeyField(const ITBFieldDefinition* definition) const
{
    if (!definition) return kFalse;
    // This name counts as a key even where the definition itself does not say so.
    if (definition->GetName().IsEqual(PMString("vartnr", PMString::kDontTranslateDuringCall), false)) return kTrue;
    return definition->IsKeyField();
}

bool16 TBUpdateRelatedFieldsTagProcessor::FoundKey()
{
    for (const TBProjectProductField& entry : fFields)
        if (entry.GetField() && IsClassedAsKeyField(entry.GetField()->GetFieldDefinition())) return kTrue;
    return kFalse;
}

void TBUpdateRelatedFieldsTagProcessor::Ingest(TBUpdateRelatedFieldsTagProcessor& other)
{
    for (const TBProjectProductField& entry : other.fFields) fFields.push_back(entry);
    // Both lists grow in the same order, which keeps each range at the index of its field.
    fRanges.insert(fRanges.end(), other.fRanges.begin(), other.fRanges.end());
}

void TBUpdateRelatedFieldsTagProcessor::AddToAffectedRecordList(ITBRecord* record)
{
    if (!record || std::find(fAffectedRecords.begin(), fAffectedRecords.end(), record) != fAffectedRecords.end())
        return;
    // The reference keeps the record alive until the destructor; the duplicate test above means
    // one AddRef is matched by one Release.
    record->AddRef();
    fAffectedRecords.push_back(record);
}

void TBUpdateRelatedFieldsTagProcessor::RecreateFormattedContentForAffectedRecords()
{
    for (ITBRecord* record : fAffectedRecords) record->CreateRegularFieldsFormattedContent();
}

void TBUpdateRelatedFieldsTagProcessor::UpdateFields()
{
    Utils<ITBUtils> utils;
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* edited = fFields[i].GetField();
        const ITBFieldDefinition* definition = edited ? edited->GetFieldDefinition() : nullptr;
        if (!definition || IsClassedAsKeyField(definition)) continue;
        const InDesign::TextRange& range = fRanges[static_cast<size_t>(i)];
        if (!range.GetModel()) continue;
        // Styled content is read with its style codes, as the write-back of a field reads it;
        // where the document keeps none, the field keeps its content.
        PMString shown;
        if (_GetContentForField(range.GetModel(), edited, range.Start(), range.Length(), shown) != kSuccess) {
            RefuseOnce(edited, "0x53500kTBWriteBackStyleCodesLostKey", definition->GetName(), PMString());
            continue;
        }
        for (const TBProjectProductField& key : fFields) {
            if (!key.GetField() || !IsClassedAsKeyField(key.GetField()->GetFieldDefinition()) || !key.GetProject() ||
                !key.GetProduct())
                continue;
            TBProjectRecordHelper target;
            if (!target.Initialise(key.GetProject()->GetProjectName(), key.GetProduct()->GetUniqueIdentifier(),
                                   definition->GetName(), 0))
                continue;
            // Preparing may rewrite the text, so each key's record starts from its own copy of
            // what the document shows.
            PMString candidate(shown);
            if (!utils || !utils->PrepareDocContentForWriteBack(target.GetRecord(), target.GetField(), candidate)) {
                RefuseOnce(edited, "0x53500kTBWriteBackNotANumberKey", shown, definition->GetName());
                continue;
            }
            // An unchanged value is not written, which also spares the record the user-updated
            // flag, the rebuild and the redraw.
            if (target.GetField()->GetContent() == candidate) continue;
            target.GetField()->SetContent(candidate, ITBField::kContentSourceRelatedFields, nullptr);
            target.GetField()->SetUpdatedByUser(kTrue);
            AddToAffectedRecordList(target.GetRecord());
            InterfacePtr<ITBProjectUtils> utilities(target.GetProject(), IID_ITBPROJECTUTILS);
            if (utilities) utilities->RedrawDSVs(32);
        }
    }
    // Done after all fields, so a record that took several new values is rebuilt once.
    RecreateFormattedContentForAffectedRecords();
}
