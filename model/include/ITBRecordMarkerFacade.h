#pragma once
// The record marker service on the utility boss: where the records placed by formatting
// rules begin and end in a story. A record marker is a U+FEFF character carrying the
// record-marker attribute (kTBRecordMarkerAttrBoss); a start marker and its end marker
// bracket the text placed for one record set, and pairs nest like brackets.
//
// Error codes are 0 for success and 1 for failure unless a host command answered another
// code. Applying an attribute equal to the one a character already carries answers 1 and
// changes nothing: for SetMarkerData, UpdateMarkerData and ApplyCharAttribute, 1 includes
// "already equal".

#include "ITBRecordMarkerAttrData.h"
#include "TBHierarchicalRangeData.h"
#include "TBID.h"
#include "base/K2Vector.h"
#include "base/RangeData.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;
class ITBRuleData;
class ITextModel;
namespace InDesign {
class TextRange;
}

class ITBRecordMarkerFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRECORDMARKERFACADE;
    using eRecordMarkerBoundsType = ITBRecordMarkerAttrData::eRecordMarkerBoundsType;

    // A U+FEFF at `position` carrying a marker of `bounds`, with the wrapper's record sets
    // and the rule's name and revision when given. Both steps or neither: a character whose
    // data cannot be set does not stay.
    virtual ErrorCode InsertMarkerCharacter(ITextModel* story, int32 position, eRecordMarkerBoundsType bounds,
                                            const ITBProductGroupWrapper* wrapper, ITBRuleData* rule) const = 0;
    // A new record-marker attribute belonging to no document (one reference).
    virtual IPMUnknown* CreateNewAttribute() const = 0;
    // Takes the record-marker attribute off the range's characters.
    virtual ErrorCode ClearAttribute(const InDesign::TextRange& range) const = 0;
    // Repairs a whole story: deletes marker characters without a partner (unless they
    // anchor a note or hidden text) and clears the attribute where it spread onto other
    // characters or holds no valid type.
    virtual ErrorCode RemoveInvalidAttributes(ITextModel* story) const = 0;
    // Moves `start` back to the start marker opening the record around it, when the first
    // marker met going backwards is a start marker; the length grows by the distance.
    virtual ErrorCode AdjustRangeToPrevStartMarker(ITextModel* story, int32& start, int32& length) const = 0;
    // The data of the record-marker attribute at `position` (one reference), or nil.
    virtual ITBRecordMarkerAttrData* QueryRecordMarkerDataAt(ITextModel* story, int32 position) const = 0;
    // Appends the records of the story thread holding `start` as trees, each record holding
    // the records inside it.
    virtual ErrorCode GetRecordMarkersInRangeHierarchically(ITextModel* story, int32 start, int32 length,
                                                            K2Vector<TBHierarchicalRangeData>& out) const = 0;
    // Refreshes the marker's record count, modification time and rule data; its type stays.
    virtual ErrorCode UpdateMarkerData(ITextModel* story, int32 position, ITBProductGroupWrapper* wrapper,
                                       ITBRuleData* rule) const = 0;
    // An independent attribute with the same data (one reference); nil when either lacks a
    // part.
    virtual IPMUnknown* CopyAttribute(const IPMUnknown* source) const = 0;
    // Applies `attribute` to the one character at `position`.
    virtual ErrorCode ApplyCharAttribute(ITextModel* story, int32 position, IPMUnknown* attribute) const = 0;
    // A U+FEFF carrying a start or end marker.
    virtual bool16 IsRecordMarker(ITextModel* story, int32 position) const = 0;
    virtual ErrorCode AdjustRangeToEnclosingRecordMarkers(ITextModel* story, int32& start, int32& length) = 0;
    // Grows a selection to the whole record it starts in.
    virtual void ExtendSelection(ITextModel* story, int32& start, int32& length) const = 0;
    // Fills `ranges` (cleared first) with the records, start marker to end marker included,
    // sorted by start. With `outermostOnly` the walk covers [start, start + length) and keeps
    // only records no other one contains; without it the walk covers the story thread holding
    // `start`, so a record may begin before `start` or end after the range. Answers 1 when no
    // thread holds `start`, else 0.
    virtual ErrorCode GetRecordMarkersInRange(ITextModel* story, int32 start, int32 length, K2Vector<RangeData>& ranges,
                                              bool16 outermostOnly) const = 0;
    // Gives the character at `position` a new marker of `bounds` with the wrapper's record
    // sets and the rule's data when given.
    virtual ErrorCode SetMarkerData(ITextModel* story, int32 position, eRecordMarkerBoundsType bounds,
                                    const ITBProductGroupWrapper* wrapper, ITBRuleData* rule) const = 0;
    // Moves the range's end forward to the end marker closing the record around it.
    virtual ErrorCode AdjustRangeToNextEndMarker(ITextModel* story, int32& start, int32& length) const = 0;
};
