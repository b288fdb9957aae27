#pragma once
// ITBVersionData on every document: the data source its versions come from and the field
// naming the version (persistent), and what is rebuilt in memory from that data source.
// The version settings, slots and output options come with the versions subsystem.

#include "ITBVersionData.h"
#include "objectmodel/CPMUnknown.h"

#include <map>
#include <set>
#include <vector>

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

    bool16 GetVersions(const UIDRef& frame, K2Vector<PMString>& names) const override;
    void AddRemoveVersion(const UIDRef& frame, const PMString& name, int16 add) override;
    void ClearVersions(const UIDRef& frame) override;
    bool16 AnyVisible(const K2Vector<PMString>& names) const override;
    void SetVersionVisible(const PMString& name, bool16 visible) override;
    ErrorCode AutoPerformBestAction(const UIDRef& frame, PMString& errorText, int16 single) override;
    bool16 IsReady() const override { return kFalse; }
    bool16 HasContent() const override { return kFalse; }
    ITBProductGroupWrapper* QueryWrapper(UIDRef& project) override;
    void SelectRelated(const UIDRef& frame) override;
    bool16 GetRelink(const PMString& version, const PMString& project, PMString& key, const PMString& field) override;
    bool16 _GetKeyForVersionOfRecord(ITBProject* project, ITBRecord* record, const PMString& version,
                                     PMString& key) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    ErrorCode RunScriptEvent(const char* eventName);

    PMString fDataSourceName;
    PMString fVersionFieldName;
    int32 fRefreshCount = 0;
    // Per frame, its versions in the order it joined them (an empty list: versioned, in none).
    std::map<UID, std::vector<PMString>> fFrameVersions;
    std::set<PMString> fHiddenVersions;
};
