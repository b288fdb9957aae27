#include "TBUIDynDataSourceEntries.h"

#include <vector>

namespace {

struct TBUIDynDataSourceEntry {
    ActionID fAction;
    PMString fName;
};

std::vector<TBUIDynDataSourceEntry>& DynDataSourceNewItems()
{
    static std::vector<TBUIDynDataSourceEntry> entries;
    return entries;
}

std::vector<TBUIDynDataSourceEntry>& DynDataSourceSources()
{
    static std::vector<TBUIDynDataSourceEntry> entries;
    return entries;
}

int32 DynDataSourceFind(const std::vector<TBUIDynDataSourceEntry>& entries, ActionID action, PMString& name)
{
    for (const TBUIDynDataSourceEntry& entry : entries)
        if (entry.fAction == action) {
            name = entry.fName;
            return 1;
        }
    return 0;
}

}  // namespace

void TBUIDynDataSourceEntries::ClearDataSourceMenuEntries()
{
    DynDataSourceNewItems().clear();
    DynDataSourceSources().clear();
}

void TBUIDynDataSourceEntries::AddNewItemEntry(ActionID action, const PMString& name)
{
    DynDataSourceNewItems().push_back({action, name});
}

void TBUIDynDataSourceEntries::AddDataSourceEntry(ActionID action, const PMString& name)
{
    DynDataSourceSources().push_back({action, name});
}

int32 TBUIDynDataSourceEntries::FindNewItemEntry(ActionID action, PMString& name)
{
    return DynDataSourceFind(DynDataSourceNewItems(), action, name);
}

int32 TBUIDynDataSourceEntries::FindDataSourceEntry(ActionID action, PMString& name)
{
    return DynDataSourceFind(DynDataSourceSources(), action, name);
}
