// The text attributes that keep the row, column and cell options of a table on a cell's
// attribute character: one class per option, each with its value, equality and description
// (the column options' as table attributes too), and the hook that keeps them out of text
// taken from a story, with the service that suspends that hook.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "tables/TablesIDs.h"
#include "text/TextCommandHookIDs.h"
#include "text/TextIDs.h"

namespace {

void AddTableAttributesResources(PlugInResources& r)
{
    const auto add = [&r](ClassID cls, PMIID valueIID, ImplementationID value, ImplementationID compare) {
        std::vector<InterfaceImplPair> interfaces = {{valueIID, value}, {IID_IATTRREPORT, kTBTableAttrReportImpl}};
        if (compare != kInvalidImpl) interfaces.push_back({IID_IATTRCOMPARE, compare});
        // The column options are column attributes of the table too.
        for (ClassID column : {kTBColumnWidthAttrBoss, kTBColumnDeleteAttrBoss, kTBColumnAlignAttrBoss,
                               kTBColumnWidthFieldNameAttrBoss, kTBColumnMinWidthAttrBoss, kTBColumnMaxWidthAttrBoss})
            if (cls == column) interfaces.push_back({IID_ITABLEATTRREPORT, kTBTableColumnAttrReportImpl});
        r.fClasses.push_back({cls, kInvalidClass, interfaces});
    };
    for (ClassID cls : {kTBRowPopulateWithAttrBoss, kTBRowTypeAttrBoss, kTBRowDeleteAttrBoss, kTBColumnWidthAttrBoss,
                        kTBColumnDeleteAttrBoss, kTBColumnAlignAttrBoss})
        add(cls, IID_IINTDATA, kPersistIntDataImpl, kTBIntDataAttrCompareImpl);
    for (ClassID cls : {kTBRowGroupNameAttrBoss, kTBColumnWidthFieldNameAttrBoss, kTBCellStyleFieldNameAttrBoss})
        add(cls, IID_ISTRINGDATA, kPersistStringDataImpl, kTBStringDataAttrCompareImpl);
    for (ClassID cls : {kTBColumnMinWidthAttrBoss, kTBColumnMaxWidthAttrBoss})
        add(cls, IID_IREALNUMBERDATA, kTBTableAttrRealDataImpl, kTBIntDataAttrCompareImpl);
    add(kTBRowAllowSingleInstanceAttrBoss, IID_ITBALLOWSINGLEINSTANCEDATA, kTBTableAttrBoolDataImpl,
        kTBAllowSingleInstanceAttribCompareImpl);
    for (ClassID cls : {kTBCellHorizMergeAttrBoss, kTBCellVertMergeAttrBoss})
        add(cls, IID_ITBMERGECELLSCELLATTRIB, kTBMergeCellsCellAttribImpl, kTBMergeCellsAttrCompareImpl);
    // Keeps attribute characters out of text taken from a story.
    r.fClasses.push_back({kTBTableAttrTextCommandPreProcessBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBTableAttrPreProcessProviderImpl},
                           {IID_ITEXTCOMMANDPREPROCESS, kTBTableAttrTextCommandPreProcessImpl}}});
    // Suspending that hook, for edits of earlier subsystems that strip attribute characters.
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBTABLEATTRTEXTGUARD, kTBTableAttrTextGuardImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTableAttributesResources)
