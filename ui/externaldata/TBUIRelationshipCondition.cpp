/*
 * Keeps an editable tree of join conditions and converts it from and to the model's link
 * conditions. Reading resets a node and builds its children recursively; writing clears the link's
 * root condition and rebuilds what lies below it. A node owns its children through raw pointers,
 * so copying is deep and deleting a node deletes its subtree. Parents are recorded as IDs, not
 * pointers, which makes the order of setting IDs and adding children matter. A separate lookup
 * finds a field's type by data source and field name.
 */
#include "TBUIRelationshipCondition.h"

#include "ITBDebugUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

int32 TBUINextRelationshipObjectID()
{
    static int32 counter = 1000;
    return ++counter;
}

TBUIRelationshipCondition::TBUIRelationshipCondition() : fID(TBUINextRelationshipObjectID())
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging())
        log->SuperLog(ITBDebugUtils::kLogNormal, "CRASH - Constructor %lx\r\n",
                      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
}

// The members' default values make this an empty node before the assignment runs. The ID comes
// from the other node, and none is drawn from the counter.
TBUIRelationshipCondition::TBUIRelationshipCondition(const TBUIRelationshipCondition& other)
{
    *this = other;
}

TBUIRelationshipCondition& TBUIRelationshipCondition::operator=(const TBUIRelationshipCondition& other)
{
    if (&other == this) return *this;
    fJoinType = other.fJoinType;
    // The values have to come before the children, because AddChild stamps this node's current ID
    // on them. If node 1005 is assigned from node 1010, it becomes 1010 first and its new children
    // then get 1010 as their parent.
    CopyValues(other);
    CopyChildren(other);
    return *this;
}

TBUIRelationshipCondition::~TBUIRelationshipCondition()
{
    DeleteChildren();
}

// The child must not be null, must come from new, and must not belong to another node, since this
// node will delete it. Its parent ID is taken now: a later SetID or CopyValues on this node does
// not reach the children.
void TBUIRelationshipCondition::AddChild(TBUIRelationshipCondition* child)
{
    child->fParentID = fID;
    fChildren.push_back(child);
}

// Deletes the whole subtree, as each child's destructor calls this in turn. Pointers taken earlier
// from GetChildren must not be used afterwards.
void TBUIRelationshipCondition::DeleteChildren()
{
    for (TBUIRelationshipCondition* child : fChildren) delete child;
    fChildren.clear();
}

void TBUIRelationshipCondition::Reset()
{
    DeleteChildren();
    fLeftField = PMString();
    fRightSide = PMString();
    fNodeType = kNotSet;
    fRightKind = 0;
    fOperator = ITBDSVFilter::kEquals;
}

void TBUIRelationshipCondition::CopyValues(const TBUIRelationshipCondition& other)
{
    fID = other.fID;
    fParentID = other.fParentID;
    fLeftField = other.fLeftField;
    fRightSide = other.fRightSide;
    fRightKind = other.fRightKind;
    fOperator = other.fOperator;
    fNodeType = other.fNodeType;
    fJoinType = other.fJoinType;
}

void TBUIRelationshipCondition::CopyChildren(const TBUIRelationshipCondition& other)
{
    // The other's children are read before this node lets go of its own, so a node given a
    // copy of one of its own descendants still copies it whole.
    std::vector<TBUIRelationshipCondition*> copies;
    copies.reserve(other.fChildren.size());
    for (const TBUIRelationshipCondition* child : other.fChildren) copies.push_back(new TBUIRelationshipCondition(*child));
    DeleteChildren();
    for (TBUIRelationshipCondition* copy : copies) AddChild(copy);
}

int32 TBUIRelationshipCondition::ToNodeType(int32 modelType)
{
    switch (modelType) {
    case ITBExternalDataLinkCondition::eComparison: return kComparison;
    case ITBExternalDataLinkCondition::eAnd: return kAndGroup;
    case ITBExternalDataLinkCondition::eOr: return kOrGroup;
    default: return kNotSet;
    }
}

// Not a full inverse of ToNodeType: kNotSet and kWhere also become a comparison here, so kNotSet
// comes back as kComparison after a round trip.
int32 TBUIRelationshipCondition::ToConditionType(int32 nodeType)
{
    switch (nodeType) {
    case kAndGroup: return ITBExternalDataLinkCondition::eAnd;
    case kOrGroup: return ITBExternalDataLinkCondition::eOr;
    default: return ITBExternalDataLinkCondition::eComparison;
    }
}

// Fills in everything but the node type, which the callers set beforehand. For "a = b and (c = d
// or e = f)" the root gets two children: a comparison, and an "or" group that gets two comparisons
// of its own through ReadFromCondition.
void TBUIRelationshipCondition::ReadContentOf(const ITBExternalDataLinkCondition& condition)
{
    if (condition.GetType() == ITBExternalDataLinkCondition::eComparison) {
        int32 kind = 0;
        PMString left;
        PMString right;
        ITBDSVFilter::eOperand op = ITBDSVFilter::kEquals;
        condition.GetComparisonParameters(kind, left, op, right);
        SetLeftField(left);
        SetRightSide(right);
        fRightKind = kind;
        fOperator = op;
        return;
    }
    for (auto child = condition.begin(); child != condition.end(); ++child) {
        auto* node = new TBUIRelationshipCondition();
        node->ReadFromCondition(*child);
        AddChild(node);
    }
}

void TBUIRelationshipCondition::ReadFromCondition(const ConditionPtr& condition)
{
    Reset();
    if (!condition) return;
    fNodeType = ToNodeType(condition->GetType());
    ReadContentOf(*condition);
}

void TBUIRelationshipCondition::ReadFromLink(const LinkPtr& link)
{
    // Reset leaves the join type alone, so without a link the old one stays. A link without a
    // condition still supplies its join type, and the node remains kNotSet.
    Reset();
    if (!link) return;
    const ConditionPtr root = link->GetCondition();
    fJoinType = link->GetJoinType();
    if (!root) return;
    fNodeType = ToNodeType(root->GetType());
    ReadContentOf(*root);
}

void TBUIRelationshipCondition::WriteToLink(const LinkPtr& link) const
{
    const ConditionPtr root = link ? link->GetCondition() : ConditionPtr();
    if (!root) return;
    // The link keeps its root object, so the old children are removed first; otherwise the new
    // ones would be added to them. The root has to be an "and" or "or" group for its children to
    // be written. The join type is not written here.
    root->clear();
    const int32 type = ToConditionType(fNodeType);
    root->SetType(ITBExternalDataLinkCondition::eType(type));
    if (type == ITBExternalDataLinkCondition::eComparison) return;
    for (const TBUIRelationshipCondition* child : fChildren) WriteChildCondition(root, child);
}

// Comparisons are added directly to the parent; a group is added empty and then filled by
// recursion, which keeps the children's order. If the model returns no group, that whole branch is
// left out.
void TBUIRelationshipCondition::WriteChildCondition(const ConditionPtr& parent, const TBUIRelationshipCondition* node)
{
    const int32 type = ToConditionType(node->fNodeType);
    if (type == ITBExternalDataLinkCondition::eComparison) {
        parent->AddChildComparison(node->fRightKind, node->GetLeftField(), ITBDSVFilter::eOperand(node->fOperator),
                                   node->GetRightSide());
        return;
    }
    const ConditionPtr group = parent->AddChildLogic(ITBExternalDataLinkCondition::eType(type));
    if (!group) return;
    for (const TBUIRelationshipCondition* child : node->fChildren) WriteChildCondition(group, child);
}

int32 GetFieldType(const PMString& dataSourceName, const PMString& fieldName)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!projects) return 1;
    // An unknown data source leaves the project empty and therefore the field list too, so the one
    // test below covers both.
    InterfacePtr<ITBProject> project(projects->QueryProjectConfigurationByName(dataSourceName));
    InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
    if (!fields) return 1;
    for (int32 i = 0; i < fields->Length(); ++i) {
        ITBFieldDefinition* definition = fields->GetByIndex(i);
        if (definition && definition->GetName() == fieldName) return definition->GetType();
    }
    return 1;
}
