// How the host treats the other vendor's record attribute: kept through style changes,
// not continued by typing, drawn like plain text.

#include "WWCatalogIDs.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/ForeignFactory.h"
#include "text/IAttrReport.h"

namespace {

class RecordAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit RecordAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}

    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kFalse; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
    void AppendDescription(PMString*, IDataBase*, const AttributeBossList*) const override {}

    bool16 SurvivesReplace() const { return kFalse; }
    bool16 OmitFromFocusCache() const { return kFalse; }
};

}  // namespace

REGISTER_FOREIGN_IMPLEMENTATION(RecordAttrReport, kWWCatalog_RecordAttrReportImpl_OBSOLETE_)
