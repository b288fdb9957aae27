// Paragraph spacing attributes: space before and the rule spacing. Their values are kept,
// copied and shown; the stand-in's composer does not move lines for them.

#include "text/IAttrReport.h"
#include "text/ITextAttrRealNumber.h"
#include "text/TextIDs.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// Shared report for both spacing attributes; the subclasses differ just in their label. The number
// itself lives in ITextAttrRealNumber on the same boss, so this class keeps no copy that could
// fall out of step.
class ParaSpacingAttrReport : public CPMUnknown<IAttrReport> {
public:
    // The label is kept as a bare pointer, not copied, so it must outlive the report; the
    // subclasses pass string literals, which do.
    ParaSpacingAttrReport(IPMUnknown* boss, const char* label) : CPMUnknown<IAttrReport>(boss), fLabel(label) {}
    bool16 IsParagraphAttribute() const override { return kTrue; }
    bool16 LastsThroughStyleChange() const override { return kFalse; }
    bool16 AutomaticContinuation() const override { return kTrue; }
    bool16 CanBeInStyle() const override { return kTrue; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
    void AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const override
    {
        // Queried through this object, so the value is the one on the attribute's own boss.
        // Without it, or without a description to write to, nothing is appended, not even the
        // label.
        InterfacePtr<ITextAttrRealNumber> value(this, IID_ITEXTATTRREALNUMBER);
        if (!description || !value) return;
        description->Append(fLabel);
        description->AppendNumber(value->Get().GetValue(), 3);
        description->Append(" pt");
    }

private:
    const char* fLabel;
};

class SpaceBeforeAttrReport : public ParaSpacingAttrReport {
public:
    // The label ends in a space because the number is appended directly after it.
    explicit SpaceBeforeAttrReport(IPMUnknown* boss) : ParaSpacingAttrReport(boss, "space before ") {}
};

class RuleSpacingAttrReport : public ParaSpacingAttrReport {
public:
    explicit RuleSpacingAttrReport(IPMUnknown* boss) : ParaSpacingAttrReport(boss, "rule spacing ") {}
};

const PlugInResources& ParagraphSpacingResources()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Both bosses share the real number implementation and differ in their report, which
    // must match the IDs registered below.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host paragraph spacing";
        r.fClasses = {
            {kTextAttrSpaceBeforeBoss,
             kInvalidClass,
             {{IID_ITEXTATTRREALNUMBER, kTextAttrRealNumberImpl}, {IID_IATTRREPORT, kSpaceBeforeAttrReportImpl}}},
            {kTextAttrRuleSpacingBoss,
             kInvalidClass,
             {{IID_ITEXTATTRREALNUMBER, kTextAttrRealNumberImpl}, {IID_IATTRREPORT, kRuleSpacingAttrReportImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// These IDs tie the classes to the boss table above: an ID used there has to be registered here
// too.
REGISTER_HOST_IMPLEMENTATION(SpaceBeforeAttrReport, kSpaceBeforeAttrReportImpl)
REGISTER_HOST_IMPLEMENTATION(RuleSpacingAttrReport, kRuleSpacingAttrReportImpl)

[[maybe_unused]] static const bool gParagraphSpacingResourcesAdded = AddHostResources(&ParagraphSpacingResources);
