#pragma once
// What the record-marker attribute is to the host: structure, not formatting, described
// with its whole data for people and document dumps.

#include "objectmodel/CPMUnknown.h"
#include "text/IAttrReport.h"

class TBRecordMarkerAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit TBRecordMarkerAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}

    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kFalse; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
    // `record start sets "..." level "..." rule "Price list" revision 42`; the sets, level
    // and rule only when there are.
    void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList* list) const override;
};
