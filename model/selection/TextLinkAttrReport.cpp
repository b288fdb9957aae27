// How the host treats the other vendor's text-link attribute: kept through style changes
// and continued by typing; valid links draw that vendor's link adornment.

#include "IWWCatalogLinkData.h"

#include "compose/IDrawingStyle.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/ForeignFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IAttrReport.h"

namespace {

// Holds no data of its own: the link is read from the data interface on the same boss each time it
// is needed.
class TextLinkAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit TextLinkAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}

    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kTrue; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    // Adds to the drawing style only, and only if there is one and the data interface exists and
    // reports a valid link. Text with an invalid link keeps the attribute but draws no adornment.
    void TellComposition(ICompositionStyle*, IDrawingStyle* drawing) const override
    {
        InterfacePtr<IWWCatalogLinkData> link(this, IID_IWWCATALOGLINKDATA);
        if (drawing && link && link->IsValid())
            drawing->AddTextAdornment(kWWCatalogTextLinkAttrBoss, kWWCatalogTextLinkAdornmentBoss, nullptr, nullptr,
                                      nullptr);
    }
    void AppendDescription(PMString*, IDataBase*, const AttributeBossList*) const override {}

    bool16 SurvivesReplace() const { return kFalse; }
    bool16 OmitFromFocusCache() const { return kFalse; }
};

}  // namespace

// The class is local to this source, so the host reaches it through this registration alone; the
// ID must match the one its boss definition uses.
REGISTER_FOREIGN_IMPLEMENTATION(TextLinkAttrReport, kWWCatalog_TextLinkAttrReportImpl_OBSOLETE_)
