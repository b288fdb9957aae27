#pragma once
// ITBDSVSortOptions on the view boss (persistent) and on the set-sort-options command.
// The stream keeps each criterion's field index and direction; names come back through
// ConvertIndexToName.

#include "ITBDSVSortOptions.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVSortOptions : public CPMUnknown<ITBDSVSortOptions> {
public:
    explicit TBDSVSortOptions(IPMUnknown* boss);

    const K2Vector<SortCriteria>& GetCriteriaList() const override { return fCriteria; }
    void SetCriteriaList(const K2Vector<SortCriteria>& criteria) override;
    void Clear() override;
    void Clone(const ITBDSVSortOptions* other) override;
    bool16 Compare(const ITBDSVSortOptions* other) const override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void ConvertNameToIndex(const ITBFieldDefinitionList* definitions) override;
    void ConvertIndexToName(const ITBFieldDefinitionList* definitions) override;
    bool16 IsEmpty() const override { return fCriteria.empty() ? kTrue : kFalse; }

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    K2Vector<SortCriteria> fCriteria;
};
