// Fields placed through formatting rules, against a rules manager of the test's own: a rule
// places "{name:content}" and has a revision; the test says which rules exist and which
// placement fails.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "../records/SizesTable.h"
#include "RecordedRule.h"
#include "RulesMgrDouble.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProject.h"
#include "ITBRuleData.h"
#include "ITBTabularData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBRuleFieldData.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TTBRefCountedObject.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

PMString TagUtilsRuleFieldsText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The rules the test's documents have, by name, with their revisions.
std::map<std::string, uint64> gRules;
// The placement (counted from 1) that fails, by an answer or by an exception; 0: none.
int32 gFailingPlacement = 0;
bool gFailByThrowing = false;
int32 gPlacements = 0;

class RecordingRulesMgr : public RulesMgrDouble {
public:
    explicit RecordingRulesMgr(IPMUnknown* boss) : RulesMgrDouble(boss) {}
    ITBRuleData* QueryRuleByName(const PMString& name, PMString*, const PMString*) override
    {
        const auto found = gRules.find(name.GetUTF8String());
        if (found == gRules.end()) return nullptr;
        return RecordedRule::Make(found->first, found->second);
    }
    // "{name:content}", the content being the field's as shown now, or the number of rows
    // its table has now.
    ErrorCode InsertRule(ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                         const PMString& ruleName, ITextModel* story, int32 position, int32& inserted, int16, int16,
                         PMString& error, int16) override
    {
        inserted = 0;
        if (++gPlacements == gFailingPlacement && gFailByThrowing) throw std::runtime_error("rule broke");
        if (gPlacements == gFailingPlacement || !gRules.count(ruleName.GetUTF8String())) {
            error = TagUtilsRuleFieldsText("rule failed");
            return kFailure;
        }
        ITBField* field = record->GetFieldByName(definition->GetName());
        std::string content = field->GetFormattedContent().GetUTF8String();
        if (definition->GetType() == ITBFieldDefinition::kTabular) {
            int32 status = 0;
            PMString ignored;
            TBRefCountedPtr<ITBTabularData> table(field->QueryTabularData(project, record, status, ignored, 1), kFalse);
            content = std::to_string(table.get() ? table->GetRows().Length() : -1);
        }
        const PMString text = TagUtilsRuleFieldsText(("{" + ruleName.GetUTF8String() + ":" + content + "}").c_str());
        if (!TBTextUtils::InsertText(story, text, position)) return kFailure;
        inserted = text.CharCount();
        return kSuccess;
    }
};

InterfaceFactory*& RulesFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kRulesTestPluginID{0x1916B0};
constexpr ImplementationID kRecordingRulesMgrImpl{0x1916B1};

const PlugInResources& RulesTestResources()
{
    static const PlugInResources resources{kRulesTestPluginID,
                                           "rule-fields-test",
                                           {},
                                           {{kDocBoss, {{IID_ITBFORMATTINGRULESMGR, kRecordingRulesMgrImpl}}}},
                                           {},
                                           {}};
    return resources;
}

PlugIn* RulesTestPlugIn()
{
    static PlugIn plugIn(&RulesTestResources, &RulesFactoryList);
    return &plugIn;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(RulesFactoryList, RecordingRulesMgr, kRecordingRulesMgrImpl, nullptr)

namespace {

// Record k1 of "Cat": Name "a\rb" placed through the rule "Tag", Colour "red", Sizes a table
// of three rows; a story "xxOLDyy" whose "OLD" the placements replace.
class TBTagUtilsRuleFieldsTest : public ModelHostTest {
protected:
    TBTagUtilsRuleFieldsTest() : ModelHostTest("rulefields") {}
    std::vector<PlugIn*> EarlierPlugIns() const override { return {RulesTestPlugIn()}; }

    void SetUp() override
    {
        gRules = {{"Tag", 7}, {"Row", 3}};
        gFailingPlacement = 0;
        gFailByThrowing = false;
        gPlacements = 0;
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBProject> project(OpenTestProject(TagUtilsRuleFieldsText("Cat")), IID_ITBPROJECT);
        fProject = project.get();
        auto* record = new TBRecord(TagUtilsRuleFieldsText("k1"));
        fRecord = record;
        fName = AddField(record, "Name", "a\rb");
        fNameDefinition->SetType(ITBFieldDefinition::kFormattingRule);
        fNameDefinition->SetRuleName(TagUtilsRuleFieldsText("Tag"));
        AddField(record, "Colour", "red");
        fSizes = new TBField(TagUtilsRuleFieldsText("Sizes"), PMString());
        record->AddField(fSizes);
        dynamic_cast<TBProject*>(fProject)->AddRecord(record);
        fSizesDefinition = new TBFieldDefinition;
        fSizesDefinition->AddRef();
        TBRefCountedPtr<ITBTabularData> table(
            QuerySizesTable(fSizes, fSizesDefinition, fProject, record, "S,10\nM,12\nL,14\n"), kFalse);
        ASSERT_TRUE(table.get());
        ASSERT_EQ(table->GetRows().Length(), 3);

        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 400, 300), "xxOLDyy");
        fDocument = builder.Build();
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }
    void TearDown() override
    {
        fStory.reset();
        fHost.reset();
        for (TBFieldDefinition* definition : fDefinitions) definition->Release();
        if (fSizesDefinition) fSizesDefinition->Release();
        ModelHostTest::TearDown();
    }

    TBField* AddField(TBRecord* record, const char* name, const char* content)
    {
        auto* definition = new TBFieldDefinition;
        definition->AddRef();
        definition->SetName(TagUtilsRuleFieldsText(name));
        fDefinitions.push_back(definition);
        if (std::string(name) == "Name") fNameDefinition = definition;
        auto* field = new TBField(TagUtilsRuleFieldsText(name), TagUtilsRuleFieldsText(content));
        field->SetFieldDefinition(definition);
        field->SetFormattedContentAsOK(TagUtilsRuleFieldsText(content));
        record->AddField(field);
        return field;
    }

    void ResetStory()
    {
        ASSERT_TRUE(TBTextUtils::DeleteText(fStory, 0, fStory->TotalLength() - 1));
        ASSERT_TRUE(TBTextUtils::InsertText(fStory, TagUtilsRuleFieldsText("xxOLDyy"), 0));
    }
    std::string Shown() const { return DocumentDumper::EscapeText(fStory->GetText(0, fStory->TotalLength() - 1)); }
    InDesign::TextRange Old() const { return InDesign::TextRange(fStory, 2, 3); }

    // The rule field data on the marker at `position`.
    TBRuleFieldData Stored(int32 position) const
    {
        TBRuleFieldData data;
        EXPECT_TRUE(data.SetFromString(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(fStory, position)));
        return data;
    }

    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    TBField* fName = nullptr;
    TBField* fSizes = nullptr;
    TBFieldDefinition* fNameDefinition = nullptr;
    TBFieldDefinition* fSizesDefinition = nullptr;
    std::vector<TBFieldDefinition*> fDefinitions;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
};

TEST_F(TBTagUtilsRuleFieldsTest, ARuleFieldPlacesItsRuleOnceOrPerLine)
{
    Utils<ITBTagUtils> tags;
    int32 inserted = -1;
    PMString error;
    const struct {
        const char* ruleName;
        bool16 multiples;
        const char* shown;
        int32 inserted;
    } rows[] = {
        {"", kFalse, "xxyy", 0},
        {"Tag", kFalse, "xx{Tag:a<000D>b}yy", 9},
        {"Tag", kTrue, "xx{Tag:a}{Tag:b}yy", 14},
    };
    for (const auto& row : rows) {
        ResetStory();
        fNameDefinition->SetRuleName(TagUtilsRuleFieldsText(row.ruleName));
        fNameDefinition->SetRuleMultiples(row.multiples);
        EXPECT_TRUE(tags->InsertFormattingRuleField(Old(), fProject, fNameDefinition, fRecord, inserted, error))
            << row.ruleName << " " << error.GetUTF8String();
        EXPECT_EQ(Shown(), row.shown);
        EXPECT_EQ(inserted, row.inserted);
    }
    EXPECT_EQ(fName->GetFormattedContent().GetUTF8String(), "a\rb") << "each part shown only while it is placed";
}

TEST_F(TBTagUtilsRuleFieldsTest, TheMarkerKeepsWhatTellsWhenTheRuleFieldIsStale)
{
    Utils<ITBTagUtils> tags;
    // The start marker stands at 1, the field's text from 2.
    ASSERT_TRUE(Utils<ITBTextMarkers>()->InsertFieldMarker(fStory, 1, ITBTagBoundsAttrData::eFieldStart, TagUtilsRuleFieldsText("Cat"),
                                                           TagUtilsRuleFieldsText("k1"), TagUtilsRuleFieldsText("Name")));
    const InDesign::TextRange field(fStory, 2, 3);
    EXPECT_TRUE(tags->ShouldUpdateFormattingRuleField(field, fNameDefinition, fProject, fRecord, fName))
        << "no data yet";
    fNameDefinition->SetRuleDependencies(TagUtilsRuleFieldsText("Nope, Colour"));
    ASSERT_TRUE(tags->InsertFormattingRuleFieldMarkerData(field, fNameDefinition, fProject, fRecord, fName, nullptr));
    const TBRuleFieldData data = Stored(1);
    EXPECT_EQ(data.GetRuleName().GetUTF8String(), "Tag");
    EXPECT_EQ(data.GetRevision(), 7u);
    EXPECT_EQ(data.GetSourceData().GetUTF8String(), "a\rb");
    ASSERT_EQ(data.CountDependencies(), 1) << "only the field the record has";
    EXPECT_EQ(data.GetDependencyName(0).GetUTF8String(), "Colour");
    EXPECT_EQ(data.GetDependencyValue(0).GetUTF8String(), "red");

    EXPECT_FALSE(tags->ShouldUpdateFormattingRuleField(field, fNameDefinition, fProject, fRecord, fName));
    gRules["Tag"] = 8;
    EXPECT_TRUE(tags->ShouldUpdateFormattingRuleField(field, fNameDefinition, fProject, fRecord, fName))
        << "the rule changed";
    gRules["Tag"] = 7;
    fRecord->GetFieldByName(TagUtilsRuleFieldsText("Colour"))->SetFormattedContentAsOK(TagUtilsRuleFieldsText("blue"));
    EXPECT_TRUE(tags->ShouldUpdateFormattingRuleField(field, fNameDefinition, fProject, fRecord, fName))
        << "a dependency changed";
}

TEST_F(TBTagUtilsRuleFieldsTest, ATabularFieldPlacesOneRulePerRow)
{
    Utils<ITBTagUtils> tags;
    TBTabularFieldOptions options;
    options.SetFormattingRule(TagUtilsRuleFieldsText("Row"));
    options.SetInsertion(TBTabularFieldOptions::kInsertRulePerRow);
    fSizesDefinition->SetTabularFieldOptions(options);
    int32 inserted = -1;
    PMString error;
    TBUpdateDocumentStats stats;
    ASSERT_TRUE(tags->InsertTabularFieldUsingFormattingRule(Old(), fProject, fSizesDefinition, fRecord, inserted, error,
                                                            &stats))
        << error.GetUTF8String();
    EXPECT_EQ(Shown(), "xx{Row:1}{Row:1}{Row:1}yy");
    EXPECT_EQ(inserted, 21);

    // A failure on the second row, answered or thrown: the full row list is back.
    for (const bool throwing : {false, true}) {
        gFailingPlacement = gPlacements + 2;
        gFailByThrowing = throwing;
        error = PMString();
        EXPECT_FALSE(tags->InsertTabularFieldUsingFormattingRule(InDesign::TextRange(fStory, 0, 0), fProject,
                                                                 fSizesDefinition, fRecord, inserted, error, &stats));
        EXPECT_EQ(error.GetUTF8String(), throwing ? "" : "rule failed");
        int32 status = 0;
        TBRefCountedPtr<ITBTabularData> table(fSizes->QueryTabularData(fProject, fRecord, status, error, 1), kFalse);
        EXPECT_EQ(table->GetRows().Length(), 3) << (throwing ? "thrown" : "answered");
    }
    gFailByThrowing = false;

    // A rule nobody has: recorded as missing, with the translated message.
    options.SetFormattingRule(TagUtilsRuleFieldsText("Gone"));
    fSizesDefinition->SetTabularFieldOptions(options);
    EXPECT_FALSE(tags->InsertTabularFieldUsingFormattingRule(InDesign::TextRange(fStory, 0, 0), fProject,
                                                             fSizesDefinition, fRecord, inserted, error, &stats));
    EXPECT_NE(error.GetUTF8String().find("Gone"), std::string::npos) << error.GetUTF8String();
    EXPECT_NE(stats.GetDocumentMessage().GetUTF8String().find("Gone"), std::string::npos);

    // No rows: nothing placed, and that is no failure.
    fSizes->SetFormattedContentAsOK(PMString());
    ResetStory();
    options.SetFormattingRule(TagUtilsRuleFieldsText("Row"));
    fSizesDefinition->SetTabularFieldOptions(options);
    EXPECT_TRUE(tags->InsertTabularFieldUsingFormattingRule(Old(), fProject, fSizesDefinition, fRecord, inserted, error,
                                                            &stats));
    EXPECT_EQ(Shown(), "xxyy");
    EXPECT_EQ(inserted, 0);
}

TEST_F(TBTagUtilsRuleFieldsTest, TabularMarkerDataNamesEveryDependency)
{
    Utils<ITBTagUtils> tags;
    TBTabularFieldOptions options;
    options.SetFormattingRule(TagUtilsRuleFieldsText("Row"));
    PMString error;
    const struct {
        const char* dependencies;
        bool16 written;
        const char* error;
    } rows[] = {
        {" Colour", kTrue, ""},
        {"", kTrue, ""},
        {"Colour,", kFalse, "The record has no field named \"\"."},
    };
    for (const auto& row : rows) {
        options.SetDependencies(TagUtilsRuleFieldsText(row.dependencies));
        fSizesDefinition->SetTabularFieldOptions(options);
        error = PMString();
        EXPECT_EQ(tags->InsertFormattingRuleTabularFieldMarkerData(Old(), fProject, fRecord, fSizes, error),
                  row.written)
            << row.dependencies;
        if (!row.written) {
            EXPECT_EQ(error.GetUTF8String(), row.error) << row.dependencies;
            continue;
        }
        const TBRuleFieldData data = Stored(2);
        EXPECT_EQ(data.GetRevision(), 3u);
        EXPECT_EQ(data.CountDependencies(), row.dependencies[0] ? 1 : 0) << row.dependencies;
        EXPECT_FALSE(tags->ShouldUpdateFormattingRuleTabularField(Old(), fSizesDefinition, fProject, fRecord, fSizes));
    }
    fSizes->SetFormattedContentAsOK(TagUtilsRuleFieldsText("S,11\n"));
    EXPECT_TRUE(tags->ShouldUpdateFormattingRuleTabularField(Old(), fSizesDefinition, fProject, fRecord, fSizes))
        << "the table changed";
}

}  // namespace
