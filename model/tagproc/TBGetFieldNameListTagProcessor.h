#pragma once
// Changes nothing: gathers the names of the fields that the visited field markers and tagged
// frames refer to, each once. Built with data source names, it gathers only the fields of
// those data sources; specifiers name no data source and always count.

#include "TBFilteredUpdateTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <set>

class TBGetFieldNameListTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    TBGetFieldNameListTagProcessor() = default;
    explicit TBGetFieldNameListTagProcessor(const K2Vector<PMString>& projectNames);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }

    // The names gathered, in ascending order.
    K2Vector<PMString> GetFieldNameList() const;

private:
    void Add(bool16 specifier, const PMString& projectName, const PMString& fieldName);

    std::set<PMString> fNames;
};
