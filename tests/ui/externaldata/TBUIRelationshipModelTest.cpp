// The combined data source dialogs' relationship model: node and row IDs, condition trees read
// from and written back to the model's links unchanged, copies, resets, rows' child lists and
// the field type lookup over the workspace's data sources.

#include "FileSource.h"
#include "ITBClassFactory.h"
#include "ITBExternalDataManager.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUIRelationshipCondition.h"
#include "TBUIRelationshipTableRow.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <string>
#include <vector>

namespace {

using Condition = ITBExternalDataLinkCondition;

// The node types of the tree in depth-first order.
void RelationshipTypesOf(const TBUIRelationshipCondition& node, std::vector<int32>& types)
{
    // The node is recorded before its children, so an expected list can be read straight off the
    // nesting from the outside in.
    types.push_back(node.GetNodeType());
    for (const TBUIRelationshipCondition* child : node.GetChildren()) RelationshipTypesOf(*child, types);
}

// IDs and parents of the tree in depth-first order.
void RelationshipIDsOf(const TBUIRelationshipCondition& node, std::vector<std::pair<int32, int32>>& ids)
{
    // Pairing each ID with its parent's ID lets one comparison cover both the identities and the
    // shape of the tree.
    ids.push_back({node.GetID(), node.GetParentID()});
    for (const TBUIRelationshipCondition* child : node.GetChildren()) RelationshipIDsOf(*child, ids);
}

}  // namespace

class TBUIRelationshipModelTest : public UIHostTest {
protected:
    void SetUp() override
    {
        UIHostTest::SetUp();
        // The manager is created on a boss object of its own and serves here only to make links;
        // the field type test does not go through it.
        fManager = InterfacePtr<ITBExternalDataManager>(
            static_cast<ITBExternalDataManager*>(CreateObject(kTBCombinedProjectBoss, IID_ITBEXTERNALDATAMANAGER)));
        ASSERT_TRUE(fManager);
    }

    // A link of Specs below link 4 on and[SKU = SKU, or[Size contains "XL", and[Price > 10]]].
    ITBExternalDataManager::LinkPtr NestedLink() const
    {
        // The shape is chosen to reach every case that a round trip could lose: both comparison
        // kinds, an or group, a group nested inside another, and a join type of 1 where a new node
        // has 0. AddChildLogic returns the new group, so whatever is chained onto it lands one
        // level deeper.
        auto link = fManager->NewExternalDataLink();
        link->SetDataSourceName(PMString("Specs"));
        link->SetLinkID(9);
        link->SetParentLinkID(4);
        link->SetJoinType(1);
        Condition::Ptr root = link->GetCondition();
        root->AddChildComparison(Condition::kFieldWithField, PMString("C.SKU"), ITBDSVFilter::kEquals,
                                 PMString("S.SKU"));
        Condition::Ptr either = root->AddChildLogic(Condition::eOr);
        either->AddChildComparison(Condition::kFieldWithValue, PMString("S.Size"), ITBDSVFilter::kContains,
                                   PMString("XL"));
        either->AddChildLogic(Condition::eAnd)
            ->AddChildComparison(Condition::kFieldWithValue, PMString("S.Price"), ITBDSVFilter::kGreaterThan,
                                 PMString("10"));
        return link;
    }

    // The link as its stored XML element, attributes and children.
    static std::string LinkXML(const ITBExternalDataManager::LinkPtr& link)
    {
        ::Utils<ITBClassFactory> factory;
        // The link writes itself through its own XML mapping into a fresh node, and the node's
        // trace becomes the text. Two links with equal text therefore agree in everything that
        // mapping stores, including IDs, join type and conditions.
        TBRefCountedPtr<ITBXMLNode> node(factory->NewXMLNode(), kTrue);
        node->SetName(PMString("link"));
        TBRefCountedPtr<ITBXMLClassMapper> writer(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite),
                                                  kTrue);
        link->ReadWriteXML(writer.get());
        PMString text;
        node->Trace(text, 0);
        return text.GetUTF8String();
    }

    InterfacePtr<ITBExternalDataManager> fManager;
};

// The counter is the process's: other tests of the program may have drawn from it already.
TEST_F(TBUIRelationshipModelTest, NodesAndRowsShareOneCounterAndARowsRootComesFirst)
{
    TBUIRelationshipCondition node;
    // The later IDs are checked relative to this one, because the counter's absolute value depends
    // on which tests ran before.
    const int32 first = node.GetID();
    EXPECT_GE(first, 1001);
    EXPECT_EQ(node.GetLeftField(), PMString());
    EXPECT_EQ(node.GetRightSide(), PMString());
    EXPECT_EQ(node.GetRightKind(), 0);
    EXPECT_EQ(node.GetOperator(), ITBDSVFilter::kEquals);
    EXPECT_EQ(node.GetNodeType(), 0);
    EXPECT_EQ(node.GetJoinType(), 0);
    EXPECT_TRUE(node.GetChildren().empty());

    auto* row = new TBUIRelationshipTableRow();
    row->AddRef();
    // The row's root condition draws its number before the row does: if the lone node got 1001,
    // the root has 1002 and the row 1003. Drawing another ID in between, or setting the row's ID
    // first, would break this order.
    EXPECT_EQ(row->GetCondition().GetID(), first + 1);
    EXPECT_EQ(row->GetID(), first + 2);
    // -1 stands for "none" in the parent ID and in both link IDs.
    EXPECT_EQ(row->GetParentID(), -1);
    EXPECT_EQ(row->GetLinkID(), -1);
    EXPECT_EQ(row->GetLinkParentID(), -1);
    row->AddChildID(7);
    row->AddChildID(8);
    // A repeated ID is ignored and the first one keeps its place, so the list stays 7, 8, 9.
    row->AddChildID(7);
    row->AddChildID(9);
    EXPECT_EQ(row->GetChildIDs(), (std::vector<int32>{7, 8, 9}));
    // Removing an ID that is not in the list changes nothing.
    row->RemoveChildID(42);
    row->RemoveChildID(8);
    EXPECT_EQ(row->GetChildIDs(), (std::vector<int32>{7, 9}));
    EXPECT_TRUE(row->HasChildren());
    row->Release();
}

TEST_F(TBUIRelationshipModelTest, ATreeReadAndWrittenTenTimesLeavesTheLinkAsItWas)
{
    auto link = NestedLink();
    const std::string before = LinkXML(link);
    // Makes sure that the text reaches down to the nested conditions; otherwise the comparisons
    // below could pass without having looked at them.
    ASSERT_NE(before.find("S.Size"), std::string::npos) << before;
    TBUIRelationshipCondition root;
    root.ReadFromLink(link);
    std::vector<int32> types;
    RelationshipTypesOf(root, types);
    // Read depth first: the and root (2), the SKU comparison (6), the or group (3), the Size
    // comparison (6), the inner and group (2) and the Price comparison (6).
    EXPECT_EQ(types, (std::vector<int32>{2, 6, 3, 6, 2, 6}));
    EXPECT_EQ(root.GetJoinType(), 1);
    const TBUIRelationshipCondition* size = root.GetChildren()[1]->GetChildren()[0];
    EXPECT_EQ(size->GetLeftField(), PMString("S.Size"));
    EXPECT_EQ(size->GetRightSide(), PMString("XL"));
    EXPECT_EQ(size->GetRightKind(), Condition::kFieldWithValue);
    EXPECT_EQ(size->GetOperator(), ITBDSVFilter::kContains);
    EXPECT_EQ(size->GetParentID(), root.GetChildren()[1]->GetID());

    for (int cycle = 0; cycle < 10; ++cycle) {
        // Writing has to replace the link's conditions, not add to them. Were children appended,
        // the tree would grow with each cycle and the text would differ at the end.
        root.WriteToLink(link);
        root.ReadFromLink(link);
    }
    EXPECT_EQ(LinkXML(link), before);

    // A row writes its own IDs; the conditions stay as they were.
    auto* row = new TBUIRelationshipTableRow(link);
    row->AddRef();
    EXPECT_EQ(row->GetLinkID(), 9);
    EXPECT_EQ(row->GetLinkParentID(), 4);
    EXPECT_EQ(row->GetParentID(), -1);
    EXPECT_EQ(row->GetDataSourceName(), PMString("Specs"));
    auto written = fManager->NewExternalDataLink();
    // On writing, the row's own ID and parent ID are what reach the link, not the 9 and 4 it was
    // read with.
    row->SetParentID(1003);
    row->WriteToLink(written);
    EXPECT_EQ(written->GetLinkID(), row->GetID());
    EXPECT_EQ(written->GetParentLinkID(), 1003);
    EXPECT_EQ(written->GetJoinType(), 1);
    // Puts the two IDs back to those of the source link, so the whole text can be compared and any
    // other difference would show.
    written->SetLinkID(9);
    written->SetParentLinkID(4);
    EXPECT_EQ(LinkXML(written), before);
    // Null is accepted in both directions, and reading from it leaves the row's earlier values in
    // place.
    row->WriteToLink(nullptr);
    row->ReadFromLink(nullptr);
    EXPECT_EQ(row->GetDataSourceName(), PMString("Specs")) << "an empty link changes nothing";
    row->Release();
}

TEST_F(TBUIRelationshipModelTest, WhereAndUnsetNodesAreWrittenAsComparisonsWithoutChildren)
{
    for (int32 type : {0, 1}) {
        TBUIRelationshipCondition root;
        root.SetNodeType(TBUIRelationshipCondition::kAndGroup);
        auto* node = new TBUIRelationshipCondition();
        node->SetNodeType(type);
        node->SetLeftField(PMString("C.SKU"));
        node->SetRightSide(PMString("S.SKU"));
        node->SetRightKind(Condition::kFieldWithField);
        // This child is there to be left out: a node written as a comparison must not pass its
        // children on to the link.
        node->AddChild(new TBUIRelationshipCondition());
        root.AddChild(node);
        auto link = fManager->NewExternalDataLink();
        root.WriteToLink(link);
        Condition::Ptr model = link->GetCondition();
        ASSERT_EQ(model->end() - model->begin(), 1) << type;
        const Condition::Ptr& written = *model->begin();
        EXPECT_EQ(written->GetType(), Condition::eComparison) << type;
        EXPECT_FALSE(written->HasChildren()) << type;
        int32 kind = 0;
        PMString left, right;
        // Starts at a value other than the expected one, so kEquals below must have come from the
        // written condition. The node's operator was never set, which makes this a check of its
        // default too.
        ITBDSVFilter::eOperand op = ITBDSVFilter::kNotEquals;
        written->GetComparisonParameters(kind, left, op, right);
        EXPECT_EQ(left, PMString("C.SKU"));
        EXPECT_EQ(right, PMString("S.SKU"));
        EXPECT_EQ(kind, Condition::kFieldWithField);
        EXPECT_EQ(op, ITBDSVFilter::kEquals);
    }
    EXPECT_EQ(TBUIRelationshipCondition::ToNodeType(7), 0) << "an unknown model type";
}

TEST_F(TBUIRelationshipModelTest, CopiesKeepTheIDsAndResetKeepsIdentityParentAndJoin)
{
    TBUIRelationshipCondition root;
    root.ReadFromLink(NestedLink());
    TBUIRelationshipCondition copied(root);
    TBUIRelationshipCondition assigned;
    // The target had drawn an ID of its own when it was constructed; assignment replaces it with
    // the source's. Copies share IDs with their original, so an ID identifies a node only within
    // one tree.
    assigned = root;
    std::vector<std::pair<int32, int32>> original, viaCopy, viaAssignment;
    RelationshipIDsOf(root, original);
    RelationshipIDsOf(copied, viaCopy);
    RelationshipIDsOf(assigned, viaAssignment);
    EXPECT_EQ(viaCopy, original);
    EXPECT_EQ(viaAssignment, original);
    EXPECT_EQ(assigned.GetJoinType(), 1);
    EXPECT_NE(copied.GetChildren()[0], root.GetChildren()[0]) << "a deep copy";

    // Assigning a tree to itself must keep its children, which an assignment that cleared the
    // target before copying would lose.
    assigned = assigned;
    std::vector<std::pair<int32, int32>> afterSelf;
    RelationshipIDsOf(assigned, afterSelf);
    EXPECT_EQ(afterSelf, original);

    // Children copied onto another node hang below that node.
    TBUIRelationshipCondition other;
    other.CopyChildren(root);
    ASSERT_EQ(other.GetChildren().size(), 2u);
    // Only the link upwards changes: the copied child names its new parent but keeps its own ID,
    // so references to that ID still match.
    EXPECT_EQ(other.GetChildren()[1]->GetParentID(), other.GetID());
    EXPECT_EQ(other.GetChildren()[1]->GetID(), root.GetChildren()[1]->GetID());

    TBUIRelationshipCondition node;
    // Each property checked after Reset is first moved off its default, so finding the default
    // again shows that Reset put it back, and finding 1005, 1004 and 1 shows what it left alone.
    node.SetID(1005);
    node.SetParentID(1004);
    node.SetJoinType(1);
    node.SetNodeType(6);
    node.SetOperator(ITBDSVFilter::kContains);
    node.SetRightKind(2);
    node.SetLeftField(PMString("S.Size"));
    node.AddChild(new TBUIRelationshipCondition());
    node.Reset();
    EXPECT_EQ(node.GetID(), 1005);
    EXPECT_EQ(node.GetParentID(), 1004);
    EXPECT_EQ(node.GetJoinType(), 1);
    EXPECT_EQ(node.GetNodeType(), 0);
    EXPECT_EQ(node.GetOperator(), ITBDSVFilter::kEquals);
    EXPECT_EQ(node.GetRightKind(), 0);
    EXPECT_EQ(node.GetLeftField(), PMString());
    EXPECT_TRUE(node.GetChildren().empty());
}

TEST_F(TBUIRelationshipModelTest, FieldTypesComeFromTheNamedDataSourceAndDefaultToOne)
{
    const UIDRef project = MakeFileSource(fSandbox, "Catalogue", "SKU,Price\nP-1,12\n");
    ASSERT_TRUE(project.GetDataBase());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    // The types are set by hand, and SKU becomes a date although its only value is "P-1". The
    // lookup must therefore answer from the field definition and not from the data.
    definitions->GetByName(PMString("Price"))->SetType(ITBFieldDefinition::kNumeric);
    definitions->GetByName(PMString("SKU"))->SetType(ITBFieldDefinition::kDateTime);
    EXPECT_EQ(GetFieldType(PMString("Catalogue"), PMString("Price")), ITBFieldDefinition::kNumeric);
    EXPECT_EQ(GetFieldType(PMString("Catalogue"), PMString("SKU")), ITBFieldDefinition::kDateTime);
    EXPECT_EQ(GetFieldType(PMString("Catalogue"), PMString("sku")), 1) << "names compare exactly";
    EXPECT_EQ(GetFieldType(PMString("Catalogue"), PMString("Weight")), 1);
    // Price does exist in Catalogue, but a field is looked up only within the data source named,
    // so an unknown source gives the default of 1.
    EXPECT_EQ(GetFieldType(PMString("Nowhere"), PMString("Price")), 1);
}
