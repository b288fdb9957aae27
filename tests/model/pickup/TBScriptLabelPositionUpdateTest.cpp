// Measured page-item geometry written into the fields that "<tbscript>" labels name: the
// group is the origin and its tagged content names the records; labels that are no update
// instruction are passed over, malformed ones stop the run. The millimetres are checked
// against GNU units, the labels' well-formedness against xmllint.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBTagUtils.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBScriptLabelPositionUpdate.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kMove = R"(<tbscript><update><move xfield="xfield" yfield="yfield"/></update></tbscript>)";

// What GNU units says `points` are in millimetres, rounded to two decimals.
std::string UnitsMillimetres(double points)
{
    const std::string command = "units -t '" + std::to_string(points) + " points' mm";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "no units";
    char buffer[64] = {};
    const bool read = fgets(buffer, sizeof buffer, pipe) != nullptr;
    pclose(pipe);
    if (!read) return "no units";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::stod(buffer));
    return text;
}

class TBScriptLabelPositionUpdateTest : public ModelHostTest {
protected:
    TBScriptLabelPositionUpdateTest() : ModelHostTest("labelpos") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fHost->RunIdle();
        InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
        for (const char* key : {"TB-100", "TB-200"}) {
            auto* record = new TBRecord(PMString(key));
            for (const char* name : {"Name", "xfield", "yfield", "width", "rotation"})
                record->AddField(new TBField(PMString(name), PMString(name == std::string("Name") ? key : "")));
            fProject->AddRecord(record);
        }
        InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : {"Name", "xfield", "yfield", "width", "rotation"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            list->Append(definition);
            for (const char* key : {"TB-100", "TB-200"}) Field(key, name)->SetFieldDefinition(definition);
        }
    }

    ITBRecord* Record(const char* key) const { return fProject->FindRecord(PMString(key)); }
    ITBField* Field(const char* key, const char* name) const { return Record(key)->GetFieldByName(PMString(name)); }
    std::string Content(const char* key, const char* name) const
    {
        return Field(key, name)->GetContent().GetUTF8String();
    }

    // One group per entry: a frame at (36, top) tagged with the record's Name and a frame
    // 10 points further right and 64 points lower labelled with the entry's label. With
    // `grouped` false the two frames stay on the spread.
    void Build(const std::vector<std::pair<const char*, std::string>>& groups, bool grouped = true)
    {
        DocumentBuilder builder;
        builder.Pages(1);
        for (size_t i = 0; i < groups.size(); ++i) {
            const PMReal top = 36 + 200 * static_cast<int32>(i);
            builder.TextFrame(0, PMRect(36, top, 236, top + 50), "Tag ");
            builder.TextFrame(0, PMRect(46, top + 64, 146, top + 114), "Labelled");
        }
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        for (size_t i = 0; i < groups.size(); ++i) {
            const UIDRef tagged = builder.GetFrame(static_cast<int32>(2 * i));
            const UIDRef labelled = builder.GetFrame(static_cast<int32>(2 * i + 1));
            InterfacePtr<ITextModel> story(builder.GetStory(static_cast<int32>(2 * i)), IID_ITEXTMODEL);
            const char* key = groups[i].first;
            ASSERT_EQ(Utils<ITBTagUtils>()->InsertField(story, RangeData(4, 4), fProject, Record(key),
                                                        Field(key, "Name")),
                      0);
            InterfacePtr<IScriptLabel>(labelled, IID_ISCRIPTLABEL)
                ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(groups[i].second));
            if (!grouped) continue;
            UIDList both(tagged);
            both.Append(labelled.GetUID());
            InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(both));
            ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
        }
    }

    // Whether xmllint reads the label as well-formed XML.
    bool WellFormed(const std::string& label) const
    {
        const std::filesystem::path file = fSandbox / "label.xml";
        std::ofstream(file) << label;
        return std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()) == 0;
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    TBProject* fProject = nullptr;  // borrowed from the workspace
    UIDRef fDocument;
};

// The labelled frame lies 10 points right of the group's left edge and 64 points below its
// top: the record that the group's marker names gets both in millimetres; the other record
// nothing. Written with the field's own separators when its definition reads ",".
TEST_F(TBScriptLabelPositionUpdateTest, APositionInsideAGroupGoesIntoItsRecordInMillimetres)
{
    ASSERT_TRUE(WellFormed(kMove));
    ASSERT_NO_FATAL_FAILURE(Build({{"TB-100", kMove}}));
    TBScriptLabelPositionUpdate update;
    ASSERT_EQ(update.ProcessDocument(fDocument), kSuccess);
    EXPECT_EQ(Content("TB-100", "xfield"), UnitsMillimetres(10));
    EXPECT_EQ(Content("TB-100", "xfield"), "3.53");
    EXPECT_EQ(Content("TB-100", "yfield"), UnitsMillimetres(64));
    EXPECT_TRUE(Field("TB-100", "xfield")->UpdatedByUser());
    EXPECT_EQ(Content("TB-200", "xfield"), "");
    EXPECT_TRUE(Alerts().empty());

    Field("TB-100", "xfield")->GetFieldDefinition()->SetImportDecimalSeparator(PMString(","));
    Field("TB-100", "xfield")->GetFieldDefinition()->SetImportThousandsSeparator(PMString("."));
    ASSERT_EQ(update.ProcessDocument(fDocument), kSuccess);
    EXPECT_EQ(Content("TB-100", "xfield"), "3,53");
}

// Items outside any group are never measured; labels that are no update instruction (an
// attribute on "tbscript", an XML declaration first, no "update") are passed over.
TEST_F(TBScriptLabelPositionUpdateTest, LabelsThatAreNoUpdateInstructionAreIgnored)
{
    {
        ASSERT_NO_FATAL_FAILURE(Build({{"TB-100", kMove}}, false));
        TBScriptLabelPositionUpdate update;
        ASSERT_EQ(update.ProcessDocument(fDocument), kSuccess);
        EXPECT_EQ(Content("TB-100", "xfield"), "") << "not inside a group";
    }
    const std::string ignored[] = {
        R"(<tbscript version="2"><update><move xfield="xfield"/></update></tbscript>)",
        R"(<?xml version="1.0"?><tbscript><update><move xfield="xfield"/></update></tbscript>)",
        R"(<tbscript><table/></tbscript>)",
        "xfield",
    };
    for (const std::string& label : ignored) {
        SCOPED_TRACE(label);
        ASSERT_NO_FATAL_FAILURE(Build({{"TB-100", label}}));
        TBScriptLabelPositionUpdate update;
        EXPECT_EQ(update.ProcessDocument(fDocument), kSuccess);
        EXPECT_EQ(Content("TB-100", "xfield"), "");
        EXPECT_TRUE(Alerts().empty());
    }
}

// A label that is no well-formed XML, or names a measurement there is none of, stops the
// run at that item with an alert: the groups after it are not processed.
TEST_F(TBScriptLabelPositionUpdateTest, MalformedLabelsStopTheRun)
{
    struct Case {
        std::string fLabel;
        ErrorCode fCode;
        const char* fNamed;
    };
    const Case cases[] = {
        {R"(<tbscript><update><move xfield="xfield"></update></tbscript>)", kTBTableLabelParseErr, "not readable XML"},
        {R"(<tbscript><update><scale field="xfield"/></update></tbscript>)", kTBScriptLabelUnknownCommandErr,
         "scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fLabel);
        EXPECT_EQ(WellFormed(c.fLabel), c.fCode != kTBTableLabelParseErr);
        HeadlessUser::Get().ClearRecord();
        ASSERT_NO_FATAL_FAILURE(Build({{"TB-100", c.fLabel}, {"TB-200", kMove}}));
        TBScriptLabelPositionUpdate update;
        EXPECT_EQ(update.ProcessDocument(fDocument), c.fCode);
        const std::vector<std::string> alerts = Alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find(c.fNamed), std::string::npos) << alerts[0];
        EXPECT_EQ(Content("TB-200", "xfield"), "") << "the run stopped before this group";
    }
}

// A second run that measures what the first did changes no field and marks none as edited,
// the rotation's included; a later element of one kind wins over an earlier one.
TEST_F(TBScriptLabelPositionUpdateTest, AnUnchangedMeasurementIsNoEdit)
{
    const std::string label =
        R"(<tbscript><update><move xfield="width"/><rotate field="rotation"/><resize widthfield="width"/>)"
        R"(<move xfield="xfield"/></update></tbscript>)";
    ASSERT_NO_FATAL_FAILURE(Build({{"TB-100", label}}));
    TBScriptLabelPositionUpdate update;
    ASSERT_EQ(update.ProcessDocument(fDocument), kSuccess);
    EXPECT_EQ(Content("TB-100", "xfield"), "3.53");
    EXPECT_EQ(Content("TB-100", "width"), UnitsMillimetres(100));
    EXPECT_EQ(Content("TB-100", "rotation"), "0.00");
    for (const char* name : {"xfield", "width", "rotation"}) Field("TB-100", name)->SetUpdatedByUser(kFalse);

    ASSERT_EQ(update.ProcessDocument(fDocument), kSuccess);
    for (const char* name : {"xfield", "width", "rotation"}) EXPECT_FALSE(Field("TB-100", name)->UpdatedByUser()) << name;
}

}  // namespace
