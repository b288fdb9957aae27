#pragma once
// Serves a change of a data source's key: each record's old key is composed from the values
// of the named fields ("||" before each value and at the end), and placed content whose key
// is a record's old key takes that record's current key. With partial keys a record whose
// named fields are not all there still composes a key from those it has, and a placed key
// may match a composed key only in part. The log, when one is given, lists the keys composed
// and each re-keying.

#include "TBHashedPositions.h"
#include "TBTagProcessor.h"

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

class ITBRecord;

class TBKeyExchangeTagProcessor2 : public TBTagProcessor {
public:
    TBKeyExchangeTagProcessor2(const UIDRef& document, const UIDRef& project, const K2Vector<PMString>& keyFieldNames,
                               int16 allowPartialKeys, const IDFile* logFile);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    bool16 FindNewKey(const PMString& markerKey, PMString& newKey) const;

private:
    void LogThis(const std::string& line);

    std::ofstream fLog;
    int16 fAllowPartialKeys = kFalse;
    // The old keys end to end, each ending where fOldKeyEnds says: one block, read in place
    // by every look-up, not a string apiece.
    std::u16string fOldKeyText;
    std::vector<size_t> fOldKeyEnds;
    std::vector<ITBRecord*> fRecords;  // the data source's; same index as the old keys
    TBHashedPositions fFirstOfKey;  // each old key's first place, by the key's hash

    size_t OldKeyCount() const { return fOldKeyEnds.size(); }
    std::u16string_view OldKey(size_t place) const;
    // The first place of `key` among the old keys; OldKeyCount() when it is none.
    size_t FirstPlaceOf(std::u16string_view key) const;
};
