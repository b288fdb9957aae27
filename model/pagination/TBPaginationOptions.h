#pragma once
// ITBPaginationOptions on the project boss (see there): the "pagination" element kept as it
// was read.

#include "ITBPaginationOptions.h"
#include "objectmodel/CPMUnknown.h"

class ITBXMLNode;

class TBPaginationOptions : public CPMUnknown<ITBPaginationOptions> {
public:
    explicit TBPaginationOptions(IPMUnknown* boss);
    ~TBPaginationOptions() override;
    TBPaginationOptions(const TBPaginationOptions&) = delete;
    TBPaginationOptions& operator=(const TBPaginationOptions&) = delete;

    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void SetXMLConfigurationTimestamp(uint64 timestamp) override { fTimestamp = timestamp; }
    uint64 GetXMLConfigurationTimestamp() const override { return fTimestamp; }
    bool16 Compare(const ITBPaginationOptions* other) const override;
    PMString GetLibraryLocation() const override;
    void SetLibraryLocation(const PMString& location) override;
    bool16 DoesPaginationTypeUseLibrary() const override;

private:
    // A copy of the element last read, one reference; nil before any.
    ITBXMLNode* fElement = nullptr;
    uint64 fTimestamp = 0;
};
