// A record list handed to Lua as a RECORDSET: what a script reads, what its changes leave
// in the caller's lists, and the errors of calls it gets wrong.

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTabularData.h"
#include "ModelHostTest.h"
#include "../project/TBTestProjects.h"
#include "TBDataField.h"
#include "TBID.h"
#include "TBLUACommandProcessor.h"
#include "TBNumericOptions.h"
#include "TBXMLModule.h"
#include "TBRecordTableBuilder.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs Lua scripts over a small record list and then reads that same list from C++, so what a
// script changed or left alone shows in the caller's own objects. Run binds the two lists to the
// script's name "records", and Dump prints definitions and records as one string to compare before
// and after. A script that builds a set of its own gets it back to C++ by assigning it to
// "records", whose contents then replace those of the lists. The closing test works on an open
// project instead and gives the processor a project, record and field, which context calls such as
// relatedrecords need.
class TBLUARecordObjectsTest : public ModelHostTest {
protected:
    TBLUARecordObjectsTest() : ModelHostTest("lua") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The record list and the definitions are two interfaces of one object: only the list is
        // created, and the definitions are asked from it.
        fRecords = InterfacePtr<ITBRecordList>(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fRecords, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fRecords && fDefinitions);
        // SKU is the key. Mug and Vase share the price 4, which gives the filter calls a group of
        // two and one record left over.
        TBRecordTableBuilder builder({PMString("SKU"), PMString("Name"), PMString("Price")}, {PMString("SKU")});
        builder.AddRow({PMString("1"), PMString("Lamp"), PMString("9")});
        builder.AddRow({PMString("2"), PMString("Mug"), PMString("4")});
        builder.AddRow({PMString("3"), PMString("Vase"), PMString("4")});
        PMString error;
        ASSERT_TRUE(builder.Deliver(fRecords, fDefinitions, error)) << error.GetUTF8String();
    }
    void TearDown() override
    {
        fDefinitions.reset();
        fRecords.reset();
        ModelHostTest::TearDown();
    }

    // Runs the script with the lists as "records"; the script's result or error text.
    // With a table, the script has it as the TABLE "t".
    std::pair<bool, std::string> Run(const std::string& script, ITBHTMLTable* table = nullptr)
    {
        // Each run has its own processor, so between two runs of a test only the record lists
        // carry over what a script did.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        // The variable takes plain pointers from the two members, which keep the objects alive for
        // the length of the run. Records and definitions go in together because changes to fields
        // touch both.
        variables.push_back(TBLUACommandProcessor::Variable(PMString("records"), fRecords.get(), fDefinitions.get()));
        if (table) {
            // A table has to be set up member by member, and fType must name the kind that fits
            // the pointer that was filled.
            TBLUACommandProcessor::Variable t;
            t.fName = PMString("t");
            t.fType = TBLUACommandProcessor::kVariableTable;
            t.fTable = table;
            variables.push_back(t);
        }
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        return {ran, result.GetUTF8String()};
    }
    // Definitions, then one line per record: key, then each field as name=content.
    std::string Dump() const
    {
        // A star marks a key field, so the lists from SetUp begin "def SKU* Name Price" and then
        // "1: SKU=1 Name=Lamp Price=9". Without a key field the identifier is empty and the
        // record's line starts with the colon.
        std::string out;
        for (int32 i = 0; i < fDefinitions->Length(); ++i) {
            ITBFieldDefinition* definition = fDefinitions->GetByIndex(static_cast<uint32>(i));
            out += (i ? " " : "def ") + definition->GetName().GetUTF8String() + (definition->IsKeyField() ? "*" : "");
        }
        out += "\n";
        for (ITBRecord* record : *fRecords) {
            out += record->GetUniqueIdentifier().GetUTF8String() + ":";
            for (ITBField* field : *record)
                out += " " + field->GetName().GetUTF8String() + "=" + field->GetContent().GetUTF8String();
            out += "\n";
        }
        return out;
    }

    InterfacePtr<ITBRecordList> fRecords;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
};

TEST_F(TBLUARecordObjectsTest, AScriptReadsTheRecordsItIsHanded)
{
    // Numbers are positions counted from 1 and strings are keys: getrecord(2) is Mug,
    // getrecord("3") is Vase. Price 4 keeps two records in filter and leaves Lamp in filterout. An
    // unknown key returns no value at all, not nil, which is why select('#') gives 0. Spaces
    // around a field name are ignored in the lookup.
    const auto run = Run(R"(
        local r = records:getrecord(2)
        local cheap = records:filter("Price", "4")
        local dear = records:filterout({"Price", "4"})
        return table.concat({records:size(), r:key(), r:field("Name"):content(), r:field(3):name(),
                             tostring(records:getrecord("3")), cheap:size(), dear:getcontent(1, "Name"),
                             select('#', records:getrecord("none")), tostring(r:fieldexists(" Name "))}, "|")
    )");
    EXPECT_TRUE(run.first) << run.second;
    EXPECT_EQ(run.second, "3|2|Mug|Price|3 [SKU:3, Name:Vase, Price:4]|2|Lamp|0|true");
}

TEST_F(TBLUARecordObjectsTest, ChangesLandInTheHandedListsAndAReplacedSetIsTakenBack)
{
    // The order of the calls matters. Once Lamp is removed, Mug is record 1 and gets "sale", and
    // Vase is record 2 and is copied with its "new" label. The copy keeps key 3, so duplicate keys
    // are allowed. A renamed field stays in its place and an added one goes to the end.
    const auto edited = Run(R"(
        records:removerecord(1)
        records:addfield("Label", "new")
        records:renamefield("Price", "Cost")
        records:getrecord(1):field("Label"):setcontent("sale")
        records:duplicaterecord(2)
        records:removefield("Name")
    )");
    EXPECT_TRUE(edited.first) << edited.second;
    EXPECT_EQ(Dump(),
              "def SKU* Cost Label\n2: SKU=2 Cost=4 Label=sale\n3: SKU=3 Cost=4 Label=new\n"
              "3: SKU=3 Cost=4 Label=new\n");

    // Records may name their fields or list them by position, and what they leave out is empty, as
    // Title is for C. The merge appends the unknown column Colour, blank for A to C, and adds D
    // with a blank Title. Code keeps its key mark although the merged set has none, and nothing of
    // the former records remains.
    const auto replaced = Run(R"(
        local made = RECORDSET.new({{name = "Code", key = "true"}, {name = "Title"}},
                                   {{Code = "A", Title = "Bowl"}, {"B", "Jug"}})
        made:addrecord({Code = "C"})
        made:merge(RECORDSET.new({{name = "Code"}, {name = "Colour"}}, {{"D", "red"}}))
        records = made
    )");
    EXPECT_TRUE(replaced.first) << replaced.second;
    EXPECT_EQ(Dump(),
              "def Code* Title Colour\nA: Code=A Title=Bowl Colour=\nB: Code=B Title=Jug Colour=\n"
              "C: Code=C Title= Colour=\nD: Code=D Title= Colour=red\n");
}

TEST_F(TBLUARecordObjectsTest, CallsGotWrongFailWithTheirMessageAndChangeNothing)
{
    // All rows work on the same lists, so this one dump has to hold after each of them; a script
    // that failed halfway through a change would show up at its own row.
    const std::string before = Dump();
    struct Row {
        const char* fScript;
        const char* fMessage;
    };
    // Messages are searched for as fragments, since a run puts the script position in front and
    // one of them goes on with a line number. Positions run from 1 to 3 here, so 0 and 4 lie just
    // outside. RECORDSET.size(42) calls the method with something that is no set, and
    // relatedrecords and getgroup fail because Run gives the processor no record or field.
    const Row rows[] = {
        {"records:getrecord(0)", "bad argument #1 to 'getrecord' (index out of range)"},
        {"records:removerecord(4)", "(index out of range)"},
        {"records:addfield('Name')", "field 'Name' already exists"},
        {"records:addfield('')", "empty field name"},
        {"records:renamefield('Name', 'Price')", "field Price already exists"},
        {"records:removefield('Colour')", "field 'Colour' not found"},
        {"records:filter('Name')", "(invalid string)"},
        {"records:filter({'Name'})", "Invalid parameter list"},
        {"records:filter('Colour', 'red')", "field 'Colour' not found"},
        {"RECORDSET.new():addfield('X')", "invalid field defintions"},
        {"RECORDSET.size(42)", "Tabrova RECORDSET expected, got number"},
        {"records:getrecord(1):field('Colour')", "field 'Colour' not found"},
        {"records:getrecord(1):field(9)", "field index out of range"},
        {"records:sort('Name')", "function not allowed here"},
        {"RECORDSET.relatedrecords('Name')", "command called out of context"},
        {"RECORDSET.getgroup()", "command called out of context"},
        {"records:callback('nowhere', 'Name')", "callback function nowhere not found"},
        {"function boom(set) error('bang') end records:callback('boom', '', 'Price')",
         "callback function boom failed with error"},
        {"function skip(set) end records:callback('skip', '', 'Colour')", "field 'Colour' not found"},
        {"records:matrixtableof('Price', '', 'Name', 'Name', '', 'SKU', 'SKU')",
         "exception at TBLUACommandProcessor, LINE "},
        {"records:settabular('Price', nil)", "(invalid table)"},
    };
    for (const Row& row : rows) {
        const auto run = Run(row.fScript);
        EXPECT_FALSE(run.first) << row.fScript;
        EXPECT_NE(run.second.find(row.fMessage), std::string::npos) << row.fScript << ": " << run.second;
        EXPECT_EQ(Dump(), before) << row.fScript;
    }
}

TEST_F(TBLUARecordObjectsTest, ScriptTablesBecomeDefinitionsAndRecords)
{
    struct Row {
        const char* fRecords;  // the record tables, against the definitions Name, Code, Price
        const char* fDump;     // or the error
    };
    // Values by position go to the definitions in order, so 'a' is Name and 'b' is Code. When
    // position 1 and Name both supply a value, the named one stands. Booleans become words and a
    // nested table becomes a notice in the field. Unknown names and positions past the third
    // definition are dropped, but a fractional index or a record that is no table fails the call.
    const Row rows[] = {
        {"{{'a', 'b', Price = 5}}", ": Name=a Code=b Price=5\n"},
        {"{{'x', Name = 'y'}}", ": Name=y Code= Price=\n"},
        {"{{Name = {}, Code = true, Price = false}}", ": Name=table not allowed here Code=true Price=false\n"},
        {"{{Colour = 'red', [4] = 'past the end', Name = 'n'}}", ": Name=n Code= Price=\n"},
        {"{{[1.5] = 'a'}}", "unexpected index type provided"},
        {"{{'a'}, 'b'}", "bad argument #2 to 'new' (invalid table)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fRecords);
        const auto run = Run(std::string("records = RECORDSET.new({{name = 'Name'}, {name = 'Code'}, {name = 'Price'}}, ") +
                             row.fRecords + ")");
        // Both outcomes are held against fDump, so a row meant to fail cannot pass by succeeding:
        // its message would never equal a dump. The definitions line is cut off, being the same
        // for each successful row.
        if (run.first) {
            std::string dump = Dump();
            EXPECT_EQ(dump.substr(dump.find('\n') + 1), row.fDump);
        } else {
            EXPECT_NE(run.second.find(row.fDump), std::string::npos) << run.second;
        }
    }

    // A number is accepted as a name and becomes "7", and the unknown setting colour is passed
    // over without an error.
    const auto typed = Run(R"(records = RECORDSET.new({{name = 'Only'}, {name = 'Cost', type = 'numeric', key = 'true',
        mask = '0.00', colour = 'red'}, {name = 'Sizes', type = 'tabular', tabularlua = 'return 1'}, {name = 7}}))");
    ASSERT_TRUE(typed.first) << typed.second;
    ASSERT_EQ(fDefinitions->Length(), 4);
    // A new definition with nothing but its name set is the measure here, so Compare catches a
    // setting that the script's table changed without naming it.
    TBRefCountedPtr<ITBFieldDefinition> plain(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    plain->SetName(PMString("Only"));
    EXPECT_TRUE(plain->Compare(fDefinitions->GetByIndex(0))) << "every other setting at its default";
    ITBFieldDefinition* cost = fDefinitions->GetByIndex(1);
    EXPECT_EQ(cost->GetType(), ITBFieldDefinition::kNumeric);
    EXPECT_TRUE(cost->IsKeyField());
    EXPECT_EQ(cost->GetNumericOptions().GetMask().GetUTF8String(), "0.00");
    EXPECT_EQ(fDefinitions->GetByIndex(2)->GetTabularLua().GetUTF8String(), "return 1");
    EXPECT_EQ(fDefinitions->GetByIndex(3)->GetName().GetUTF8String(), "7");

    const std::string before = Dump();
    // The key setting takes the string 'true' but not the boolean, and a table is no name although
    // a number is. Both are refused as invalid strings, and as neither script assigns to records,
    // the lists must stay as they were.
    for (const char* script : {"RECORDSET.new({{name = 'A', key = true}})", "RECORDSET.new({{name = {}}})"}) {
        const auto refused = Run(script);
        EXPECT_FALSE(refused.first) << script;
        EXPECT_NE(refused.second.find("bad argument #2 to 'new' (invalid string)"), std::string::npos)
            << refused.second;
        EXPECT_EQ(Dump(), before);
    }
}

TEST_F(TBLUARecordObjectsTest, ATableSetIntoAFieldOfAFreeRecordIsKeptByADataField)
{
    TBRefCountedPtr<ITBHTMLTable> table(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
    // Three cells are filled and (1, 1) is not, but indexes up to 1 in both directions make a
    // table of two by two, the size checked at the end.
    table->GetCell(0, 0).fText = PMString("S");
    table->GetCell(1, 0).fText = PMString("M");
    table->GetCell(0, 1).fText = PMString("10");
    // The field starts out holding the text 'plain', and setting the table puts another field in
    // its place. The script fetched f before that, so f has to follow the swap: its raw content is
    // then empty and no longer 'plain'.
    const auto run = Run(R"(
        records = RECORDSET.new({{name = 'Code'}, {name = 'Sizes', type = 'tabular'}}, {{'A', 'plain'}})
        local f = records:getrecord(1):field('Sizes')
        f:setcontent(t)
        return f:name() .. '[' .. f:getrawcontent() .. ']'
    )",
                         table.get());
    ASSERT_TRUE(run.first) << run.second;
    EXPECT_EQ(run.second, "Sizes[]") << "the object reads the field that took the table";
    ASSERT_EQ(fRecords->Length(), 1);
    ITBField* sizes = fRecords->GetAt(0)->GetFieldByName(PMString("Sizes"));
    ASSERT_TRUE(sizes);
    EXPECT_TRUE(sizes->IsDataField());
    // GetTabularData is reached through the concrete class, so the cast has to succeed first; it
    // gives null for another kind of field.
    auto* kept = dynamic_cast<TBDataField*>(sizes);
    ASSERT_TRUE(kept);
    TBRefCountedPtr<ITBTabularData> stored(kept->GetTabularData(), kTrue);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ColCount(), 2);
    EXPECT_EQ(stored->RowCount(), 2);
    // Name and position lead to the same object, so the new field took over the old one's slot and
    // was not added behind it.
    EXPECT_EQ(fRecords->GetAt(0)->GetFieldByIndex(1), sizes) << "in the plain field's place";

    // An ordinary Lua table is not a TABLE object and is refused, even for a field that could take
    // other content.
    const auto refused = Run("RECORDSET.new({{name = 'Sizes'}}, {{'x'}}):getrecord(1):field(1):setcontent({})");
    EXPECT_FALSE(refused.first);
    EXPECT_NE(refused.second.find("Tabrova TABLE expected"), std::string::npos) << refused.second;
}

// Adds the XML module to the plug-ins named to the base class. Tests that use the parent fixture
// run without it, which one of them relies on to see the parse call fail.
class TBLUAFieldXMLTest : public TBLUARecordObjectsTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TBXMLModulePlugIn()}; }
};

TEST_F(TBLUAFieldXMLTest, AFieldsContentIsParsedAsXML)
{
    // The shared start of the three scripts: record 1 holds well-formed XML, record 2 an element
    // that is never closed. The closing space separates it from the return that follows.
    const char* const make = "local docs = RECORDSET.new({{name = 'Doc'}}, {{'<a><b>1</b></a>'}, {'<a>'}}) ";
    const auto parsed = Run(std::string(make) + "return tostring(docs:getrecord(1):field('Doc'):xml())");
    EXPECT_TRUE(parsed.first) << parsed.second;
    EXPECT_EQ(parsed.second, "<a><b>1</b></a>");
    const auto broken = Run(std::string(make) + "return docs:getrecord(2):field('Doc'):xml()");
    EXPECT_FALSE(broken.first);
    // The script is a single line, hence the 1. Only the start of the message is compared, as the
    // rest is the parser's own wording.
    EXPECT_NE(broken.second.find("1: error parsing xml - "), std::string::npos) << broken.second;
    const auto query =
        Run(std::string(make) + "return docs:getrecord(1):field('Doc'):xml():getnodes('/a/b')[1]:content()");
    EXPECT_TRUE(query.first) << query.second;
    EXPECT_EQ(query.second, "1");
}

TEST_F(TBLUARecordObjectsTest, WithoutTheXMLModuleAFieldCannotBeParsed)
{
    // Uses the parent fixture, so the module is not loaded. The call must raise an error the
    // script's author can read, not return nil for a later line to trip over.
    const auto run = Run("return records:getrecord(1):field('Name'):xml()");
    EXPECT_FALSE(run.first);
    EXPECT_NE(run.second.find("xml data provider not available"), std::string::npos) << run.second;
}

TEST_F(TBLUARecordObjectsTest, TheRecordAndFieldFinalizerLeavesOtherObjectsAlone)
{
    // Calls the finalizers by hand on a record set, on a temporary set and on a number. Each has
    // to check what it was given and do nothing; releasing the set would leave records pointing at
    // a dead object, and the collection and the reads that follow would run into it.
    const auto run = Run(R"(
        RECORD.__gc(records)
        FIELD.__gc(RECORDSET.new())
        RECORD.__gc(42)
        collectgarbage()
        return records:size() .. ' ' .. records:getrecord(1):field('Name'):content())");
    EXPECT_TRUE(run.first) << run.second;
    EXPECT_EQ(run.second, "3 Lamp");
}

// A script run for one record and field of a data source finds the records that agree with
// it, sorts bound sets in place and is called back once per group, in group order.
TEST_F(TBLUARecordObjectsTest, InContextScriptsFindRelatedRecordsSortThemAndVisitGroups)
{
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    // The names are deliberately out of order and two records share the price 4, so sorting and
    // grouping each have a visible effect.
    TBRecordTableBuilder builder({PMString("SKU"), PMString("Name"), PMString("Price")}, {PMString("SKU")});
    builder.AddRow({PMString("1"), PMString("Lamp"), PMString("9")});
    builder.AddRow({PMString("2"), PMString("Vase"), PMString("4")});
    builder.AddRow({PMString("3"), PMString("Mug"), PMString("4")});
    builder.AddRow({PMString("4"), PMString("Bowl"), PMString("7")});
    PMString error;
    ASSERT_TRUE(builder.Deliver(records, definitions, error)) << error.GetUTF8String();

    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    // Index 2 is the record with SKU 3. It and its Price field are the context that
    // relatedrecords("Price") compares against, which finds the two records priced 4.
    ITBRecord* mug = records->GetAt(2);
    processor.SetProject(project.get());
    processor.SetRecord(mug);
    processor.SetField(mug->GetFieldByName(PMString("Price")));
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString result;
    // Sorted by name, same is Mug, Vase. Called without a field, relatedrecords gives all four,
    // sorted by price and name to Mug, Vase, Bowl, Lamp. The callback groups by Price and sorts
    // each group by Name, with "<" for descending: 4 gives "2:Vase", 7 gives "1:Bowl" and 9 gives
    // "1:Lamp". The last value reads the first name again after the visits.
    const bool ran = processor.RunCommand(PMString(R"(
        local same = RECORDSET.relatedrecords("Price")
        same:sort("Name")
        local all = RECORDSET.relatedrecords()
        all:sort("Price", "Name")
        local seen = {}
        function visit(group) seen[#seen + 1] = group:size() .. ":" .. group:getcontent(1, "Name") end
        all:callback("visit", "<Name", "Price")
        return table.concat({same:size(), same:getcontent(1, "Name"), same:getcontent(2, "Name"),
                             all:getcontent(1, "Name"), all:getcontent(4, "Name"), table.concat(seen, ","),
                             all:getcontent(1, "Name")}, "|")
    )",
                                                           PMString::kDontTranslateDuringCall),
                                                  variables, &result) != 0;
    EXPECT_TRUE(ran) << result.GetUTF8String();
    EXPECT_EQ(result.GetUTF8String(), "2|Mug|Vase|Mug|Lamp|2:Vase,1:Bowl,1:Lamp|Mug")
        << "groups by price, each sorted by name descending; the set keeps its order";
    // Sorting arranges the sets the script holds, so SKU 1 is still first in the project's own
    // list.
    EXPECT_EQ(records->GetAt(0)->GetUniqueIdentifier(), PMString("1")) << "the data source's order is untouched";

    // The processor still has its record and field, so getgroup gets past the "out of context"
    // error of the earlier table and fails later, on finding the group itself. Only the start of
    // that message is fixed here.
    const bool grouped =
        processor.RunCommand(PMString("return RECORDSET.getgroup():size()", PMString::kDontTranslateDuringCall),
                             variables, &result) != 0;
    EXPECT_FALSE(grouped);
    EXPECT_NE(result.GetUTF8String().find("error getting group records: "), std::string::npos)
        << result.GetUTF8String();
}

}  // namespace
