#pragma once
// What a marker attribute is to the host: structure, not formatting (never in a style, not
// continued by typed text, no effect on composition). Each marker class describes its own
// data.

#include "objectmodel/CPMUnknown.h"
#include "text/IAttrReport.h"

class TBMarkerAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit TBMarkerAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}

    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kFalse; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
};
