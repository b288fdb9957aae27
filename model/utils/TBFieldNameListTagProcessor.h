#pragma once
// Gathers the names of the fields met by a walk, each once, in the order first met: of
// marked text and of tagged frames and stories. Limited to a list of names, it gathers only
// the names in that list.

#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class TBFieldNameListTagProcessor : public TBTagProcessor {
public:
    TBFieldNameListTagProcessor() = default;
    explicit TBFieldNameListTagProcessor(const K2Vector<PMString>& wanted);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    const K2Vector<PMString>& GetFieldNameList() const { return fNames; }

private:
    void Add(const PMString& name);

    bool fLimited = false;
    K2Vector<PMString> fWanted;
    K2Vector<PMString> fNames;
};
