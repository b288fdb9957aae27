// The project's field definition list: lookups by name, the orders in which custom fields are
// computed, the fields to recompute after changes, and the stream and XML forms with the
// dependency graph.

#include "DefinitionListFixture.h"

#include "ITBTextOptions.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBFieldDefinitionList.h"
#include "TBXMLClassMapper.h"

#include "ITBProjectManager.h"
#include "base/MemoryStream.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISessionEnvironment.h"

namespace {

using Strings = std::vector<std::string>;

// The helpers turn orders, errors, XML and the dependency map into text, so that one expectation
// can compare a whole result. WriteXML and ReadXML both act on fList; a test that reads back what
// it wrote opens a second project in between, and fList then stands for the reader.
class TBFieldDefinitionListTest : public DefinitionListFixture {
protected:
    // Reaches the members that the tests call on the concrete class, such as CacheDependenciesIf
    // and GetDependencyMap. The cast gives null if fList holds an object of another class.
    TBFieldDefinitionList* Concrete() const { return dynamic_cast<TBFieldDefinitionList*>(fList.get()); }

    // Reorders the whole list; the errors as "field: text".
    Strings Reorder(Strings* errorTexts = nullptr)
    {
        // The reorder changes this container and not the list itself. Indexes shown by MapText
        // therefore still follow the order of adding: a field moved to the end of the result keeps
        // its index 0 in the map.
        TBRefCountedList<ITBFieldDefinition> fields = AllFields();
        ITBFieldDefinitionList::ErrorList errors;
        fList->ReorderFieldsBasedOnDependencies(fields, &errors, nullptr);
        if (errorTexts)
            for (const auto& error : errors)
                errorTexts->push_back(error.fFieldDefinition->GetName().GetUTF8String() + ": " +
                                      error.fDescription.GetUTF8String());
        return Names(fields);
    }

    // The list's XML form as text, under a "fielddefinitions" element.
    std::string WriteXML(InterfacePtr<ITBXMLParser>& parser)
    {
        // Puts a new parser into the caller's pointer on each call, so a second WriteXML starts a
        // new document instead of adding to the first.
        parser =
            InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            new TBXMLClassMapper(parser.get(), PMString("fielddefinitions"), ITBXMLClassMapper::eWrite), kTrue);
        fList->ReadWriteXML(mapper.get());
        PMString text;
        parser->WriteToPMString(text);
        return Compact(text.GetUTF8String());
    }

    void ReadXML(const std::string& xml)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        // A fatal assertion leaves this helper but not the test that called it, so after a parse
        // error the test goes on with a list that was not read.
        ASSERT_TRUE(parser->ParseBuffer(reinterpret_cast<const uchar*>(xml.data()), static_cast<int32>(xml.size())));
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            new TBXMLClassMapper(parser.get(), PMString("fielddefinitions"), ITBXMLClassMapper::eRead), kTrue);
        fList->ReadWriteXML(mapper.get());
    }

    // Gives one text per node, in map order: "3: 0 2" says that the field at index 3 uses the
    // fields at 0 and 2, and "1:" that the field at 1 uses none.
    Strings MapText() const
    {
        Strings nodes;
        for (const auto& node : Concrete()->GetDependencyMap()) {
            std::string text = std::to_string(node.fIndex) + ":";
            for (int32 d : node.fDependencies) text += " " + std::to_string(d);
            nodes.push_back(text);
        }
        return nodes;
    }
};

TEST_F(TBFieldDefinitionListTest, NamesMatchWithoutRegardToCaseAndTheFirstWins)
{
    OpenProject();
    Add("Price");
    ITBFieldDefinition* size = Add("Size");
    Add("SIZE");
    EXPECT_EQ(fList->GetIndexByName("PRICE"), 0);
    EXPECT_EQ(fList->GetIndexByName("price"), 0);
    // Blanks are part of a name: nothing is trimmed before the comparison.
    EXPECT_EQ(fList->GetIndexByName("Price "), -1);
    EXPECT_EQ(fList->GetByName("size"), size);
    // Length() is one past the last index; the answer is null, so callers can test for it.
    EXPECT_EQ(fList->GetByIndex(static_cast<uint32>(fList->Length())), nullptr);

    // -1 is what a failed name lookup returns. Passing it on removes nothing.
    fList->RemoveByIndex(-1);
    EXPECT_EQ(ListNames(), (Strings{"Price", "Size", "SIZE"}));
}

TEST_F(TBFieldDefinitionListTest, FastLookupSeesOnlyWhatWasPrepared)
{
    OpenProject();
    Add("Price");
    Add("Size");
    Add("SIZE");
    fList->PrepareForFastAccess();
    // Added after the index was prepared, so the fast lookup misses it until PrepareForFastAccess
    // runs again. Code that adds fields has to prepare anew before it uses the fast calls.
    ITBFieldDefinition* late = Add("Colour");
    EXPECT_EQ(fList->GetIndexByNameFast("colour"), -1);
    EXPECT_EQ(fList->GetIndexByNameFast("PRICE"), 0);
    EXPECT_EQ(fList->GetIndexByNameFast("size"), 1) << "equal names: the first in the list";

    fList->PrepareForFastAccess();
    EXPECT_EQ(fList->GetByNameFast("COLOUR"), late);
    EXPECT_EQ(fList->GetIndexByNameFast("Colour "), -1);
}

TEST_F(TBFieldDefinitionListTest, DirtyStateCoversTheListAndItsDefinitions)
{
    OpenProject();
    ITBFieldDefinition* price = Add("Price");
    EXPECT_TRUE(fList->GetDirty());
    // The second argument carries the new state on to the definitions. Without it their own
    // changes would keep the list dirty, as the last check of this test shows.
    fList->SetDirty(kFalse, kTrue);
    EXPECT_FALSE(fList->GetDirty());
    price->SetName("Cost");
    EXPECT_TRUE(fList->GetDirty()) << "a changed definition makes the list report changes";
    fList->SetDirty(kFalse, kFalse);
    EXPECT_TRUE(fList->GetDirty()) << "the definitions keep their own state";
}

TEST_F(TBFieldDefinitionListTest, CloneCopiesAndReplaceShares)
{
    OpenProject();
    Add("A");
    Add("B", "FIELDSTR(A)");
    InterfacePtr<ITBFieldDefinitionList> other(
        static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
    ASSERT_TRUE(other);
    // Clone makes definitions of its own: the pointers differ while Compare finds the lists equal,
    // and changing the copy's B leaves the source as it was.
    other->Clone(fList.get());
    ASSERT_EQ(other->Length(), 2);
    EXPECT_NE(other->GetByIndex(0), fList->GetByIndex(0));
    EXPECT_TRUE(other->Compare(fList.get()));
    other->GetByIndex(1)->SetCustomFieldContent("FIELDSTR(C)");
    EXPECT_FALSE(other->Compare(fList.get()));

    // Replace drops the clones and takes the same objects as the source, so a change through one
    // list now shows in the other. The count of 2 is one reference from each list.
    other->Replace(fList.get());
    EXPECT_EQ(other->GetByIndex(1), fList->GetByIndex(1));
    EXPECT_EQ(fList->GetByIndex(1)->GetRefCount(), 2);
}

TEST_F(TBFieldDefinitionListTest, KeyFieldsAndLogicalPositions)
{
    OpenProject();
    Add("A");
    Add("B")->SetKeyField(kTrue);
    Add("C")->SetKeyField(kTrue);
    // A logical position is independent of the list index: the field at index 2 is found under 7,
    // and no field answers to 8.
    fList->GetByIndex(2)->SetLogicalPosition(7);
    EXPECT_EQ(fList->GetKeyFieldIndexes(), (K2Vector<int32>{1, 2}));
    EXPECT_EQ(Concrete()->GetByLogicalPosition(7), fList->GetByIndex(2));
    EXPECT_EQ(Concrete()->GetByLogicalPosition(8), nullptr);
}

// One list of fields with the outcome expected from Reorder: fOrder is the order of computing,
// fErrors the "field: text" lines, empty where no error may be reported.
struct OrderCase {
    const char* fName;
    std::vector<std::pair<const char*, const char*>> fFields;  // name, custom content
    Strings fOrder;
    Strings fErrors;
};

TEST_F(TBFieldDefinitionListTest, EnhancedOrderPlacesEveryFieldAfterTheFieldsItUses)
{
    // In "uses", A needs B, so B moves ahead of it while C keeps its place. Fields of a cycle come
    // after those that can be ordered and get an error each, whose text starts with the field
    // used: for A that is B. A name that no field has, or a field's use of itself, neither moves
    // anything nor raises an error.
    const OrderCase cases[] = {
        {"uses", {{"A", "FIELDSTR(B)"}, {"B", ""}, {"C", ""}}, {"B", "A", "C"}, {}},
        {"independent", {{"A", ""}, {"B", ""}, {"C", ""}}, {"A", "B", "C"}, {}},
        {"cycle",
         {{"A", "FIELDSTR(B)"}, {"B", "LOWER(A)"}, {"C", ""}},
         {"C", "A", "B"},
         {"A: B > A > B > A", "B: A > B > A > B"}},
        {"missing field", {{"A", "FIELDSTR(Nowhere)"}, {"B", ""}}, {"A", "B"}, {}},
        {"itself", {{"A", "FIELDSTR(A)"}, {"B", ""}}, {"A", "B"}, {}},
        {"through another", {{"A", "FIELDSTR(B)"}, {"B", "FIELDSTR(C)"}, {"C", ""}}, {"C", "B", "A"}, {}},
        {"name case", {{"A", "FIELDSTR(b)"}, {"B", ""}}, {"B", "A"}, {}},
        // A name means the first field of that name, as the command parser finds it: Size
        // uses itself, SIZE uses Size, and there is no cycle.
        {"names equal but for case", {{"Size", "FIELDSTR(Size)"}, {"SIZE", "FIELDSTR(size)"}}, {"Size", "SIZE"}, {}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.fName);
        // Opens a new project for each case, so that fields of the case before cannot take part in
        // the lookups by name.
        OpenProject(true, c.fName);
        for (const auto& [name, content] : c.fFields) Add(name, content);
        Strings errors;
        EXPECT_EQ(Reorder(&errors), c.fOrder);
        EXPECT_EQ(errors, c.fErrors);
    }
}

TEST_F(TBFieldDefinitionListTest, ACycleBehindManySharedPathsIsDescribedQuickly)
{
    // Each step uses the two before it, so the paths through the steps double with every
    // step; the cycle X > Y lies behind all of them.
    OpenProject();
    // The number of paths from a step down to L0 is the sum of the two steps before it: 1, 1, 2,
    // 3, 5 and so on. From L39 there are 102,334,155, far too many to follow one by one.
    constexpr int kSteps = 40;
    Add("L0");
    Add("L1", "FIELDSTR(L0)");
    for (int i = 2; i < kSteps; ++i) {
        const std::string content =
            "CONCAT(FIELDSTR(L" + std::to_string(i - 1) + "),FIELDSTR(L" + std::to_string(i - 2) + "))";
        Add(("L" + std::to_string(i)).c_str(), content.c_str());
    }
    // X uses Y in the last parameter of CONCAT, which is read first. That is why the expected
    // error text for X starts with Y and reaches L39 afterwards.
    Add("X", ("CONCAT(FIELDSTR(L" + std::to_string(kSteps - 1) + "),FIELDSTR(Y))").c_str());
    Add("Y", "FIELDSTR(X)");

    Strings errors;
    const Strings order = Reorder(&errors);
    ASSERT_EQ(order.size(), static_cast<size_t>(kSteps + 2));
    // The forty steps take places 0 to 39 although X uses them; the two fields of the cycle follow
    // in list order.
    EXPECT_EQ(order[kSteps], "X");
    EXPECT_EQ(order[kSteps + 1], "Y");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("X: Y > X > L39 > ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].substr(errors[0].size() - 8), " > Y > X") << errors[0];
    // The 42 names with their separators take about 250 characters when each is walked once, so
    // the limit leaves room for the repeated X and Y but not for a walk along all paths.
    EXPECT_LT(errors[0].size(), 1000u) << "each field's uses are walked once";
}

TEST_F(TBFieldDefinitionListTest, EnhancedOrderOfAPartBringsTheFieldsItUses)
{
    OpenProject();
    Add("A", "FIELDSTR(B)");
    Add("B");
    Add("C", "FIELDSTR(A)");
    TBRefCountedList<ITBFieldDefinition> fields;
    // The container starts with C alone. C uses A and A uses B, so the call adds both and puts
    // them before C: it may return more fields than it was given.
    fields.Append(fList->GetByIndex(2));
    fList->ReorderFieldsBasedOnDependencies(fields, nullptr, nullptr);
    EXPECT_EQ(Names(fields), (Strings{"B", "A", "C"}));
}

TEST_F(TBFieldDefinitionListTest, DeclaredDependenciesAreSplitAtCommasOnly)
{
    OpenProject();
    ITBFieldDefinition* advanced = Add("X", "", true);
    advanced->SetCustomFieldType(ITBFieldDefinition::kCustomFieldAdvanced);
    // This content names no field, so the uses found below can come from the declared dependencies
    // alone.
    advanced->SetCustomFieldContent("return 1");
    advanced->SetAdvancedCustomFieldDependencies("a,b");
    Add("A");
    Add("B");
    EXPECT_EQ(Reorder(), (Strings{"A", "B", "X"}));
    EXPECT_EQ(MapText()[0], "0: 1 2");

    // The second name is now " b" with its blank, which matches no field; X loses its use of index
    // 2 and keeps index 1.
    advanced->SetAdvancedCustomFieldDependencies("a, b");
    Reorder();
    EXPECT_EQ(MapText()[0], "0: 1") << "the blank belongs to the second name";
}

TEST_F(TBFieldDefinitionListTest, TabularDependenciesSurviveTheXMLForm)
{
    OpenProject(true, "Writer");
    ITBFieldDefinition* table = Add("Table");
    table->SetType(ITBFieldDefinition::kTabular);
    // Works on a copy of the options, so the changed copy has to be set on the field again to take
    // effect.
    TBTabularFieldOptions options = table->GetTabularFieldOptions();
    options.SetDependencies("Sizes");
    table->SetTabularFieldOptions(options);
    Add("Sizes");
    InterfacePtr<ITBXMLParser> parser;
    const std::string xml = WriteXML(parser);
    // The attribute is spelled this way in the XML form. The reader has to look for the same
    // spelling, or the dependency is lost on the way back.
    EXPECT_NE(xml.find("tabularfielddependancies=\"Sizes\""), std::string::npos);

    OpenProject(true, "Reader");
    ReadXML(xml);
    // Table was added first; Sizes can come before it only if the dependency was read back.
    EXPECT_EQ(Reorder(), (Strings{"Sizes", "Table"}));
}

TEST_F(TBFieldDefinitionListTest, SettingsBeyondTheContentCountAsUses)
{
    OpenProject();
    ITBFieldDefinition* a = Add("A");
    // A prefix can hold commands too. A uses C through it and L uses A through its link
    // destination, which gives C, A, L although none of the three has custom content.
    a->GetTextOptionsPtr()->SetPrefix("FIELDSTR(C)");
    ITBFieldDefinition* link = Add("L");
    link->SetType(ITBFieldDefinition::kHyperlink);
    link->SetHyperlinkDestination("FIELDSTR(A)");
    Add("C");
    EXPECT_EQ(Reorder(), (Strings{"C", "A", "L"}));
}

TEST_F(TBFieldDefinitionListTest, LegacyOrder)
{
    {
        SCOPED_TRACE("no dependencies are reversed");
        // The first argument of OpenProject turns enhanced checking off here, and the assertion
        // below makes sure that the legacy order is the one being tested.
        OpenProject(false, "Legacy1");
        ASSERT_FALSE(Concrete()->IsEnhancedDependencyChecking());
        Add("A");
        Add("B");
        Add("C");
        EXPECT_EQ(Reorder(), (Strings{"C", "B", "A"}));
    }
    {
        SCOPED_TRACE("a field using a cycle is reported with it");
        OpenProject(false, "Legacy2");
        // B and C use each other, while A merely uses B. The legacy order still reports A, and all
        // three fields get the same text with the names of the whole group.
        Add("A", "FIELDSTR(B)");
        Add("B", "FIELDSTR(C)");
        Add("C", "FIELDSTR(B)");
        Strings errors;
        EXPECT_EQ(Reorder(&errors), (Strings{"B", "C", "A"}));
        EXPECT_EQ(errors, (Strings{"B: B,C,A", "C: B,C,A", "A: B,C,A"}));
    }
}

TEST_F(TBFieldDefinitionListTest, FieldsAffectedByChanges)
{
    OpenProject();
    Add("A", "FIELDSTR(B)");
    Add("B");
    Add("C", "FIELDSTR(A)");
    Add("D");
    // The answer holds the changed field itself and then its direct and indirect users, in the
    // order of computing: A uses B, and C uses A.
    EXPECT_EQ(Names(fList->GetFieldsAffectedByTheseFieldsChanging({PMString("B")})), (Strings{"B", "A", "C"}));
    EXPECT_EQ(Names(fList->GetFieldsAffectedByTheseFieldsChanging({PMString("Nothing")})), Strings{});
    // Names match without regard to case, and the result follows the order of computing, not that
    // of the request. B is left out because A uses B, not the other way round.
    EXPECT_EQ(Names(fList->GetFieldsAffectedByTheseFieldsChanging({PMString("d"), PMString("a")})),
              (Strings{"A", "C", "D"}));
}

TEST_F(TBFieldDefinitionListTest, RebuildDependenciesFollowsRevisions)
{
    OpenProject();
    ITBFieldDefinition* a = Add("A", "FIELDSTR(B)");
    Add("B");
    Add("C");
    // Builds the map that the rebuild below compares with; MapText shows no nodes before a map is
    // built.
    Concrete()->CacheDependenciesIf();
    ASSERT_EQ(MapText(), (Strings{"0: 1", "1:", "2:"}));

    K2Vector<PMString> changed;
    fList->RebuildDependenciesForFields({PMString("A"), PMString("B")}, &changed);
    EXPECT_TRUE(changed.empty()) << "nothing changed since the map was built";

    a->SetCustomFieldContent("FIELDSTR(C)");
    // A's revision has moved since the map was built, B's has not, so just A's node is computed
    // again. The name comes back as the caller wrote it, in lower case.
    fList->RebuildDependenciesForFields({PMString("b"), PMString("a")}, &changed);
    EXPECT_EQ(Names(changed), Strings{"a"});
    EXPECT_EQ(MapText(), (Strings{"0: 2", "1:", "2:"}));

    changed.clear();
    // With a name that is not in the list, both names are reported, A too, although it has not
    // changed since the last call. The unknown name gets no node.
    fList->RebuildDependenciesForFields({PMString("A"), PMString("Gone")}, &changed);
    EXPECT_EQ(Names(changed), (Strings{"A", "Gone"}));
    EXPECT_EQ(MapText().size(), 3u);
}

TEST_F(TBFieldDefinitionListTest, RemovingAFieldClearsTheMapAndLaterUsesRebuildIt)
{
    OpenProject();
    Add("A", "FIELDSTR(C)");
    Add("B");
    Add("C");
    Concrete()->CacheDependenciesIf();
    // Removing B moves C from index 2 to 1, so the node "0: 2" would now point past the end. The
    // map is emptied, and the next reorder builds it with the new index.
    fList->RemoveByIndex(1);
    EXPECT_TRUE(MapText().empty());
    EXPECT_EQ(Reorder(), (Strings{"C", "A"}));
    EXPECT_EQ(MapText(), (Strings{"0: 1", "1:"}));
}

TEST_F(TBFieldDefinitionListTest, GraphIsWrittenWithNodesThatHaveDependenciesOnly)
{
    OpenProject();
    Add("A");
    Add("B", "FIELDSTR(A)");
    Add("C");
    Add("D", "CONCAT(FIELDSTR(A),FIELDSTR(C))");
    InterfacePtr<ITBXMLParser> parser;
    // Writing does not build the map: a graph goes out only if something asked for the
    // dependencies before.
    EXPECT_EQ(WriteXML(parser).find("dependencygraph"), std::string::npos) << "no map built yet";

    Concrete()->CacheDependenciesIf();
    const std::string xml = WriteXML(parser);
    // B at index 1 uses 0, and D at 3 uses 0 and 2. A and C use nothing and are left out, so a
    // reader has to fill in nodes 0 and 2.
    EXPECT_NE(xml.find("<dependencygraph version=\"1\"><dependency index=\"1\"><dependencies><dependency "
                       "index=\"0\"/></dependencies></dependency><dependency index=\"3\"><dependencies><dependency "
                       "index=\"0\"/><dependency index=\"2\"/></dependencies></dependency></dependencygraph>"),
              std::string::npos)
        << xml;
    // Adding the fields had made the list dirty; writing the XML form counts as saving and clears
    // that.
    EXPECT_FALSE(fList->GetDirty());

    OpenProject(true, "Reader");
    ReadXML(xml);
    EXPECT_EQ(ListNames(), (Strings{"A", "B", "C", "D"}));
    EXPECT_EQ(fList->GetByIndex(3)->GetLogicalPosition(), 3);
    EXPECT_EQ(MapText(), (Strings{"0:", "1: 0", "2:", "3: 0 2"})) << "filler nodes complete the map";
    EXPECT_FALSE(fList->GetDirty());
}

TEST_F(TBFieldDefinitionListTest, AGraphBehindTheDefinitionsIsNotWritten)
{
    // The graph read back is trusted until a definition changes, so a graph that no longer
    // describes the definitions must not be written: the reader builds its own.
    OpenProject(true, "Changed");
    ITBFieldDefinition* a = Add("A", "FIELDSTR(B)");
    Add("B");
    Add("C");
    Concrete()->CacheDependenciesIf();
    // Moves A's revision past the one the map was built from, which is what keeps the graph out of
    // the XML.
    a->SetCustomFieldContent("FIELDSTR(C)");
    InterfacePtr<ITBXMLParser> parser;
    std::string xml = WriteXML(parser);
    EXPECT_EQ(xml.find("dependencygraph"), std::string::npos) << xml;
    OpenProject(true, "ChangedReader");
    ReadXML(xml);
    // With the old graph, in which A uses B, the order would be B, A, C.
    EXPECT_EQ(Reorder(), (Strings{"C", "A", "B"}));

    OpenProject(true, "Grown");
    // When the map is built D does not exist, so A gets a node without uses. Adding D gives A a
    // use although A itself has not changed; a check of A's revision alone would miss this.
    Add("A", "FIELDSTR(D)");
    Add("B");
    Concrete()->CacheDependenciesIf();
    Add("D");
    xml = WriteXML(parser);
    EXPECT_EQ(xml.find("dependencygraph"), std::string::npos) << xml;
    OpenProject(true, "GrownReader");
    ReadXML(xml);
    EXPECT_EQ(Reorder(), (Strings{"D", "A", "B"}));
}

TEST_F(TBFieldDefinitionListTest, UnreadableGraphsLeaveAnEmptyMap)
{
    OpenProject(true, "Writer");
    Add("A");
    Add("B");
    InterfacePtr<ITBXMLParser> parser;
    // No map has been built, so this text has no graph of its own, and each case can insert one
    // before the closing tag.
    const std::string plain = WriteXML(parser);
    const size_t end = plain.find("</fielddefinitions>");
    ASSERT_NE(end, std::string::npos) << plain;
    // There are two fields, so 0 and 1 are the valid indexes. One bad entry is enough to give up
    // the whole graph, since a partly read map would pass for a complete one.
    const struct {
        const char* fName;
        std::string fGraph;
    } cases[] = {
        {"none", ""},
        {"other version", "<dependencygraph version=\"2\"/>"},
        {"no version", "<dependencygraph/>"},
        {"node out of range",
         "<dependencygraph version=\"1\"><dependency index=\"2\"><dependencies/></dependency></dependencygraph>"},
        {"use out of range",
         "<dependencygraph version=\"1\"><dependency index=\"0\"><dependencies><dependency index=\"-1\"/>"
         "</dependencies></dependency></dependencygraph>"},
        // A repeated node would stand at another field's place and give it uses not its own.
        {"node repeated",
         "<dependencygraph version=\"1\"><dependency index=\"0\"><dependencies><dependency index=\"1\"/>"
         "</dependencies></dependency><dependency index=\"0\"><dependencies><dependency index=\"1\"/>"
         "</dependencies></dependency></dependencygraph>"},
        {"node uses itself",
         "<dependencygraph version=\"1\"><dependency index=\"1\"><dependencies><dependency index=\"1\"/>"
         "</dependencies></dependency></dependencygraph>"},
        {"use without index",
         "<dependencygraph version=\"1\"><dependency index=\"0\"><dependencies><dependency/>"
         "</dependencies></dependency></dependencygraph>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        OpenProject(true, c.fName);
        ReadXML(plain.substr(0, end) + c.fGraph + plain.substr(end));
        // A bad graph costs no definitions; the map can be built again from them.
        EXPECT_EQ(ListNames(), (Strings{"A", "B"}));
        EXPECT_TRUE(MapText().empty());
    }
}

TEST_F(TBFieldDefinitionListTest, StreamFormRoundTrips)
{
    OpenProject();
    Add("A");
    Add("B", "FIELDSTR(A)")->SetKeyField(kTrue);
    MemoryStream written;
    // ReadWrite serves both directions: an empty MemoryStream takes the data, and one made from
    // bytes gives it back.
    fList->ReadWrite(&written);

    OpenProject(true, "Copy");
    MemoryStream read(written.GetBytes());
    fList->ReadWrite(&read);
    EXPECT_EQ(ListNames(), (Strings{"A", "B"}));
    EXPECT_TRUE(fList->GetByIndex(1)->IsKeyField());
    // Unlike the XML form, which leaves the list clean after reading, the stream form leaves it
    // dirty.
    EXPECT_TRUE(fList->GetDirty());
}

TEST_F(TBFieldDefinitionListTest, ProjectManagerFindsTheProjectOfADefinition)
{
    OpenProject();
    ITBFieldDefinition* price = Add("Price");
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_TRUE(manager);
    InterfacePtr<ITBProject> found(manager->QueryProjectByFieldDefinition(price));
    EXPECT_EQ(found.get(), fProject.get());
    // Belongs to no project's list, so the manager has nothing to find and answers null.
    TBRefCountedPtr<ITBFieldDefinition> stray(NewDefinition("Stray"), kTrue);
    EXPECT_EQ(manager->QueryProjectByFieldDefinition(stray.get()), nullptr);
}

// A new definition reads its import separators from the session's environment when it is
// made: the user's number settings, what the field options dialog shows too.
TEST_F(TBFieldDefinitionListTest, NewDefinitionsTakeTheSessionsSeparators)
{
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    ASSERT_TRUE(environment);
    const struct {
        const char* fDecimal;
        const char* fThousands;
        const char* fExpectedDecimal;
        const char* fExpectedThousands;
    } cases[] = {
        {",", ".", ",", "."},
        {".", " ", ".", " "},
        {"", "", ".", ","},  // settings that give none: the usual pair
    };
    environment->SetSeparators(PMString(","), PMString("."));
    // Made while the comma is the decimal separator. The loop changes the session's settings, and
    // the last check shows that this definition does not follow them.
    TBRefCountedPtr<ITBFieldDefinition> first(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    for (const auto& c : cases) {
        environment->SetSeparators(PMString(c.fDecimal), PMString(c.fThousands));
        TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        EXPECT_EQ(definition->GetImportDecimalSeparator().GetUTF8String(), c.fExpectedDecimal) << c.fDecimal;
        EXPECT_EQ(definition->GetImportThousandsSeparator().GetUTF8String(), c.fExpectedThousands) << c.fThousands;
        // Taking the separators from the session is part of making the definition and does not
        // count as a change to it.
        EXPECT_FALSE(definition->GetDirty());
    }
    EXPECT_EQ(first->GetImportDecimalSeparator(), PMString(",")) << "a definition keeps what it was made with";
}

}  // namespace
