#pragma once
// The standard auto pickup: untagged text becomes field markers of a project's records,
// by a regular template (with new records when asked), a regular expression with named
// groups, or character styles. One object serves one request and is released with it.

#include "ITBAutoPickup.h"
#include "TBAutoPickupParse.h"
#include "TBRefCountedList.h"

#include "base/WideString.h"
#include "objectmodel/CPMUnknown.h"

#include <string>
#include <utility>
#include <vector>

class ITBField;
class ITBFieldDefinition;
class ITBRecordList;
class RangeData;
class TBPickupRecordCandidates;
class TBStoryMarkerMap;

// One marker to insert: the record's key, the field's name, start (2) or end (3). The
// record and field (the project's, borrowed) are counted as placed once the start marker
// is in.
struct TBAutoPickupMarkerData {
    int32 fPosition = 0;
    PMString fKey;
    PMString fFieldName;
    int32 fBoundsType = 0;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
};
using TBAutoPickupMarkers = std::vector<TBAutoPickupMarkerData>;

class TBAutoPickup : public CPMUnknown<ITBAutoPickup> {
public:
    explicit TBAutoPickup(IPMUnknown* boss) : CPMUnknown<ITBAutoPickup>(boss) {}

    ErrorCode Pickup(const PMString& pattern, const PMString& recordEnd, int16 addNewRecords, ITBProject* project,
                     ITextModel* story, const RangeData& range) override;
    ErrorCode PickupPrototype(ITextModel* story, const RangeData& range, PMString& prototype) override;
    void GetFieldNamesFromString(const PMString& pickupTemplate, K2Vector<PMString>& names) override;
    bool16 GetEndOfRecord(const PMString& recordEnd, PMString& delimiter) override;
    int32 GetPickupType(const PMString& pattern) override;

    // The template's caret forms converted, then split into elements.
    static TBParseElements GetElements(const PMString& pickupTemplate);
    // The characters of the range, one for one (markers, anchors and U+0018 included).
    static WideString GetTextContentString(ITextModel* story, const RangeData& range);
    // The range with every run of a named character style between "<name>" and "</name>";
    // "<", ">" and "/" of the text get a "/" before them.
    static WideString GetMarkedUpString(ITextModel* story, const RangeData& range);
    // The story offset (from the range start) of an index of a marked-up string, or -1.
    static int32 StringIndexToTextIndex(const WideString& markedUp, int32 index);
    // Whether the range of the story may be made a field: it holds no marker and no anchor
    // of an owned item (table, inline, note) and lies inside no field. A field around an
    // anchor would take the table or frame with it when its content is next replaced.
    static bool16 MayBecomeField(ITextModel* story, const RangeData& range);
    // As above, asking `markers` (gathered from the story, unchanged since) whether the range
    // lies inside a field.
    static bool16 MayBecomeField(ITextModel* story, const RangeData& range, const TBStoryMarkerMap& markers);
    // Sorted by position and inserted from the highest down, each field's placement
    // counted once its start marker is in; the first failure stops it. The number of
    // markers that could not be inserted or counted (0 when all were).
    static int32 ApplyMarkers(ITextModel* story, ITBProject* project, TBAutoPickupMarkers& markers);

private:
    // The range holds no marker, no anchor of an owned item and no table anchor.
    static bool16 HoldsNoFieldOrAnchor(ITextModel* story, const RangeData& range);
    ErrorCode Pickup_Regular(const PMString& pattern, const PMString& recordEnd, int16 addNewRecords,
                             ITBProject* project, ITextModel* story, const RangeData& range);

    // Record resolution and marking up (TBAutoPickupResolve.cpp).
    int32 ResolveRecords(std::vector<TBParsedRecord>& records, ITBProject* project);
    ITBRecord* AddNewRecord(ITBProject* project);
    // 0 all handled, 3 a placed count failed, 4 a marker could not be inserted; `stoppedAt`
    // then names the field.
    int32 ProcessInReverseOrder(ITextModel* story, ITBProject* project, std::vector<TBParsedRecord>& records,
                                PMString& stoppedAt);
    int32 AssimilateNewRecords(ITBProject* project, ITextModel* story);

    // Regular expressions (TBAutoPickupRegex.cpp).
    ErrorCode Pickup_REGEX(const PMString& pattern, ITBProject* project, ITextModel* story, const RangeData& range);
    int32 Pickup_REGEX_Process(const PMString& expression, ITBProject* project, ITextModel* story,
                               const RangeData& range, const K2Vector<PMString>& names,
                               const std::vector<std::pair<PMString, int32>>& keyPairs,
                               TBPickupRecordCandidates& candidates, bool charStyles, bool logging);
    void ShowAlertOnce(const char* key, const PMString& detail = PMString());

    // Character styles (TBAutoPickupCharStyles.cpp).
    ErrorCode Pickup_CHARSTYLES(ITBProject* project, ITextModel* story, const RangeData& range);

    TBRefCountedList<ITBRecord> fNewRecords;
    int16 fAddNewRecords = 0;
    bool16 fAlertShown = kFalse;  // once per object: one request
};

namespace TBAutoPickupRegex {

// The names of the expression's named groups, in order, duplicates kept.
void GetPotentialFieldNames(const PMString& expression, K2Vector<PMString>& names);
// A group "SF:<field>" searches by <field>.
bool IsSearchForField(const PMString& name);
PMString SearchForFieldToRegularFieldName(const PMString& name);

}  // namespace TBAutoPickupRegex
