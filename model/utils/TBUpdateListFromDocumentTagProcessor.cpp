#include "TBUpdateListFromDocumentTagProcessor.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "TBProjectRecordHelper.h"
#include "ITBTextMarkers.h"

#include "base/WideString.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

bool ProjectMatches(const ITBProject* project, const PMString& projectName)
{
    return project && project->GetProjectName().IsEqual(projectName, false);
}

bool RecordMatches(const ITBRecord* record, const PMString& key)
{
    return record && record->GetUniqueIdentifier() == key;
}

// The record node (depth first, a node before its children) that shows the field of that
// data source and record.
ITBProductGroupWrapper* FindFieldsWrapper(ITBProductGroupWrapper* wrapper, const PMString& projectName,
                                          const PMString& key, const PMString& fieldName)
{
    if (!wrapper) return nullptr;
    if (wrapper->GetType() == ITBProductGroupWrapper::kRecordWrapper) {
        for (int32 i = 0; i < wrapper->GetNumberOfFields(); ++i) {
            const uint32 index = static_cast<uint32>(i);
            const ITBField* field = wrapper->GetFieldByIndex(index);
            if (field && field->GetName().IsEqual(fieldName, false) &&
                ProjectMatches(wrapper->GetProjectForFieldByIndex(index), projectName) &&
                RecordMatches(wrapper->GetRecordForFieldByIndex(index), key))
                return wrapper;
        }
    }
    for (int32 i = 0; i < wrapper->Length(); ++i) {
        if (ITBProductGroupWrapper* found =
                FindFieldsWrapper(wrapper->GetByIndex(static_cast<uint32>(i)), projectName, key, fieldName))
            return found;
    }
    return nullptr;
}

bool IsWrittenBack(const ITBFieldDefinition* definition)
{
    if (!definition || !definition->CanUpdateDataSource()) return false;
    const auto type = definition->GetType();
    // Imported text and rule results are not the field's own text; tabular cells are not
    // written back yet.
    return type != ITBFieldDefinition::kImportedText && type != ITBFieldDefinition::kFormattingRule &&
           type != ITBFieldDefinition::kTabular;
}

}  // namespace

TBUpdateListFromDocumentTagProcessor::TBUpdateListFromDocumentTagProcessor(ITBProductGroupWrapper* wrapper)
    : fWrapper(wrapper)
{
    if (fWrapper) fWrapper->AddRef();
}

TBUpdateListFromDocumentTagProcessor::~TBUpdateListFromDocumentTagProcessor()
{
    if (fWrapper) fWrapper->Release();
}

bool16 TBUpdateListFromDocumentTagProcessor::IsUpdateField(const PMString& projectName, const PMString& key,
                                                           const PMString& fieldName) const
{
    ITBProductGroupWrapper* found = FindFieldsWrapper(fWrapper, projectName, key, fieldName);
    if (!found) return kFalse;
    if (!found->GetSelected()) {
        for (ITBProductGroupWrapper* parent = found->GetParent(); parent; parent = parent->GetParent())
            if (parent->GetSelected()) return kTrue;
        return kFalse;
    }
    for (int32 n = 0; n < found->CountSelectedFields(); ++n) {
        const ITBField* field = found->GetNthSelectedField(n);
        if (!field || !field->GetName().IsEqual(fieldName, false)) continue;
        if (ProjectMatches(found->GetProjectForField(fieldName), projectName) &&
            RecordMatches(found->GetRecordForField(fieldName), key))
            return kTrue;
    }
    return kFalse;
}

bool16 TBUpdateListFromDocumentTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                        ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                                                        bool16)
{
    // Locked fields and field specifiers are never written back.
    if (!story || !startMarker || !startMarker->IsFieldMarker() || length < 2) return kTrue;
    const PMString& projectName = startMarker->GetProjectName();
    const PMString& key = startMarker->GetUniqueIdentifier();
    const PMString& fieldName = startMarker->GetFieldName();
    if (!IsUpdateField(projectName, key, fieldName)) return kTrue;

    TBProjectRecordHelper helper;
    if (!helper.Initialise(projectName, key, fieldName, 0)) return kTrue;
    ITBField* field = helper.GetField();
    if (!IsWrittenBack(field->GetFieldDefinition())) return kTrue;
    // Markers with additional data carry a rule's result, not the field's text.
    if (!Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, start).IsEmpty()) return kTrue;
    UpdateFieldFromTextContent(helper.GetProject(), helper.GetRecord(), field, story, start + 1, length - 2);
    return kTrue;
}

bool16 TBUpdateListFromDocumentTagProcessor::UpdateFieldFromTextContent(ITBProject*, ITBRecord* record,
                                                                        ITBField* field, ITextModel* story,
                                                                        int32 start, int32 length)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    Utils<ITBUtils> utils;
    if (!definition || !story || !utils) return kFalse;
    const ITBTextOptions& options = definition->GetTextOptions();
    PMString text(story->GetText(start, length));
    if (ContentMatches(text, field->GetFormattedContent(), options.GetIgnoreWhiteSpaceChanges(),
                        options.GetIgnoreWhitespaceChars()))
        return kTrue;

    utils->PrepareDocContentForFieldUpdate(record, field, text);
    if (options.GetStripOnUpdateDataSource()) text = WithoutCharacters(text, options.GetStripOnUpdateDataSourceChars());
    if (field->GetContent() == text) return kTrue;
    if (definition->IsKeyField()) {
        WarnAboutKeyUpdates();
        return kTrue;
    }
    field->SetContent(text, ITBField::kContentSourceRelatedFields, record);
    field->SetUpdatedByUser(kTrue);
    ++fWritten;
    return kTrue;
}

