#pragma once
// Collects the fields a walk meets, in text and as field frames, resolved to their live
// project, record and field; fields that do not resolve are left out, and so are field
// specifiers and locked fields. A field placed twice gives two entries, in walk order.

#include "TBProjectProductField.h"
#include "TBTagProcessor.h"

#include "base/K2Vector.h"

class ITBProjectManager;
class PMString;

class TBSelectedFieldsTagProcessor : public TBTagProcessor {
public:
    enum eDataSourceLoadPolicy : int32 {
        // Only data sources that are already open count.
        kUseOpenDataSources = 0,
        // A marker's data source is opened first when it is stored but not open.
        kOpenDataSources = 1,
    };

    TBSelectedFieldsTagProcessor(K2Vector<TBProjectProductField>& output,
                                 eDataSourceLoadPolicy policy = kUseOpenDataSources);
    ~TBSelectedFieldsTagProcessor() override;
    TBSelectedFieldsTagProcessor(const TBSelectedFieldsTagProcessor&) = delete;
    TBSelectedFieldsTagProcessor& operator=(const TBSelectedFieldsTagProcessor&) = delete;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

private:
    void Append(const PMString& project, const PMString& key, const PMString& field);

    K2Vector<TBProjectProductField>& fOutput;
    eDataSourceLoadPolicy fLoadPolicy;
    ITBProjectManager* fProjectManager = nullptr;
};
