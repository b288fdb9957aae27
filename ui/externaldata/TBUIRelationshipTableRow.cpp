#include "TBUIRelationshipTableRow.h"

#include <algorithm>

TBUIRelationshipTableRow::TBUIRelationshipTableRow() : fID(TBUINextRelationshipObjectID()) {}

TBUIRelationshipTableRow::TBUIRelationshipTableRow(const LinkPtr& link) : TBUIRelationshipTableRow()
{
    ReadFromLink(link);
}

void TBUIRelationshipTableRow::ReadFromLink(const LinkPtr& link)
{
    if (!link) return;
    fDataSourceName = link->GetDataSourceName();
    fLinkID = link->GetLinkID();
    fLinkParentID = link->GetParentLinkID();
    fCondition.ReadFromLink(link);
}

void TBUIRelationshipTableRow::WriteToLink(const LinkPtr& link) const
{
    if (!link) return;
    link->SetDataSourceName(fDataSourceName);
    link->SetLinkID(fID);
    link->SetParentLinkID(fParentID);
    link->SetJoinType(fCondition.GetJoinType());
    fCondition.WriteToLink(link);
}

void TBUIRelationshipTableRow::AddChildID(int32 id)
{
    if (std::find(fChildIDs.begin(), fChildIDs.end(), id) == fChildIDs.end()) fChildIDs.push_back(id);
}

void TBUIRelationshipTableRow::RemoveChildID(int32 id)
{
    fChildIDs.erase(std::remove(fChildIDs.begin(), fChildIDs.end(), id), fChildIDs.end());
}
