// The external data of a combined data source: sources of the workspace gathered under
// their field prefixes, joined along links whose and/or condition trees compare fields, and
// the whole kept as XML.

#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "ModelHostTest.h"
#include "TBExternalDataLinkComparison.h"
#include "TBExternalDataLinkLogic.h"
#include "TBExternalDataManager.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBTestDataProvider.h"
#include "TBTestProjects.h"
#include "TBXMLClassMapper.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Condition = ITBExternalDataLinkCondition;

class TBExternalDataManagerTest : public ModelHostTest {
protected:
    TBExternalDataManagerTest() : ModelHostTest("externaldata") {}

    // A data source of the workspace holding the rows under the header; the first column is
    // the key. `types` gives a field's type where it is not text.
    void MakeSource(const char* name, const std::vector<std::string>& header, const Rows& rows,
                    const std::vector<ITBFieldDefinition::eFieldType>& types = {})
    {
        const UIDRef ref = OpenTestProject(PMString(name), TestProviderClass(0));
        ASSERT_TRUE(ref.GetDataBase());
        InterfacePtr<ITBFieldDefinitionList> definitions(ref, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(ref, IID_ITBRECORDLIST);
        Utils<ITBClassFactory> factory;
        for (size_t i = 0; i < header.size(); ++i) {
            TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
            definition->SetName(PMString(header[i].c_str()));
            definition->SetType(i < types.size() ? types[i] : ITBFieldDefinition::kAlpha);
            definition->SetKeyField(i == 0 ? kTrue : kFalse);
            definitions->Append(definition.get());
        }
        for (const auto& row : rows) {
            TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
            for (size_t i = 0; i < row.size(); ++i) {
                ITBField* field = factory->NewField();
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
                field->SetContent_Raw(PMString(row[i].c_str()));
                record->AddField(field);
            }
            record->BuildUniqueIdentifier();
            records->Append(record.get());
        }
        InterfacePtr<ITBProject>(ref, IID_ITBPROJECT)->RecreateFormattedContent(0);
    }

    ITBExternalDataManager::SourcePtr AddSource(const char* name, const char* prefix)
    {
        auto source = fManager.NewExternalDataSource();
        source->SetName(PMString(name));
        source->SetFieldPrefix(PMString(prefix));
        source->SetKeyPrefix(PMString(name) + PMString(":"));
        fManager.AddExternalDataSource(source);
        return source;
    }

    ITBExternalDataManager::LinkPtr AddLink(int32 id, int32 parent, const char* source, int32 joinType = 0)
    {
        auto link = fManager.NewExternalDataLink();
        link->SetLinkID(id);
        link->SetParentLinkID(parent);
        link->SetDataSourceName(PMString(source));
        link->SetJoinType(joinType);
        fManager.AddExternalDataLink(link);
        return link;
    }

    // A (Code, Name; prefix A_) and B (Code, Price; prefix B_), gathered.
    void GatherProducts(const Rows& a, const Rows& b)
    {
        MakeSource("A", {"Code", "Name"}, a);
        MakeSource("B", {"Code", "Price"}, b, {ITBFieldDefinition::kAlpha, ITBFieldDefinition::kNumeric});
        AddSource("A", "A_");
        AddSource("B", "B_");
        ASSERT_EQ(Gather(), kSuccess) << fError;
    }

    int32 Gather()
    {
        PMString error;
        const int32 result = fManager.LoadExternalData(fRecords, fFields, error, nullptr);
        fError = error.GetUTF8String();
        return result;
    }

    std::string FieldNames() const
    {
        std::string names;
        for (int32 i = 0; i < fFields->Length(); ++i)
            names += (i ? " " : "") + fFields->GetByIndex(static_cast<uint32>(i))->GetName().GetUTF8String();
        return names;
    }

    // One line per row: the fields' contents, "-" for a placeholder.
    static std::vector<std::string> Dump(ITBRecordList* rows)
    {
        std::vector<std::string> lines;
        for (int32 r = 0; r < rows->Length(); ++r) {
            ITBRecord* row = rows->GetAt(r);
            std::string line;
            for (int32 f = 0; f < row->GetNumberOfFields(); ++f) {
                ITBField* field = row->GetFieldByIndex(static_cast<int16>(f));
                line += (f ? "|" : "") + (field->IsPlaceHolder() ? std::string("-") : field->GetContent().GetUTF8String());
            }
            lines.push_back(line);
        }
        return lines;
    }

    struct Joined {
        std::vector<std::string> fRows;
        int32 fCode = 0;
        std::string fError;
    };
    Joined Join()
    {
        Joined joined;
        PMString message;
        InterfacePtr<ITBRecordList> rows(fManager.QueryLinkedRecordList(fRecords, fFields, joined.fCode, message));
        joined.fError = message.GetUTF8String();
        if (rows) joined.fRows = Dump(rows);
        return joined;
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        RegisterTestDataProviders({"Test"});
        fRecords.reset(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        fFields = InterfacePtr<ITBFieldDefinitionList>(fRecords, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fRecords && fFields);
    }
    void TearDown() override
    {
        fFields.reset();
        fRecords.reset();
        ModelHostTest::TearDown();
    }

    TBExternalDataManager fManager{nullptr};
    InterfacePtr<ITBRecordList> fRecords;
    InterfacePtr<ITBFieldDefinitionList> fFields;
    std::string fError;
};

const Rows kA = {{"A1", "Apple"}, {"A2", "Pear"}, {"A3", "Plum"}};
const Rows kB = {{"a1", "10"}, {"A2", "20"}, {"A2", "21"}, {"X9", "90"}};

TEST_F(TBExternalDataManagerTest, SourcesAreGatheredUnderTheirPrefixesWithPlaceholdersForTheOthers)
{
    GatherProducts({{"A1", "Apple"}}, {{"B1", "5"}});
    EXPECT_EQ(FieldNames(), "datasource A_Code A_Name B_Code B_Price");
    EXPECT_EQ(Dump(fRecords), (std::vector<std::string>{"A|A1|Apple|-|-", "B|-|-|B1|5"}));
    EXPECT_EQ(fFields->GetByIndex(4)->GetType(), ITBFieldDefinition::kNumeric) << "a definition keeps its settings";
}

TEST_F(TBExternalDataManagerTest, ASourceRecordMarkedDeletedIsNotGathered)
{
    MakeSource("A", {"Code"}, {{"A1"}, {"A2"}});
    InterfacePtr<ITBRecordList> records(OpenTestProject(PMString("A"), TestProviderClass(0)), IID_ITBRECORDLIST);
    records->GetAt(0)->SetSynchroniseStatus(ITBRecord::kDeleted);
    AddSource("A", "A_");
    ASSERT_EQ(Gather(), kSuccess);
    EXPECT_EQ(Dump(fRecords), (std::vector<std::string>{"A|A2"}));
}

// A flag set through one record on a field it lacks must not show on the other records
// that lack it too.
TEST_F(TBExternalDataManagerTest, AMissingFieldFlaggedInOneRecordStaysUnflaggedInTheOthers)
{
    GatherProducts({{"A1", "Apple"}, {"A2", "Pear"}}, {{"B1", "5"}});
    ITBField* first = fRecords->GetAt(0)->GetFieldByIndex(4);
    ITBField* second = fRecords->GetAt(1)->GetFieldByIndex(4);
    ASSERT_TRUE(first->IsPlaceHolder());
    first->SetUpdatedBySync(kTrue);
    EXPECT_FALSE(second->UpdatedBySync());
    EXPECT_FALSE(fRecords->GetAt(1)->AnyFieldsUpdatedBySync());
}

TEST_F(TBExternalDataManagerTest, GatheringFailsForMissingSourcesAndReservedFieldNames)
{
    MakeSource("Bad", {"Code", "datasource"}, {{"1", "x"}});
    AddSource("Nowhere", "N_");
    EXPECT_NE(Gather(), kSuccess);
    EXPECT_NE(fError.find("Data source 'Nowhere' failed to sychronize:"), std::string::npos) << fError;

    fManager.RemoveExternalDataSource(PMString("Nowhere"));
    AddSource("Bad", "");
    EXPECT_EQ(Gather(), 1);
    EXPECT_NE(fError.find("Cannot contain a field named datasource"), std::string::npos) << fError;

    TBExternalDataManager empty(nullptr);
    PMString error;
    EXPECT_EQ(empty.LoadExternalData(fRecords, fFields, error, nullptr), kSuccess);
}

// Root link A (every record), child link B as each case gives it.
struct JoinCase {
    const char* fName;
    int32 fJoinType;
    std::function<void(Condition&)> fCondition;
    std::vector<std::string> fRows;  // or the error
    int32 fCode = 0;
};

Condition::Ptr Equal(Condition& node, const char* lhs, const char* rhs, int32 kind = Condition::kFieldWithField,
                     ITBDSVFilter::eOperand op = ITBDSVFilter::kEquals)
{
    return node.AddChildComparison(kind, PMString(lhs), op, PMString(rhs));
}

const std::vector<JoinCase> kJoinCases = {
    {"join 0 merges the first match, further matches add rows repeating the parent",
     0,
     [](Condition& root) { Equal(root, "B_Code", "A_Code"); },
     {"A|A1|Apple|a1|10", "A|A2|Pear|A2|20", "B|A2|Pear|A2|21", "A|A3|Plum|-|-"}},
    {"join 1 keeps the parent row and adds one row per match",
     1,
     [](Condition& root) { Equal(root, "B_Code", "A_Code"); },
     {"A|A1|Apple|-|-", "B|A1|Apple|a1|10", "A|A2|Pear|-|-", "B|A2|Pear|A2|20", "B|A2|Pear|A2|21",
      "A|A3|Plum|-|-"}},
    {"an empty and matches every record",
     0,
     [](Condition&) {},
     {"A|A1|Apple|a1|10", "B|A1|Apple|A2|20", "B|A1|Apple|A2|21", "B|A1|Apple|X9|90", "A|A2|Pear|a1|10",
      "B|A2|Pear|A2|20", "B|A2|Pear|A2|21", "B|A2|Pear|X9|90", "A|A3|Plum|a1|10", "B|A3|Plum|A2|20",
      "B|A3|Plum|A2|21", "B|A3|Plum|X9|90"}},
    {"and of an equality and a value",
     0,
     [](Condition& root) {
         Equal(root, "B_Code", "A_Code");
         Equal(root, "B_Price", "21", Condition::kFieldWithValue);
     },
     {"A|A1|Apple|-|-", "A|A2|Pear|A2|21", "A|A3|Plum|-|-"}},
    {"or of an equality and a nested and",
     0,
     [](Condition& root) {
         auto any = root.AddChildLogic(Condition::eOr);
         Equal(*any, "B_Code", "A_Code");
         auto both = any->AddChildLogic(Condition::eAnd);
         Equal(*both, "B_Price", "80", Condition::kFieldWithValue, ITBDSVFilter::kGreaterThan);
         Equal(*both, "A_Name", "Plum", Condition::kFieldWithValue);
     },
     {"A|A1|Apple|a1|10", "A|A2|Pear|A2|20", "B|A2|Pear|A2|21", "A|A3|Plum|X9|90"}},
    {"an empty or matches nothing",
     0,
     [](Condition& root) { root.AddChildLogic(Condition::eOr); },
     {"A|A1|Apple|-|-", "A|A2|Pear|-|-", "A|A3|Plum|-|-"}},
    {"a comparison of kind 0 never matches",
     0,
     [](Condition& root) { Equal(root, "B_Code", "A_Code", 0); },
     {"A|A1|Apple|-|-", "A|A2|Pear|-|-", "A|A3|Plum|-|-"}},
    {"a field compared with a field by another operator",
     1,
     [](Condition& root) { Equal(root, "B_Code", "A_Code", Condition::kFieldWithField, ITBDSVFilter::kNotEquals); },
     {"A|A1|Apple|-|-", "B|A1|Apple|A2|20", "B|A1|Apple|A2|21", "B|A1|Apple|X9|90", "A|A2|Pear|-|-",
      "B|A2|Pear|a1|10", "B|A2|Pear|X9|90", "A|A3|Plum|-|-", "B|A3|Plum|a1|10", "B|A3|Plum|A2|20",
      "B|A3|Plum|A2|21", "B|A3|Plum|X9|90"}},
    {"a field name the list does not have",
     0,
     [](Condition& root) { Equal(root, "B_Nope", "A_Code"); },
     {"field not found"},
     1},
    {"a placeholder of the parent row cannot be compared",
     0,
     [](Condition& root) { Equal(root, "B_Code", "B_Price"); },
     {"can't compare placeholder fields"},
     1},
    {"a value compared with a field the list does not have",
     0,
     [](Condition& root) { Equal(root, "B_Nope", "1", Condition::kFieldWithValue); },
     {"invalid field name"},
     1},
    {"a numeric field compared with a value that is no number",
     0,
     [](Condition& root) { Equal(root, "B_Price", "10x", Condition::kFieldWithValue); },
     {"failed to convert string to number"},
     1},
};

TEST_F(TBExternalDataManagerTest, JoinsFollowTheLinksConditions)
{
    GatherProducts(kA, kB);
    AddLink(1, -1, "A");
    auto child = AddLink(2, 1, "B");
    for (const JoinCase& c : kJoinCases) {
        SCOPED_TRACE(c.fName);
        auto root = std::make_shared<TBExternalDataLinkLogic>();
        c.fCondition(*root);
        child->SetCondition(root);
        child->SetJoinType(c.fJoinType);
        const Joined joined = Join();
        if (c.fCode) {
            EXPECT_EQ(joined.fCode, c.fCode);
            EXPECT_EQ(joined.fError, c.fRows[0]);
            EXPECT_TRUE(joined.fRows.empty());
        } else {
            EXPECT_EQ(joined.fError, "");
            EXPECT_EQ(joined.fRows, c.fRows);
        }
    }
}

TEST_F(TBExternalDataManagerTest, RowsPointIntoTheGatheredRecords)
{
    GatherProducts(kA, kB);
    AddLink(1, -1, "A");
    AddLink(2, 1, "B")->GetCondition()->AddChildComparison(Condition::kFieldWithField, PMString("B_Code"),
                                                             ITBDSVFilter::kEquals, PMString("A_Code"));
    int32 code = 0;
    PMString message;
    InterfacePtr<ITBRecordList> rows(fManager.QueryLinkedRecordList(fRecords, fFields, code, message));
    ASSERT_TRUE(rows);
    ITBRecord* first = rows->GetAt(0);
    EXPECT_TRUE(first->IsProxy());
    EXPECT_EQ(first->GetRecordForFieldByName(PMString("A_Name")), fRecords->GetAt(0));
    EXPECT_EQ(first->GetRecordForFieldByName(PMString("B_Price")), fRecords->GetAt(3));
    EXPECT_EQ(first->GetFieldByIndex(4), fRecords->GetAt(3)->GetFieldByIndex(4)) << "fields are shared, not copied";
}

TEST_F(TBExternalDataManagerTest, LinksWithoutARootOrAParentAddNothingOrFail)
{
    GatherProducts(kA, kB);
    AddLink(2, 7, "B");
    Joined joined = Join();
    EXPECT_EQ(joined.fCode, 1);
    EXPECT_EQ(joined.fError, "root does not exist");

    AddLink(1, -1, "A");
    joined = Join();
    EXPECT_EQ(joined.fRows, (std::vector<std::string>{"A|A1|Apple|-|-", "A|A2|Pear|-|-", "A|A3|Plum|-|-"}))
        << "a link whose parent is missing is never applied";

    fRecords->EmptyList();
    joined = Join();
    EXPECT_EQ(joined.fCode, 0);
    EXPECT_TRUE(joined.fRows.empty());
}

TEST_F(TBExternalDataManagerTest, SourcesAreFoundByPrefixInListOrder)
{
    auto a = AddSource("A", "A_");
    auto rest = AddSource("Rest", "");
    EXPECT_EQ(fManager.FindDataSourceByFieldName(PMString("A_Price")), a);
    EXPECT_EQ(fManager.FindDataSourceByFieldName(PMString("Price")), rest);
    EXPECT_EQ(fManager.FindDataSourceByFieldName(PMString("a_Price")), rest) << "prefixes match case-sensitively";
    fManager.RemoveExternalDataSource(PMString("Nobody"));
    EXPECT_EQ(fManager.GetExternalDataSourceCount(), 2);
    fManager.RemoveExternalDataSource(PMString("A"));
    EXPECT_EQ(fManager.FindDataSourceByFieldName(PMString("A_Price")), rest);
}

TEST_F(TBExternalDataManagerTest, ValidationNamesWhatCannotBeFound)
{
    MakeSource("A", {"Code"}, {});
    AddSource("A", "A_");
    auto link = AddLink(1, 0, "Missing");
    EXPECT_FALSE(fManager.HasRootExternalDataLink());
    EXPECT_EQ(link->Validate(&fManager), kTBExternalDataSourceErr);
    EXPECT_TRUE(link->ThisOrChildrenHasValidationError(&fManager));

    link->SetDataSourceName(PMString("A"));
    EXPECT_EQ(link->Validate(&fManager), 0);
    EXPECT_FALSE(link->ThisOrChildrenHasValidationError(&fManager));
    const struct {
        int32 fKind;
        const char* fLHS;
        const char* fRHS;
        int32 fBits;
    } cases[] = {
        {Condition::kFieldWithField, "A_Code", "A_Code", 0},
        {Condition::kFieldWithField, "A_Nope", "Z_Code", 2 | 4},
        {Condition::kFieldWithValue, "Z_Code", "Z_Code", 1},
    };
    for (const auto& c : cases) {
        TBExternalDataLinkComparison comparison(c.fKind, PMString(c.fLHS), ITBDSVFilter::kEquals, PMString(c.fRHS));
        EXPECT_EQ(comparison.Validate(&fManager), c.fBits) << c.fLHS << " " << c.fRHS;
    }
    link->GetCondition()->AddChildLogic(Condition::eOr)->AddChildComparison(
        Condition::kFieldWithField, PMString("A_Nope"), ITBDSVFilter::kEquals, PMString("A_Code"));
    EXPECT_TRUE(link->ThisOrChildrenHasValidationError(&fManager));
}

class TBExternalDataXMLTest : public TBExternalDataManagerTest {
protected:
    std::string Write(TBExternalDataManager& manager, const IDFile& file)
    {
        InterfacePtr<ITBXMLParser> document(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        ITBXMLNode* element = document->ResetRoot()->GetUniqueChildNode(PMString("provider"), kTrue);
        TBXMLClassMapper writer(element, ITBXMLClassMapper::eWrite);
        manager.ReadWriteXML(&writer);
        EXPECT_TRUE(document->WriteToFile(file));
        std::ifstream in(file.GetPath());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Read(TBExternalDataManager& manager, const IDFile& file)
    {
        InterfacePtr<ITBXMLParser> document(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        ASSERT_TRUE(document->ParseFile(file));
        TBXMLClassMapper reader(document->GetRootNode()->GetUniqueChildNode(PMString("provider"), kFalse),
                                ITBXMLClassMapper::eRead);
        manager.ReadWriteXML(&reader);
    }
};

TEST_F(TBExternalDataXMLTest, SourcesLinksAndConditionTreesSurviveARoundTrip)
try {
    AddSource("A", "A_")->SetSynchronizeAutomatically(kTrue);
    AddSource("B", "");
    AddLink(1, -1, "A");
    auto child = AddLink(2, 1, "B", 1);
    Equal(*child->GetCondition(), "Code", "A_Code");
    auto any = child->GetCondition()->AddChildLogic(Condition::eOr);
    Equal(*any, "Price", "9", Condition::kFieldWithValue, ITBDSVFilter::kLessThan);
    Equal(*any->AddChildLogic(Condition::eAnd), "Name", "x<&>\"", Condition::kFieldWithValue, ITBDSVFilter::kContains);
    AddLink(3, 1, "B")->SetCondition(std::make_shared<TBExternalDataLinkLogic>(Condition::eOr));

    const IDFile first(fSandbox / "first.xml");
    const std::string written = Write(fManager, first);
    EXPECT_EQ(std::system(("xmllint --noout '" + first.GetPath().string() + "'").c_str()), 0);
    EXPECT_NE(written.find("omparisonoperator = \"2\""), std::string::npos) << written;
    EXPECT_NE(written.find("comparisiontype = \"1\""), std::string::npos) << written;

    TBExternalDataManager read(nullptr);
    Read(read, first);
    ASSERT_EQ(read.GetExternalDataSourceCount(), 2);
    ASSERT_EQ(read.GetExternalDataLinkCount(), 3);
    EXPECT_TRUE(read.GetNthExternalDataSource(0)->GetSynchronizeAutomatically());
    EXPECT_EQ(read.GetNthExternalDataLink(1)->GetJoinType(), 1);
    EXPECT_EQ(read.GetNthExternalDataLink(2)->GetCondition()->GetType(), Condition::eOr);
    EXPECT_EQ(Write(read, IDFile(fSandbox / "second.xml")), written) << "the same sources, links and trees";
} catch (const TBXMLClassMapper::RuleViolationException& e) {
    FAIL() << e.GetMessage().GetUTF8String();
}

TEST_F(TBExternalDataXMLTest, StoredFilesAreReadAsTheyStand)
try {
    const IDFile file(fSandbox / "stored.xml");
    std::ofstream(file.GetPath()) << R"(<?xml version="1.0" encoding="UTF-8"?>
<provider provider="Combined">
  <datasources>
    <datasource name="A" keyprefix="a:" fieldprefix="A_" accessible="Y"/>
  </datasources>
  <links>
    <link linkid="1" parentlinkid="-1" datasourcename="A" jointype="0">
      <conditions><condition type="and"><condition lhs="A_Code" rhs="7" comparisiontype="2" omparisonoperator="4"/></condition></conditions>
    </link>
  </links>
</provider>)";
    Read(fManager, file);
    ASSERT_EQ(fManager.GetExternalDataSourceCount(), 1);
    EXPECT_TRUE(fManager.GetNthExternalDataSource(0)->IsAccessible());
    auto root = fManager.GetNthExternalDataLink(0)->GetCondition();
    ASSERT_TRUE(root->HasChildren());
    int32 kind = 0;
    PMString lhs, rhs;
    ITBDSVFilter::eOperand op = ITBDSVFilter::kEquals;
    (*root->begin())->GetComparisonParameters(kind, lhs, op, rhs);
    EXPECT_EQ((*root->begin())->GetType(), Condition::eComparison) << "an element without a type is a comparison";
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(op, ITBDSVFilter::kNotEquals);
    EXPECT_EQ(rhs, PMString("7"));

    std::ofstream(file.GetPath()) << R"(<provider><links><link linkid="1" parentlinkid="-1" jointype="0"/></links></provider>)";
    EXPECT_THROW(Read(fManager, file), TBXMLClassMapper::RuleViolationException);
} catch (const TBXMLClassMapper::RuleViolationException& e) {
    FAIL() << e.GetMessage().GetUTF8String();
}

TEST_F(TBExternalDataManagerTest, TheCombinedProviderIsFoundByNameAndReadsNothing)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ClassID found;
    ASSERT_TRUE(manager->GetDataProviderClassID(PMString("Combined"), found));
    EXPECT_EQ(found, kTBCombinedProjectBoss);
    UIDRef project;
    PMString error;
    ASSERT_EQ(manager->DoCommandNewProject(PMString("Combined"), project, error), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    ASSERT_TRUE(provider && external);
    EXPECT_TRUE(provider->IsCombined());
    EXPECT_EQ(provider->LoadRecords(fRecords, fFields, ITBProject::eNormal, &error), 0);
    EXPECT_EQ(fRecords->Length(), 0);
    EXPECT_EQ(fFields->Length(), 0);

    auto source = external->NewExternalDataSource();
    source->SetName(PMString("A"));
    external->AddExternalDataSource(source);
    InterfacePtr<ITBXMLParser> document(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    ITBXMLNode* element = document->ResetRoot()->GetUniqueChildNode(PMString("provider"), kTrue);
    TBXMLClassMapper writer(element, ITBXMLClassMapper::eWrite);
    EXPECT_TRUE(provider->ReadWriteXML(&writer));
    PMString text;
    document->WriteToPMString(text);
    EXPECT_NE(text.GetUTF8String().find("provider = \"Combined\""), std::string::npos) << text.GetUTF8String();
    EXPECT_NE(text.GetUTF8String().find("<datasource name = \"A\""), std::string::npos) << text.GetUTF8String();
}

}  // namespace
