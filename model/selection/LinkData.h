#pragma once
// The stored form of the other vendor's catalogue links, read and written in that
// plug-in's stream order so that its documents keep their data.

#include "IWWCatalogLinkData.h"

#include "objectmodel/CPMUnknown.h"

class IPMStream;

class LinkData : public CPMUnknown<IWWCatalogLinkData> {
public:
    explicit LinkData(IPMUnknown* boss) : CPMUnknown<IWWCatalogLinkData>(boss) {}

    bool16 IsValid() const override;
    void SetDefinition(const WWLinkData& record) override;
    bool16 GetDefinition(WWLinkData& record) const override;
    WideString GetKey() const override;
    bool16 Equals(const IWWCatalogLinkData* other) const override;

    void ReadWrite(IPMStream* stream, ImplementationID);

private:
    WWLinkData fData;
    // Only carried through the stream.
    WideString fExtraText;
    int32 fExtraNumber = 0;
};
