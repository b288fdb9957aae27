#pragma once
// The merged-document settings a document remembers (on the document), and the parameter of
// the command that changes them. Documents that never got settings answer the defaults.

#include "TBID.h"
#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;

class ITBMergedDocumentData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBMERGEDDOCUMENTDATA;

    struct MergedDocument {
        PMReal fHorizontalGap{0.0};
        PMReal fVerticalGap{0.0};
        int32 fDirection{0};          // 1 fills a grid by rows, any other value by columns
        int32 fRecordsPagination{0};  // 0 one record per page range, 1 several per page, 2 one per document
        int32 fMaxPagesPerDocument{50};
        int32 fMaxDocuments{10};
        bool16 fLimitPagesPerDocument{0};
        bool16 fLimitDocuments{0};
        bool16 fRemoveEmptyFieldParas{0};
        int32 fMaxRecordsPerDocument{10};
        bool16 fLimitRecordsPerDocument{0};
        bool16 fShowReport{0};
    };

    // Takes over all the other's settings; false (and nothing marked changed) when they are
    // equal already or there is no other.
    virtual bool16 CloneData(ITBMergedDocumentData* other) = 0;
    // The held settings; writing through the pointer is not journaled.
    virtual MergedDocument* GetMergedDocument() = 0;
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation) = 0;
};
