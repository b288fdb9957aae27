#pragma once
// The stored form of the other vendor's record attributes, in that plug-in's stream order.

#include "IWWCatalogRecordAttrData.h"

#include "objectmodel/CPMUnknown.h"

class IPMStream;

class RecordAttrData : public CPMUnknown<IWWCatalogRecordAttrData> {
public:
    explicit RecordAttrData(IPMUnknown* boss) : CPMUnknown<IWWCatalogRecordAttrData>(boss) {}

    UIDRef GetDataSource(const IDocument* document) const override;
    bool16 IsValid() const override;
    void SetData(const WWRecordAttrData& record) override;
    bool16 GetData(WWRecordAttrData& record) const override;
    bool16 Equals(const IWWCatalogRecordAttrData* other) const override;

    void ReadWrite(IPMStream* stream, ImplementationID);

private:
    WWRecordAttrData fData;
};
