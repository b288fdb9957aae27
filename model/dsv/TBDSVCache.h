#pragma once
// ITBDSVCache on the view boss (persistent): the block of cached rows, its length and the
// cache's state. The rows frame their own entries; the block is walked only within its
// length.

#include "ITBDSVCache.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class IPMStream;
class TBTableRow;

class TBDSVCache : public CPMUnknown<ITBDSVCache> {
public:
    explicit TBDSVCache(IPMUnknown* boss);

    bool16 Save() override;
    bool16 IsEmpty() const override { return fBlock.empty() ? kTrue : kFalse; }
    bool16 IsActive() const override { return fState != 0 ? kTrue : kFalse; }
    bool16 IsPermanent() const override { return fState == 1 ? kTrue : kFalse; }
    void SetState(int16 state) override;
    int16 GetState() const override { return fState; }
    ITBRecordList* QueryCachedProducts() const override;
    void Flush() override;
    bool16 ContainsUnknowns() const override;
    void Clone(const ITBDSVCache* other) override;
    void PopulateTable(bool16& hasGroups) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    // The rows of the block in display order (the children of open groups after their
    // group), each with the reference the caller takes over; nil without a project.
    bool BuildRows(std::vector<TBTableRow*>& rows, bool16& hasGroups) const;

    std::vector<uint8> fBlock;
    int16 fState = 0;
};
