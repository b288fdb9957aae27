#include "TBUpdateRelatedFieldsTagProcessor.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "TBProjectRecordHelper.h"

#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>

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
    fRanges.emplace_back(story, start + 1, length - 2);
    return kTrue;
}

bool16 TBUpdateRelatedFieldsTagProcessor::IsClassedAsKeyField(const ITBFieldDefinition* definition) const
{
    if (!definition) return kFalse;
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
    fRanges.insert(fRanges.end(), other.fRanges.begin(), other.fRanges.end());
}

void TBUpdateRelatedFieldsTagProcessor::AddToAffectedRecordList(ITBRecord* record)
{
    if (!record || std::find(fAffectedRecords.begin(), fAffectedRecords.end(), record) != fAffectedRecords.end())
        return;
    record->AddRef();
    fAffectedRecords.push_back(record);
}

void TBUpdateRelatedFieldsTagProcessor::RecreateFormattedContentForAffectedRecords()
{
    for (ITBRecord* record : fAffectedRecords) record->CreateRegularFieldsFormattedContent();
}

void TBUpdateRelatedFieldsTagProcessor::UpdateFields()
{
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* edited = fFields[i].GetField();
        const ITBFieldDefinition* definition = edited ? edited->GetFieldDefinition() : nullptr;
        if (!definition || IsClassedAsKeyField(definition)) continue;
        const InDesign::TextRange& range = fRanges[static_cast<size_t>(i)];
        if (!range.GetModel()) continue;
        const std::unique_ptr<WideString> text(GetTextContent(range.GetModel(), range.Start(), range.Length()));
        for (const TBProjectProductField& key : fFields) {
            if (!key.GetField() || !IsClassedAsKeyField(key.GetField()->GetFieldDefinition()) || !key.GetProject() ||
                !key.GetProduct())
                continue;
            TBProjectRecordHelper target;
            if (!target.Initialise(key.GetProject()->GetProjectName(), key.GetProduct()->GetUniqueIdentifier(),
                                   definition->GetName(), 0))
                continue;
            PMString candidate = text ? PMString(*text) : PMString();
            PrepareDocContentForFieldUpdate(target.GetRecord(), target.GetField(), candidate);
            if (target.GetField()->GetContent() == candidate) continue;
            target.GetField()->SetContent(candidate, ITBField::kContentSourceRelatedFields, nullptr);
            target.GetField()->SetUpdatedByUser(kTrue);
            AddToAffectedRecordList(target.GetRecord());
            InterfacePtr<ITBProjectUtils> utilities(target.GetProject(), IID_ITBPROJECTUTILS);
            if (utilities) utilities->RedrawDSVs(32);
        }
    }
    RecreateFormattedContentForAffectedRecords();
}
