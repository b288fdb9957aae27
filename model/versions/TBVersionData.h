#pragma once
// ITBVersionData on every document: the data source its versions come from and the field
// naming the version (persistent), and what is rebuilt in memory from that data source.
// The version settings, slots and output options come with the versions subsystem.

#include "ITBVersionData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBVersionData : public CPMUnknown<ITBVersionData> {
public:
    explicit TBVersionData(IPMUnknown* boss);

    const PMString& GetDataSourceName() const override { return fDataSourceName; }
    void SetDataSourceName(const PMString& name) override;
    const PMString& GetVersionFieldName() const override { return fVersionFieldName; }
    void SetVersionFieldName(const PMString& name) override;

    bool16 IsVersionedDocument() const override;
    ITBProject* GetLinkedDataSource() const override;

    ErrorCode HandleSaveDocumentEvent() override;
    ErrorCode HandleCloseDocumentEvent() override;

    void Process_RefreshInternalData() override;
    int32 GetRefreshCount() const override { return fRefreshCount; }
    ErrorCode HandleLibraryDrag(const UIDList& items, ITBProductGroupWrapper* wrapper) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    ErrorCode RunScriptEvent(const char* eventName);

    PMString fDataSourceName;
    PMString fVersionFieldName;
    int32 fRefreshCount = 0;
};
