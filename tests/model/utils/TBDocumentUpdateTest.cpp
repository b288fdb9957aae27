// The document update entry point: script events around it, one undo step per update, and
// nothing kept when the update fails on the way.

#include "UtilsTestHost.h"

#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "TBField.h"
#include "TBID.h"
#include "TBOpenProjects.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScriptArgs.h"
#include "scripting/ScriptCallbacks.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr textchar kMarker = 0xFEFF;
const char* const kUpdateStepName = "0x53500kTBUpdateDocumentMenuNameKey";

InterfacePtr<IPMUnknown> Marker(int16 type, const char* key, const char* field)
{
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    EXPECT_TRUE(data);
    data->SetType(type);
    data->SetFieldName(PMString(field));
    data->SetUniqueIdentifier(PMString(key));
    data->SetProjectName("Products");
    return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
}

class TBDocumentUpdateTest : public UtilsTestHost {
protected:
    void SetUp() override
    {
        UtilsTestHost::SetUp();
        fWorkspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(fWorkspace / "Scripts");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        // The check against the data sources is another subsystem's work.
        preferences->SetAutoCheckForErrors(kFalse);
        fHost->RunIdle();

        InterfacePtr<ITBProject> project(TBOpenProjects::OpenProject("Products"), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
        auto* record = new TBRecord("A1");
        fPrice = new TBField("Price", "12.50");
        record->AddField(new TBField("Name", "Lamp"));
        record->AddField(fPrice);
        fProject->AddRecord(record);

        for (const char* event : {"PreUpdateDocument", "PostUpdateDocument"}) MapEvent(event, 0, "");
    }

    // The event's script notes that it ran and reports `errorId` when it is not 0.
    void MapEvent(const std::string& event, int32 errorId, const char* message)
    {
        const std::filesystem::path script = fWorkspace / "Scripts" / (event + ".jsx");
        std::ofstream(script) << "// event script\n";
        ScriptCallbacks::Map(IDFile(script), [this, event, errorId, message](const IDFile&, RunScriptParams&) {
            fEvents.push_back(event);
            Utils<IScriptArgs> args;
            if (errorId != 0) {
                PMString id;
                id.AppendNumber(errorId);
                args->Set("errorId", id);
                args->Set("errorMessage", PMString(message));
            }
            return kSuccess;
        });
    }

    // One story: "Name: " [Name] " Price: " [Price], the fields of record `firstKey` and A1.
    UIDRef BuildDocument(const char* firstKey = "A1")
    {
        const std::u16string text =
            std::u16string(u"Name: ") + kMarker + u"Old" + kMarker + u" Price: " + kMarker + u"0" + kMarker;
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 300, 136), WideString(text));
        builder.Run(6, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, firstKey, "Name")});
        builder.Run(10, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, firstKey, "Name")});
        builder.Run(19, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "A1", "Price")});
        builder.Run(21, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "A1", "Price")});
        const UIDRef document = builder.Build();
        fStory = builder.GetStory(0);
        return document;
    }

    std::string Text() const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
        std::string shown;
        for (size_t at = 0; at < text.size(); ++at) {
            if (text.compare(at, 3, "\xEF\xBB\xBF") == 0) {
                shown += '|';
                at += 2;
            } else {
                shown += text[at];
            }
        }
        return shown;
    }

    static InterfacePtr<ICommandHistory> History()
    {
        return InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    }

    void Update(const UIDRef& document, ITBProject* project)
    {
        Utils<ITBUtils>()->UpdateDocumentSelection(project, document, kDontApplyFormattingRules,
                                                   kDontApplyPaginationRules, kTrue, kFalse, kFalse);
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    std::filesystem::path fWorkspace;
    TBProject* fProject = nullptr;  // borrowed from the workspace
    TBField* fPrice = nullptr;      // borrowed from the record
    UIDRef fStory;
    std::vector<std::string> fEvents;
};

TEST_F(TBDocumentUpdateTest, EachUpdateIsOneNamedUndoStepBetweenItsScriptEvents)
{
    const UIDRef document = BuildDocument();
    const int32 stepsBefore = History()->CountUndoSteps(document);

    Update(document, fProject);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |12.50|");
    fPrice->SetContent("14.00", ITBField::kContentSourceDefault, nullptr);
    Update(document, fProject);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |14.00|");

    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore + 2);
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString(kUpdateStepName));
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateDocument", "PostUpdateDocument", "PreUpdateDocument",
                                                 "PostUpdateDocument"}));
    EXPECT_TRUE(Alerts().empty());

    ASSERT_EQ(History()->Undo(document), kSuccess);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |12.50|");
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString(kUpdateStepName));
    ASSERT_EQ(History()->Undo(document), kSuccess);
    EXPECT_EQ(Text(), "Name: |Old| Price: |0|");
}

TEST_F(TBDocumentUpdateTest, FailedPreUpdateScriptShowsOneAlertAndStopsEverything)
{
    MapEvent("PreUpdateDocument", 42, "Prices are being revised");
    const UIDRef document = BuildDocument();
    const int32 stepsBefore = History()->CountUndoSteps(document);

    Update(document, fProject);

    EXPECT_EQ(Alerts(), std::vector<std::string>{"Prices are being revised"});
    EXPECT_EQ(Text(), "Name: |Old| Price: |0|");
    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore);
    EXPECT_EQ(fEvents, std::vector<std::string>{"PreUpdateDocument"});
}

// The record of the first field is missing: the second field (walked first) was already
// replaced when the update stops, and must not stay so.
TEST_F(TBDocumentUpdateTest, UpdateFailingHalfWayKeepsNothingAndStillEndsWithItsPostEvent)
{
    const UIDRef document = BuildDocument("Z9");
    const int32 stepsBefore = History()->CountUndoSteps(document);

    Update(document, fProject);

    EXPECT_EQ(Text(), "Name: |Old| Price: |0|");
    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("Z9"), std::string::npos) << Alerts()[0];
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateDocument", "PostUpdateDocument"}));

    // No sequence was left open: the next update is an undo step of its own.
    fProject->AddRecord([] {
        auto* record = new TBRecord("Z9");
        record->AddField(new TBField("Name", "Desk"));
        return record;
    }());
    Update(document, fProject);
    EXPECT_EQ(Text(), "Name: |Desk| Price: |12.50|");
    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore + 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString(kUpdateStepName));
}

TEST_F(TBDocumentUpdateTest, WithoutProjectEveryDataSourceIsUpdatedAndNoScriptRuns)
{
    const UIDRef document = BuildDocument();
    Update(document, nullptr);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |12.50|");
    EXPECT_TRUE(fEvents.empty());

    // A document reference without a database is left alone.
    Update(UIDRef(nullptr, document.GetUID()), fProject);
    EXPECT_TRUE(fEvents.empty());
}

}  // namespace
