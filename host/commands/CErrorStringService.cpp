#include "commands/CErrorStringService.h"

#include "objectmodel/ObjectModel.h"

// The object model keeps the keys of every declared table by code, so a code is looked up
// there; the plug-in and table named at construction say whose codes these are.
CErrorStringService::CErrorStringService(IPMUnknown* boss, PluginID plugin, RsrcID table)
    : CPMUnknown<IErrorStringService>(boss), fPlugin(plugin), fTable(table)
{
}

CErrorStringService::~CErrorStringService() = default;

bool16 CErrorStringService::HasUserErrorString(ErrorCode code) const
{
    return ObjectModel::Get().LookUpErrorStringKey(code).empty() ? kFalse : kTrue;
}

PMString CErrorStringService::GetUserErrorString(ErrorCode code) const
{
    const std::string key = ObjectModel::Get().LookUpErrorStringKey(code);
    if (key.empty()) return PMString();
    PMString text(key);
    text.SetTranslatable(kTrue);
    return text;
}
