#include "FiltersPanelFilterListTreeViewAdapter.h"

#include "ITBRuleData.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IWidgetParent.h"

#include <string>

REGISTER_IMPLEMENTATION(FiltersPanelFilterListTreeViewAdapter, kFiltersPanelFilterListTreeViewAdapterImpl)

ITBRuleData* FiltersPanelFilterListTreeViewAdapter::QueryRuleData(const IPMUnknown* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return parent ? static_cast<ITBRuleData*>(parent->QueryParentFor(IID_ITBRULEDATA)) : nullptr;
}

int32 FiltersPanelFilterListTreeViewAdapter::FilterIndexOf(const NodeID& node)
{
    const std::string key = node.GetKey().GetUTF8String();
    if (!node.IsValid() || key.empty() || key.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(key);
}

int32 FiltersPanelFilterListTreeViewAdapter::GetListLength() const
{
    InterfacePtr<ITBRuleData> rule(QueryRuleData(this));
    return rule ? rule->GetFilterCount() : 0;
}

NodeID FiltersPanelFilterListTreeViewAdapter::GetNthListEntry(int32 index) const
{
    return NodeID(PMString(std::to_string(index).c_str(), PMString::kDontTranslateDuringCall));
}
