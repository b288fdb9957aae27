#pragma once
// How a table option attribute describes itself in dumps: the option's name and value. It
// neither composes nor continues into typed text: it belongs to one attribute character.

#include "objectmodel/CPMUnknown.h"
#include "text/IAttrReport.h"

class TBTableAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit TBTableAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}

    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kFalse; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
    // `table option rowtype 1`, `table option groupname "A"`.
    void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList* list) const override;
};
