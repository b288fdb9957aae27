#pragma once
// What the field-marker attribute is to the host: structure, not formatting (never in a
// style, not continued by typed text, untouched by clearing all overrides), described with
// its whole data for people and document dumps.

#include "objectmodel/CPMUnknown.h"
#include "text/IAttrReport.h"

class TBTagBoundsAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit TBTagBoundsAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}

    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kFalse; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
    // `field start project "Catalogue" key "K1" field "Name"`, then ` error 2` and
    // ` data "..."` when there are.
    void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList* list) const override;
};
