#pragma once
// A record the other vendor's catalogue plug-in marked on text: its key and the
// formatting rule it stands for.

#include "WWCatalogIDs.h"

#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDocument;

struct WWRecordAttrData {
    WideString fKey;
    WideString fRuleName;
    bool operator==(const WWRecordAttrData&) const = default;
};

class IWWCatalogRecordAttrData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWWCATALOGRECORDATTRDATA;

    // No data source of this system stands for the other plug-in's: the document's database
    // with kInvalidUID.
    virtual UIDRef GetDataSource(const IDocument* document) const = 0;
    // A key or a rule name.
    virtual bool16 IsValid() const = 0;
    virtual void SetData(const WWRecordAttrData& record) = 0;
    // False, `record` as it was, when not valid.
    virtual bool16 GetData(WWRecordAttrData& record) const = 0;
    virtual bool16 Equals(const IWWCatalogRecordAttrData* other) const = 0;
};
