#pragma once
// ITBDSVSortOptions on the view boss (persistent) and on the set-sort-options command.

#include "ITBDSVSortOptions.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVSortOptions : public CPMUnknown<ITBDSVSortOptions> {
public:
    explicit TBDSVSortOptions(IPMUnknown* boss);

    const K2Vector<SortCriteria>& GetCriteriaList() const override { return fCriteria; }
    void SetCriteriaList(const K2Vector<SortCriteria>& criteria) override;
    void Clone(const ITBDSVSortOptions* other) override;
    bool16 Compare(const ITBDSVSortOptions* other) const override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    K2Vector<SortCriteria> fCriteria;
};
