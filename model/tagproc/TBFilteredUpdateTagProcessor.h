#pragma once
// Base of the processors that can be restricted to part of the data: nothing, the records
// of a product-group wrapper as selected in the panel, a list of data sources, one data
// source's field, a list of tabular data, or tabular-field criteria. The restriction is
// fixed at construction. A derived ProcessTag asks FilteringByProject/IsUpdateProject, then
// IsFilteredUpdate/IsUpdateField, before it touches a marker or frame.

#include "TBTabularFieldUpdateCriteria.h"
#include "TBTagProcessor.h"

#include "ITBTabularData.h"
#include "TBRefCountedList.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;

class TBFilteredUpdateTagProcessor : public TBTagProcessor {
public:
    TBFilteredUpdateTagProcessor();
    // Holds a reference on the wrapper.
    explicit TBFilteredUpdateTagProcessor(ITBProductGroupWrapper* wrapper);
    explicit TBFilteredUpdateTagProcessor(const K2Vector<PMString>& projectNames);
    TBFilteredUpdateTagProcessor(const PMString& projectName, const PMString& fieldName);
    explicit TBFilteredUpdateTagProcessor(TBRefCountedList<ITBTabularData>& tabularData);
    explicit TBFilteredUpdateTagProcessor(const K2Vector<TBTabularFieldUpdateCriteria>& criteria);
    ~TBFilteredUpdateTagProcessor() override;

    // A restriction to fields (the data source list alone restricts whole data sources).
    bool16 IsFilteredUpdate() const;
    bool16 FilteringByProject() const;
    // Built from tabular-field criteria: an update of the fields of some tables' cells.
    bool16 HasTabularFieldCriteria() const { return fCriteria.empty() ? kFalse : kTrue; }
    // Names of data sources and fields compare ignoring case.
    bool16 IsUpdateProject(const PMString& projectName) const;
    bool16 IsUpdateField(const PMString& projectName, const PMString& key, const PMString& fieldName) const;
    // In the wrapper: data source names and keys exactly, field names ignoring case.
    bool16 IsUpdateField(ITBProductGroupWrapper* wrapper, const PMString& projectName, const PMString& key,
                         const PMString& fieldName) const;
    // The record wrapper holding the field, depth first; no reference added.
    ITBProductGroupWrapper* FindFieldsWrapper(ITBProductGroupWrapper* wrapper, const PMString& projectName,
                                              const PMString& key, const PMString& fieldName) const;
    bool16 ProjectMatches(ITBProject* project, const PMString& projectName) const;
    bool16 RecordMatches(ITBRecord* record, const PMString& key) const;
    bool16 IsFieldInWrapper(const PMString& projectName, const PMString& key, const PMString& fieldName) const;
    bool16 IsFieldInWrapper(ITBProductGroupWrapper* wrapper, const PMString& projectName, const PMString& key,
                            const PMString& fieldName) const;
    // A field marker whose start marker character lies at `position`.
    bool16 IsUpdateField(ITextModel* textModel, int32 position, ITBTagBoundsAttrData* startMarker) const;
    bool16 IsUpdateFieldForTabularField(ITextModel* textModel, int32 position,
                                        ITBTagBoundsAttrData* startMarker) const;
    // A tagged frame; tabular criteria never match frames.
    bool16 IsUpdateField(const UIDRef& frame, ITBPageItemData* frameData) const;
    // Restricted to a wrapper: the data source names and record keys of its fields, exactly,
    // the only ones a marker must name to pass IsUpdateField. False for any other restriction.
    bool16 GetWrapperPlaces(std::set<std::pair<std::u16string, std::u16string>>& places) const;
    // Every record the wrapper tree holds, once, in pointer order; no references taken.
    K2Vector<ITBRecord*> CreateRecordListFromWrapper(ITBProductGroupWrapper* wrapper) const;
    void CreateRecordListFromWrapper(ITBProductGroupWrapper* wrapper, K2Vector<ITBRecord*>& records) const;

private:
    // Where a field of the wrapper tree is: data source name, record key and case-folded
    // field name (a missing data source or record gives an empty name or key).
    using FieldPlace = std::tuple<std::u16string, std::u16string, std::u16string>;
    static FieldPlace PlaceOf(const PMString& projectName, const PMString& key, const PMString& fieldName);
    void IndexFields(ITBProductGroupWrapper* wrapper) const;

    bool16 ContainedInTabularData(const PMString& projectName, const PMString& key, const PMString& fieldName,
                                  const PMString& ruleFieldData) const;

    ITBProductGroupWrapper* fWrapper = nullptr;
    K2Vector<PMString> fUpdateProjectNames;
    bool16 fSingleFieldFilter = kFalse;
    PMString fFilterProjectName;
    PMString fFilterFieldName;
    TBRefCountedList<ITBTabularData> fTabularData;
    K2Vector<TBTabularFieldUpdateCriteria> fCriteria;
    // The record wrapper of each field of fWrapper's tree, the first depth first, made when
    // first asked: every marker asks, and searching the tree each time would take time
    // quadratic in the records.
    mutable std::map<FieldPlace, ITBProductGroupWrapper*> fFieldWrappers;
    mutable bool fFieldWrappersIndexed = false;
};
