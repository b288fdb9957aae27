#include "FiltersPanelFilterListTreeViewWidgetMgr.h"

#include "FiltersPanelFilterListTreeViewAdapter.h"
#include "ITBRuleData.h"
#include "ITBUIFormattingRuleSelDlgUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(FiltersPanelFilterListTreeViewWidgetMgr, kFiltersPanelFilterListTreeViewWidgetMgrImpl)

namespace {

constexpr int32 kRuleFilterRowStyle = 396;
constexpr WidgetID kRuleFilterField{0xe54ea};
constexpr WidgetID kRuleFilterOperator{0xe54eb};
constexpr WidgetID kRuleFilterValue{0xe54ec};

}  // namespace

void FiltersPanelFilterListTreeViewWidgetMgr::RegisterStyles()
{
    RegisterStyleWidget(kRuleFilterRowStyle, kTBUIRuleFilterListRowRsrcID, kTBUIPluginID);
}

bool16 FiltersPanelFilterListTreeViewWidgetMgr::ApplyNodeIDToWidget(const NodeID& node, IControlView* row, int32 depth)
{
    CTreeViewWidgetMgr::ApplyNodeIDToWidget(node, row, depth);
    InterfacePtr<ITBRuleData> rule(FiltersPanelFilterListTreeViewAdapter::QueryRuleData(this));
    const int32 index = FiltersPanelFilterListTreeViewAdapter::FilterIndexOf(node);
    WideString field, value;
    ITBDSVFilter::eOperand op = ITBDSVFilter::kEquals;
    if (!rule || index < 0 || !rule->GetNthFilter(index, field, op, value)) return kTrue;
    InterfacePtr<ITBUIFormattingRuleSelDlgUtils> names(rule, IID_ITBUIFORMATTINGRULESELDLGUTILS);
    if (!names) return kTrue;
    PMString name = names->GetOperatorName(static_cast<int32>(op));
    name.Translate();
    SetNodeName(row, TBUIUntranslated(PMString(field)), kRuleFilterField);
    SetNodeName(row, TBUIUntranslated(name), kRuleFilterOperator);
    if (op != ITBDSVFilter::kIsEmpty && op != ITBDSVFilter::kIsNotEmpty)
        SetNodeName(row, TBUIUntranslated(PMString(value)), kRuleFilterValue);
    return kTrue;
}
