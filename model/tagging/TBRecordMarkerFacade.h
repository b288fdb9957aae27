#pragma once
// The record marker service (ITBRecordMarkerFacade on the utility boss). Keeps no state.

#include "ITBRecordMarkerFacade.h"
#include "objectmodel/CPMUnknown.h"

class TBRecordMarkerFacade : public CPMUnknown<ITBRecordMarkerFacade> {
public:
    explicit TBRecordMarkerFacade(IPMUnknown* boss) : CPMUnknown<ITBRecordMarkerFacade>(boss) {}

    ErrorCode InsertMarkerCharacter(ITextModel* story, int32 position, eRecordMarkerBoundsType bounds,
                                    const ITBProductGroupWrapper* wrapper, ITBRuleData* rule) const override;
    IPMUnknown* CreateNewAttribute() const override;
    ErrorCode ClearAttribute(const InDesign::TextRange& range) const override;
    ErrorCode RemoveInvalidAttributes(ITextModel* story) const override;
    ErrorCode AdjustRangeToPrevStartMarker(ITextModel* story, int32& start, int32& length) const override;
    ITBRecordMarkerAttrData* QueryRecordMarkerDataAt(ITextModel* story, int32 position) const override;
    ErrorCode GetRecordMarkersInRangeHierarchically(ITextModel* story, int32 start, int32 length,
                                                    K2Vector<TBHierarchicalRangeData>& out) const override;
    ErrorCode UpdateMarkerData(ITextModel* story, int32 position, ITBProductGroupWrapper* wrapper,
                               ITBRuleData* rule) const override;
    IPMUnknown* CopyAttribute(const IPMUnknown* source) const override;
    ErrorCode ApplyCharAttribute(ITextModel* story, int32 position, IPMUnknown* attribute) const override;
    bool16 IsRecordMarker(ITextModel* story, int32 position) const override;
    ErrorCode AdjustRangeToEnclosingRecordMarkers(ITextModel* story, int32& start, int32& length) override;
    void ExtendSelection(ITextModel* story, int32& start, int32& length) const override;
    ErrorCode GetRecordMarkersInRange(ITextModel* story, int32 start, int32 length, K2Vector<RangeData>& ranges,
                                      bool16 outermostOnly) const override;
    ErrorCode SetMarkerData(ITextModel* story, int32 position, eRecordMarkerBoundsType bounds,
                            const ITBProductGroupWrapper* wrapper, ITBRuleData* rule) const override;
    ErrorCode AdjustRangeToNextEndMarker(ITextModel* story, int32& start, int32& length) const override;

private:
    // The U+FEFF alone, through the factory's insert command.
    ErrorCode InsertZeroWidthChar(ITextModel* story, int32 position) const;
    // Exactly one character at the range's start, whatever its length.
    ErrorCode DeleteMarkerChar(const InDesign::TextRange& range) const;
    ErrorCode RemoveInvalidAttributes_ProcessRange(ITextModel* story, int32 start, int32 length) const;
};
