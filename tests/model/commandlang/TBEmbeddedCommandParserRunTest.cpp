// Running compiled texts: lazy IF, comparisons, dependency collection, the two entry points
// and where their errors go.

#include "CatalogueFixture.h"

#include "TBComboCustomField.h"

namespace {

// Three records with distinct values, so that a result shows which record and which field it came
// from. Record 0 is Lamp, with the price 10.
class RunTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Name", "Category", "Price", "A", "B", "C"},
                      {{"Lamp", "Light", "10", "x", "b1", "c1"},
                       {"Desk", "Wood", "20", "y", "b2", "c2"},
                       {"Chair", "Wood", "5", "x", "b3", "c3"}});
    }
};

TEST_F(RunTest, IfRunsOnlyTheChosenBranchAndComparesNumbersOrTexts)
{
    // Two numbers compare by value, so '10' is greater than '9'. '10a' is no number, which makes
    // it a comparison of texts, and there 1 sorts before 9. A branch left out yields TRUE or
    // FALSE. The missing field raises no error as long as its branch is not chosen.
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"IF(5,'>',3)", "TRUE"},
        {"IF(5,'<',3)", "FALSE"},
        {"IF(5,'>',3,'big','small')", "big"},
        {"IF(5,'<',3,'big')", "FALSE"},
        {"IF(5,'<>',3,'big')", "big"},
        {"IF('10','>','9')", "TRUE"},
        {"IF('10a','>','9')", "FALSE"},
        {"IF('-1','<','0')", "TRUE"},
        {"IF(1,'=',1,'yes',FIELDSTR(Missing))", "yes"},
        {"IF(1,'=',2,FIELDSTR(Missing),'no')", "no"},
        {"IF(FIELDSTR(Price),'>=',10,FIELDSTR(Name))", "Lamp"},
        {"LITERAL('a,b')", "a,b"},
        {"Price: FIELDSTR(Price)", "Price: 10"},
        {"FIELDSTR({{KEY}})", "1"},
        {"FIELDSTR('')", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RunFor(0, c.fText), c.fExpected) << c.fText;
    // The operator for equality is a single equals sign; an unknown operator is an error and not a
    // false comparison.
    EXPECT_EQ(RunFor(0, "IF(1,'==',1)"), "error: The command IF was given an unknown comparison operator.");
    EXPECT_EQ(RunFor(0, "FIELDSTR(Missing)"), "error: The field \"Missing\" was not found.");
}

TEST_F(RunTest, DependencyCollectionReadsEveryBranchLastParameterFirst)
{
    // The last argument, 1, makes the parser collect field names; runs that compute values pass 0.
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 1);
    EXPECT_TRUE(parser.ParseAndExecuteProjectWideCommands("IF(FIELDSTR(A),'=','x',FIELDSTR(B),FIELDSTR(C)) FIELDSTR(B)"));
    std::vector<std::string> names;
    for (const PMString& name : parser.GetFieldNamesFound()) names.push_back(name.GetUTF8String());
    // Commands are read from the end of the text: the last FIELDSTR gives B, then the IF gives C,
    // B again and A. A name already found is not added twice, which leaves B, C, A.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(Field(0, "Result"), "") << "collecting writes no field";

    // Names pile up in the parser across runs, so they are cleared before the next text.
    parser.ResetFieldNames();
    EXPECT_TRUE(parser.ParseAndExecuteProjectWideCommands("SUM(DEPENDSON(Price, Name),2) DEPENDSON(Category)"));
    names.clear();
    for (const PMString& name : parser.GetFieldNamesFound()) names.push_back(name.GetUTF8String());
    // Names given to DEPENDSON keep the order of the text, unlike those read through FIELDSTR.
    EXPECT_EQ(names, (std::vector<std::string>{"Price", "Name", "Category"}));
}

// A command that fails while the fields are collected still read its fields, and the
// commands around it are read on: their fields decide the order custom fields are built in.
TEST_F(RunTest, DependencyCollectionReadsOnPastACommandThatFails)
{
    // Each text holds a SUM over a name, which is not a number. In the last case the failing SUM
    // sits in one branch of the IF, yet the other branch and the condition are still read.
    const struct {
        const char* fText;
        std::vector<std::string> fNames;
    } cases[] = {
        {"FIELDSTR(A) SUM(FIELDSTR(Name)) DEPENDSON(C)", {"C", "Name", "A"}},
        {"SUM(FIELDSTR(B),SUM(FIELDSTR(Name)))", {"Name", "B"}},
        {"IF(FIELDSTR(A),'=','x',SUM(FIELDSTR(Name)),FIELDSTR(C))", {"C", "Name", "A"}},
    };
    for (const auto& c : cases) {
        TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 1);
        // The return value is left aside because a command may fail here; only the names found
        // count.
        parser.ParseAndExecuteProjectWideCommands(c.fText);
        std::vector<std::string> names;
        for (const PMString& name : parser.GetFieldNamesFound()) names.push_back(name.GetUTF8String());
        EXPECT_EQ(names, c.fNames) << c.fText;
    }
}

// Covers good runs and both kinds of error. A text that does not compile reaches every record, and
// so does an error met halfway: Lamp at 10 yields ok, Desk at 20 reads the missing field, and then
// all three show the message.
TEST_F(RunTest, ProjectWideRunsWriteEveryRecordAndErrorsReachEveryRecord)
{
    EXPECT_EQ(RunOverAll("UPPER(Name)/SUM(DEPENDSON(Price),2)"),
              (std::vector<std::string>{"LAMP/2", "DESK/2", "CHAIR/2"}));
    // Starts as true, so that a false afterwards can only come from the run.
    bool done = true;
    EXPECT_EQ(RunOverAll("SUBSTR(Name,3)", &done),
              std::vector<std::string>(3, "The command SUBSTR was given too few parameters."));
    EXPECT_FALSE(done);
    EXPECT_TRUE(Record(1)->GetFieldByName("Result")->IsErroneous());
    // A run error stops the run, and the records computed before it show the error too.
    EXPECT_EQ(RunOverAll("IF(FIELDSTR(Price),'>',15,FIELDSTR(Missing),ok)", &done),
              std::vector<std::string>(3, "The field \"Missing\" was not found."));
    EXPECT_EQ(RunOverAll("FIELDSTR(Name)"), (std::vector<std::string>{"Lamp", "Desk", "Chair"}));
    EXPECT_FALSE(Record(1)->GetFieldByName("Result")->IsErroneous()) << "a good run clears the mark";
}

TEST_F(RunTest, RecordOnlyErrorsGoIntoTheFieldWithoutAnErrorText)
{
    TBEmbeddedCommandParser parser(PMString("Result"));
    PMString result("kept");
    // With null for the error text, the message goes into the record's field named in the
    // constructor, and the caller's result stays as it was.
    EXPECT_FALSE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(0), "SUBSTR(Name,3)", result, nullptr));
    EXPECT_EQ(result, PMString("kept"));
    EXPECT_EQ(Field(0, "Result"), "The command SUBSTR was given too few parameters.");
    EXPECT_TRUE(Record(0)->GetFieldByName("Result")->IsErroneous());
}

// A record-only run is all a parser made without a project does; its field look-ups go
// through the definitions' name index like a project-wide run's, whether or not any run
// built that index before, and a field added since it was built is in it after the run.
TEST_F(RunTest, RecordOnlyRunsFindFieldsThroughAnUpToDateNameIndex)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    // This look-up consults the index alone: it answers -1 although the field Price exists.
    ASSERT_EQ(definitions->GetIndexByNameFast(PMString("price")), -1) << "no run has built the index yet";
    const auto run = [&](const char* text) {
        // A fresh parser without project or field name for each run, so nothing is carried over
        // from one run to the next except what the project itself holds.
        TBEmbeddedCommandParser parser;
        PMString result, error;
        EXPECT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(2), PMString(text), result, &error))
            << error.GetUTF8String();
        return result.GetUTF8String();
    };
    EXPECT_EQ(run("FIELDSTR(price)/FIELDSTR(Name)"), "5/Chair");
    // Price is the third definition, hence 2. The different spellings show that the index ignores
    // case.
    EXPECT_EQ(definitions->GetIndexByNameFast(PMString("PRICE")), 2);

    ITBFieldDefinition* extra = Utils<ITBClassFactory>()->NewFieldDefinition();
    extra->SetName(PMString("Extra"));
    extra->SetType(ITBFieldDefinition::kAlpha);
    definitions->Append(extra);
    // Appending the definition alone adds no values, so each record also gets its own field: e1,
    // e2 and e3.
    for (int32 i = 0; i < 3; ++i) {
        auto* field = new TBField(PMString("Extra"), PMString(("e" + std::to_string(i + 1)).c_str()));
        field->SetFieldDefinition(extra);
        Record(i)->AddField(field);
        Record(i)->CreateRegularFieldsFormattedContent();
    }
    EXPECT_EQ(run("FIELDSTR(Extra)-FIELDSTR(Price)"), "e3-5");
    // Six catalogue fields and Result take the positions 0 to 6, so the added field is at 7. The
    // value -1 would mean an index left from before the field was added.
    EXPECT_EQ(definitions->GetIndexByNameFast(PMString("extra")), 7);
    EXPECT_EQ(RunOverAll("FIELDSTR(EXTRA)"), (std::vector<std::string>{"e1", "e2", "e3"}));
}

TEST_F(RunTest, DeletedRecordsGetNoCustomContent)
{
    Record(1)->SetSynchroniseStatus(ITBRecord::kDeleted);
    // The deleted record is passed over and keeps an empty field, while its neighbours are
    // computed as usual.
    EXPECT_EQ(RunOverAll("FIELDSTR(Name)"), (std::vector<std::string>{"Lamp", "", "Chair"}));
}

TEST_F(RunTest, CombinedCustomFieldsShowWhetherTheyReadAPlaceHolder)
{
    auto* combo = new TBComboCustomField();
    // The definition is taken from the field that is about to be replaced, so it has to be read
    // before Replace.
    combo->SetFieldDefinition(Record(0)->GetFieldByName("Result")->GetFieldDefinition());
    Record(0)->Replace(Record(0)->GetFieldByName("Result"), combo);
    auto* holder = new TBComboCustomField();
    holder->SetPlaceHolder(1);
    holder->SetFieldDefinition(Record(0)->GetFieldByName("C")->GetFieldDefinition());
    Record(0)->Replace(Record(0)->GetFieldByName("C"), holder);

    // Result reads C, whose field is marked as a placeholder, and takes over that mark.
    RunOverAll("FIELDSTR(C)");
    EXPECT_TRUE(combo->IsPlaceHolder());
    // The mark is worked out anew in each run: Name is no placeholder, so the one left by the run
    // before must go.
    RunOverAll("FIELDSTR(Name)");
    EXPECT_FALSE(combo->IsPlaceHolder());
}

}  // namespace
