#pragma once
// What the product a furniture frame shows answers its field look-ups from: the positions its
// kind chose, the first position whose record still resolves answering. The flat wrapper node
// the frame is filled from is made over it by the wrapper utilities and owns it. The positions
// belong to the furniture processor, which must outlive the wrapper.

#include "ITBWrapperFieldSource.h"

#include "base/K2Vector.h"

struct PositionInfo;

class TBUpdateFurnitureTagProcessorWrapper : public ITBWrapperFieldSource {
public:
    explicit TBUpdateFurnitureTagProcessorWrapper(const K2Vector<PositionInfo*>& positions);

    PMString GetTypeName() const override { return PMString("TBUpdateFurnitureTagProcessorWrapper"); }
    ITBField* GetFieldByName(const PMString& name) const override;
    ITBProject* GetProjectForField(const PMString& name) const override;
    ITBRecord* GetRecordForField(const PMString& name) const override;
    // The index is not used: the first position whose record resolves answers.
    ITBProject* GetProjectForFieldByIndex(uint32) const override;
    ITBRecord* GetRecordForFieldByIndex(uint32) const override;

    const K2Vector<PositionInfo*>& GetPositions() const { return fPositions; }

private:
    K2Vector<PositionInfo*> fPositions;
};
