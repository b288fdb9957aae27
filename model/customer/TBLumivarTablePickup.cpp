#include "TBLumivarTablePickup.h"

#include "ITBProject.h"

namespace {

std::vector<TBLumivarTablePickup::Call>& Calls()
{
    static std::vector<TBLumivarTablePickup::Call> calls;
    return calls;
}

}  // namespace

void TBLumivarTablePickup::Pickup(const UIDRef& item, ITBProject* project)
{
    Calls().push_back({item, project ? project->GetProjectName() : PMString()});
}

const std::vector<TBLumivarTablePickup::Call>& TBLumivarTablePickup::GetRecordedCalls()
{
    return Calls();
}

void TBLumivarTablePickup::ClearRecordedCalls()
{
    Calls().clear();
}
