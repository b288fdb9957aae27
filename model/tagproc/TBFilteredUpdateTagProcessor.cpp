#include "TBFilteredUpdateTagProcessor.h"

#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "TBProjectProductFieldString.h"
#include "TBRuleFieldData.h"
#include "TBStringUtils.h"
#include "TBTabularData.h"
#include "ITBTextMarkers.h"

#include "base/UnicodeUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"

#include <algorithm>

namespace {

// The wrapper kinds that FindFieldsWrapper tells apart: records hold fields, groups hold wrappers.
constexpr int32 kGroupWrapper = 1;

bool EqualIgnoringCase(const PMString& a, const PMString& b)
{
    return a.IsEqual(b, false);
}

// The command a marker or frame carries with its rule field data, or empty.
PMString RuleCommandOf(const PMString& ruleFieldData)
{
    if (ruleFieldData.IsEmpty()) return PMString();
    TBRuleFieldData data;
    if (!data.SetFromString(ruleFieldData)) return PMString();
    return PMString(data.GetCommand());
}

}  // namespace

TBFilteredUpdateTagProcessor::TBFilteredUpdateTagProcessor() = default;

TBFilteredUpdateTagProcessor::TBFilteredUpdateTagProcessor(ITBProductGroupWrapper* wrapper) : fWrapper(wrapper)
{
    if (fWrapper) fWrapper->AddRef();
}

TBFilteredUpdateTagProcessor::TBFilteredUpdateTagProcessor(const K2Vector<PMString>& projectNames)
    : fUpdateProjectNames(projectNames)
{
}

TBFilteredUpdateTagProcessor::TBFilteredUpdateTagProcessor(const PMString& projectName, const PMString& fieldName)
    : fSingleFieldFilter(kTrue), fFilterProjectName(projectName), fFilterFieldName(fieldName)
{
}

TBFilteredUpdateTagProcessor::TBFilteredUpdateTagProcessor(TBRefCountedList<ITBTabularData>& tabularData)
{
    fTabularData = tabularData;
}

TBFilteredUpdateTagProcessor::TBFilteredUpdateTagProcessor(const K2Vector<TBTabularFieldUpdateCriteria>& criteria)
    : fCriteria(criteria)
{
}

TBFilteredUpdateTagProcessor::~TBFilteredUpdateTagProcessor()
{
    if (fWrapper) fWrapper->Release();
}

bool16 TBFilteredUpdateTagProcessor::IsFilteredUpdate() const
{
    return fSingleFieldFilter || fWrapper || fTabularData.Length() > 0 || !fCriteria.empty() ? kTrue : kFalse;
}

bool16 TBFilteredUpdateTagProcessor::FilteringByProject() const
{
    return fSingleFieldFilter || !fUpdateProjectNames.empty() ? kTrue : kFalse;
}

bool16 TBFilteredUpdateTagProcessor::IsUpdateProject(const PMString& projectName) const
{
    if (fSingleFieldFilter) return EqualIgnoringCase(projectName, fFilterProjectName) ? kTrue : kFalse;
    for (const PMString& name : fUpdateProjectNames)
        if (EqualIgnoringCase(projectName, name)) return kTrue;
    return kFalse;
}

bool16 TBFilteredUpdateTagProcessor::IsUpdateField(const PMString& projectName, const PMString& key,
                                                   const PMString& fieldName) const
{
    if (fSingleFieldFilter)
        return EqualIgnoringCase(projectName, fFilterProjectName) && EqualIgnoringCase(fieldName, fFilterFieldName)
                   ? kTrue
                   : kFalse;
    return IsUpdateField(fWrapper, projectName, key, fieldName);
}

bool16 TBFilteredUpdateTagProcessor::IsUpdateField(ITBProductGroupWrapper* wrapper, const PMString& projectName,
                                                   const PMString& key, const PMString& fieldName) const
{
    if (!wrapper) return kFalse;
    ITBProductGroupWrapper* record = FindFieldsWrapper(wrapper, projectName, key, fieldName);
    if (!record) return kFalse;
    if (!record->GetSelected()) {
        // A record picked through its group: every field of it is in the update.
        for (ITBProductGroupWrapper* parent = record->GetParent(); parent; parent = parent->GetParent())
            if (parent->GetSelected()) return kTrue;
        return kFalse;
    }
    const int32 selected = record->CountSelectedFields();
    for (int32 i = 0; i < selected; ++i) {
        ITBField* field = record->GetNthSelectedField(i);
        if (!field || !EqualIgnoringCase(field->GetName(), fieldName)) continue;
        if (ProjectMatches(record->GetProjectForField(field->GetName()), projectName) &&
            RecordMatches(record->GetRecordForField(field->GetName()), key))
            return kTrue;
    }
    return kFalse;
}

ITBProductGroupWrapper* TBFilteredUpdateTagProcessor::FindFieldsWrapper(ITBProductGroupWrapper* wrapper,
                                                                        const PMString& projectName,
                                                                        const PMString& key,
                                                                        const PMString& fieldName) const
{
    if (!wrapper) return nullptr;
    if (wrapper == fWrapper) {
        if (!fFieldWrappersIndexed) {
            IndexFields(fWrapper);
            fFieldWrappersIndexed = true;
        }
        const auto found = fFieldWrappers.find(PlaceOf(projectName, key, fieldName));
        return found == fFieldWrappers.end() ? nullptr : found->second;
    }
    // Type 0 is a record wrapper as much as any other type that is not a group.
    if (wrapper->GetType() != kGroupWrapper) {
        for (int32 i = 0; i < wrapper->GetNumberOfFields(); ++i) {
            ITBField* field = wrapper->GetFieldByIndex(static_cast<uint32>(i));
            if (!field || !EqualIgnoringCase(field->GetName(), fieldName)) continue;
            if (ProjectMatches(wrapper->GetProjectForFieldByIndex(static_cast<uint32>(i)), projectName) &&
                RecordMatches(wrapper->GetRecordForFieldByIndex(static_cast<uint32>(i)), key))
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

TBFilteredUpdateTagProcessor::FieldPlace TBFilteredUpdateTagProcessor::PlaceOf(const PMString& projectName,
                                                                               const PMString& key,
                                                                               const PMString& fieldName)
{
    return {projectName.Units(), key.Units(), UnicodeUtils::FoldCase(fieldName.Units())};
}

void TBFilteredUpdateTagProcessor::IndexFields(ITBProductGroupWrapper* wrapper) const
{
    if (!wrapper) return;
    if (wrapper->GetType() != kGroupWrapper) {
        for (int32 i = 0; i < wrapper->GetNumberOfFields(); ++i) {
            ITBField* field = wrapper->GetFieldByIndex(static_cast<uint32>(i));
            if (!field) continue;
            ITBProject* project = wrapper->GetProjectForFieldByIndex(static_cast<uint32>(i));
            ITBRecord* record = wrapper->GetRecordForFieldByIndex(static_cast<uint32>(i));
            fFieldWrappers.emplace(PlaceOf(project ? project->GetProjectName() : PMString(),
                                           record ? record->GetUniqueIdentifier() : PMString(), field->GetName()),
                                   wrapper);
        }
    }
    for (int32 i = 0; i < wrapper->Length(); ++i) IndexFields(wrapper->GetByIndex(static_cast<uint32>(i)));
}

bool16 TBFilteredUpdateTagProcessor::GetWrapperPlaces(std::set<std::pair<std::u16string, std::u16string>>& places) const
{
    places.clear();
    if (!fWrapper || fSingleFieldFilter || !fCriteria.empty() || fTabularData.Length() > 0) return kFalse;
    if (!fFieldWrappersIndexed) {
        IndexFields(fWrapper);
        fFieldWrappersIndexed = true;
    }
    for (const auto& [place, wrapper] : fFieldWrappers) places.emplace(std::get<0>(place), std::get<1>(place));
    return kTrue;
}

bool16 TBFilteredUpdateTagProcessor::ProjectMatches(ITBProject* project, const PMString& projectName) const
{
    if (!project) return projectName.IsEmpty() ? kTrue : kFalse;
    return project->GetProjectName() == projectName ? kTrue : kFalse;
}

bool16 TBFilteredUpdateTagProcessor::RecordMatches(ITBRecord* record, const PMString& key) const
{
    if (!record) return key.IsEmpty() ? kTrue : kFalse;
    return record->GetUniqueIdentifier() == key ? kTrue : kFalse;
}

bool16 TBFilteredUpdateTagProcessor::IsFieldInWrapper(const PMString& projectName, const PMString& key,
                                                      const PMString& fieldName) const
{
    return IsFieldInWrapper(fWrapper, projectName, key, fieldName);
}

bool16 TBFilteredUpdateTagProcessor::IsFieldInWrapper(ITBProductGroupWrapper* wrapper, const PMString& projectName,
                                                      const PMString& key, const PMString& fieldName) const
{
    if (!wrapper) return kFalse;
    for (int32 i = 0; i < wrapper->GetNumberOfFields(); ++i) {
        ITBField* field = wrapper->GetFieldByIndex(static_cast<uint32>(i));
        if (!field || !TBStringUtils::CompareFieldName(field->GetName(), fieldName)) continue;
        if (ProjectMatches(wrapper->GetProjectForFieldByIndex(static_cast<uint32>(i)), projectName) &&
            RecordMatches(wrapper->GetRecordForFieldByIndex(static_cast<uint32>(i)), key))
            return kTrue;
    }
    for (int32 i = 0; i < wrapper->Length(); ++i)
        if (IsFieldInWrapper(wrapper->GetByIndex(static_cast<uint32>(i)), projectName, key, fieldName)) return kTrue;
    return kFalse;
}

bool16 TBFilteredUpdateTagProcessor::ContainedInTabularData(const PMString& projectName, const PMString& key,
                                                            const PMString& fieldName,
                                                            const PMString& ruleFieldData) const
{
    const TBProjectProductFieldString reference(projectName, key, fieldName, RuleCommandOf(ruleFieldData));
    for (int32 i = 0; i < fTabularData.Length(); ++i) {
        ITBTabularData* data = fTabularData.GetAt(static_cast<uint32>(i));
        if (data && data->Contains(reference)) return kTrue;
    }
    return kFalse;
}

bool16 TBFilteredUpdateTagProcessor::IsUpdateField(ITextModel* textModel, int32 position,
                                                   ITBTagBoundsAttrData* startMarker) const
{
    if (!startMarker) return kFalse;
    if (fWrapper || fSingleFieldFilter)
        return IsUpdateField(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                             startMarker->GetFieldName());
    if (!fCriteria.empty() && IsUpdateFieldForTabularField(textModel, position, startMarker)) return kTrue;
    if (fTabularData.Length() > 0)
        return ContainedInTabularData(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                      startMarker->GetFieldName(),
                                      Utils<ITBTextMarkers>()->GetAdditionalMarkerData(textModel, position));
    return kFalse;
}

bool16 TBFilteredUpdateTagProcessor::IsUpdateFieldForTabularField(ITextModel* textModel, int32 position,
                                                                  ITBTagBoundsAttrData* startMarker) const
{
    if (!startMarker) return kFalse;
    PMString first;
    PMString second;
    const PMString command = RuleCommandOf(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(textModel, position));
    if (!command.IsEmpty()) TBTabularData::_GetComputedFieldCommandIDs(command, first, second);
    for (const TBTabularFieldUpdateCriteria& criterion : fCriteria) {
        if (!EqualIgnoringCase(startMarker->GetProjectName(), criterion.fDataSourceName)) continue;
        if (!EqualIgnoringCase(startMarker->GetFieldName(), criterion.fFieldName)) continue;
        if (!criterion.fSecondIdentifier.IsEmpty() && !(criterion.fSecondIdentifier == second)) continue;
        if (!criterion.fFirstIdentifier.IsEmpty() && !(criterion.fFirstIdentifier == first)) continue;
        return kTrue;
    }
    return kFalse;
}

bool16 TBFilteredUpdateTagProcessor::IsUpdateField(const UIDRef& frame, ITBPageItemData* frameData) const
{
    if (!frameData) return kFalse;
    if (fWrapper || fSingleFieldFilter)
        return IsUpdateField(frameData->GetProjectName(), frameData->GetUniqueIdentifier(), frameData->GetFieldName());
    if (fTabularData.Length() > 0) {
        InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
        const PMString data = label ? label->GetTag(PMString("TBRuleFieldDataKey")) : PMString();
        return ContainedInTabularData(frameData->GetProjectName(), frameData->GetUniqueIdentifier(),
                                      frameData->GetFieldName(), data);
    }
    return kFalse;
}

K2Vector<ITBRecord*> TBFilteredUpdateTagProcessor::CreateRecordListFromWrapper(ITBProductGroupWrapper* wrapper) const
{
    K2Vector<ITBRecord*> records;
    if (!wrapper) return records;
    // The top wrapper's own fields belong to the tree as much as its children's: a bare record
    // wrapper holds one record.
    CreateRecordListFromWrapper(wrapper, records);
    return records;
}

void TBFilteredUpdateTagProcessor::CreateRecordListFromWrapper(ITBProductGroupWrapper* wrapper,
                                                               K2Vector<ITBRecord*>& records) const
{
    if (!wrapper) return;
    // Gathered, then sorted once: inserting each in its place would move the list once per
    // record.
    const auto gather = [&records](ITBProductGroupWrapper* node, const auto& self) -> void {
        for (int32 i = 0; i < node->GetNumberOfFields(); ++i)
            if (ITBRecord* record = node->GetRecordForFieldByIndex(static_cast<uint32>(i))) records.push_back(record);
        for (int32 i = 0; i < node->Length(); ++i)
            if (ITBProductGroupWrapper* child = node->GetByIndex(static_cast<uint32>(i))) self(child, self);
    };
    gather(wrapper, gather);
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
}
