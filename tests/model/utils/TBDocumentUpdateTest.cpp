// The document update entry point: script events around it, one undo step per update, and
// nothing kept when the update fails on the way.

#include "ModelHostTest.h"

#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "../project/TBTestProjects.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"
#include "selection/ISelectionUtils.h"
#include "scripting/ScriptCallbacks.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// In UTF-8 this character takes the three bytes EF BB BF, which `Text` looks for to show markers
// as bars.
constexpr textchar kMarker = 0xFEFF;
const char* const kUpdateStepName = "0x53500kTBUpdateDocumentMenuNameKey";

// The data source is fixed to "Products", the name under which `SetUp` opens the project, so a
// marker leads to a record of `fProject` through `key`. A key without a record there makes an
// orphaned field.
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

// Each field of the record gets a plain text definition of its own name; the field holds
// the only reference.
TBRecord* Defined(TBRecord* record)
{
    // This covers the fields present now, so it has to run after the record's `AddField` calls. A
    // field added later has no definition until `SetFieldDefinition` gives it one.
    for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
        ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
        auto* definition = new TBFieldDefinition;
        definition->SetName(field->GetName());
        definition->SetType(ITBFieldDefinition::kAlpha);
        field->SetFieldDefinition(definition);
    }
    return record;
}

// The number counts fields whose text was changed, not fields met. A field that already shows the
// right text isn't counted.
const char* const kTwoUpdated = "2 fields were updated in the document.";
const char* const kOneUpdated = "1 field was updated in the document.";

// The fixture pairs a data source (A1 with Lamp and 12.50) with documents showing the stale texts
// "Old" and "0", so a first update has two fields to change. Tests drive it through `Update` and
// then read the story, the undo history, the alerts and the script events. Derived fixtures call
// this `SetUp` first and add fields or definitions to the project it opened.
class TBDocumentUpdateTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        // A fatal assertion ends just the function it stands in. This macro passes the stop on, so
        // the rest of the setup doesn't run on a host that failed to start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fWorkspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(fWorkspace / "Scripts");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The project home must be the folder whose "Scripts" subfolder `MapEvent` writes to.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        // The automatic error check after each update stays on, as the preferences have it.
        ASSERT_TRUE(preferences->IsAutoCheckForErrors());
        fHost->RunIdle();

        InterfacePtr<ITBProject> project(OpenTestProject("Products"), IID_ITBPROJECT);
        // The cast reaches the concrete class, whose `AddRecord` the tests use to extend the data
        // source.
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
        auto* record = new TBRecord("A1");
        fPrice = new TBField("Price", "12.50");
        record->AddField(new TBField("Name", "Lamp"));
        record->AddField(fPrice);
        fProject->AddRecord(Defined(record));

        // Both events start with a script that reports no error. A test that needs a failing one
        // maps the event again before it calls `Update`.
        for (const char* event : {"PreUpdateDocument", "PostUpdateDocument"}) MapEvent(event, 0, "");
    }

    // The event's script notes that it ran and reports `errorId` when it is not 0.
    void MapEvent(const std::string& event, int32 errorId, const char* message)
    {
        const std::filesystem::path script = fWorkspace / "Scripts" / (event + ".jsx");
        // The script's text is a mere placeholder, since the callback mapped below does the work.
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is mapped.
        std::ofstream(script) << "// event script\n";
        // The callback runs long after `MapEvent` has returned, so it copies what it needs. Of
        // `message` it copies the pointer alone: pass a literal or something else that lives as
        // long as the test.
        ScriptCallbacks::Map(IDFile(script), [this, event, errorId, message](const IDFile&, RunScriptParams&) {
            fEvents.push_back(event);
            Utils<IScriptArgs> args;
            if (errorId != 0) {
                PMString id;
                // The error number travels as text, so 42 is set as "42".
                id.AppendNumber(errorId);
                args->Set("errorId", id);
                args->Set("errorMessage", PMString(message));
            }
            // The script itself succeeds even when it reports an error. The refusal is carried by
            // the "errorId" and "errorMessage" arguments, not by this result.
            return kSuccess;
        });
    }

    // One story: "Name: " [Name] " Price: " [Price], the fields of record `firstKey` and A1.
    UIDRef BuildDocument(const char* firstKey = "A1")
    {
        // The run positions below are counted from this text: "Name: " fills 0 to 5, the markers
        // around "Old" stand at 6 and 10, " Price: " fills 11 to 18, and the markers around "0"
        // stand at 19 and 21. A change to any of the texts shifts the positions after it.
        const std::u16string text =
            std::u16string(u"Name: ") + kMarker + u"Old" + kMarker + u" Price: " + kMarker + u"0" + kMarker;
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 300, 136), WideString(text));
        builder.Run(6, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, firstKey, "Name")});
        builder.Run(10, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, firstKey, "Name")});
        builder.Run(19, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "A1", "Price")});
        builder.Run(21, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "A1", "Price")});
        const UIDRef document = builder.Build();
        // Replaced by each build, so `Text()` without an argument reads the document built last.
        fStory = builder.GetStory(0);
        return document;
    }

    std::string Text() const { return Text(fStory); }
    static std::string Text(const UIDRef& storyRef)
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        // The last character of a story is its closing paragraph return, which is left out so that
        // expected texts need not end in one.
        std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
        std::string shown;
        for (size_t at = 0; at < text.size(); ++at) {
            // The three bytes are the marker character in UTF-8. Stepping on by 2 here and by 1 in
            // the loop passes over all three. Near the end `compare` takes fewer bytes and finds
            // no match, so it doesn't read past the string.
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
        // Formatting and pagination rules are turned off, so the tests see changes to the fields'
        // text alone. `document` may also refer to a page item, as in the test that updates a
        // selected frame.
        Utils<ITBUtils>()->UpdateDocumentSelection(project, document, kDontApplyFormattingRules,
                                                   kDontApplyPaginationRules, kTrue, kFalse, kFalse);
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        // Holds the alerts recorded so far, so the alert of a second update stands behind that of
        // the first. Tests that run several cases reset the headless user before each one.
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
    // Steps are compared with this count and not with zero, so steps left by building the document
    // don't matter.
    const int32 stepsBefore = History()->CountUndoSteps(document);

    Update(document, fProject);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |12.50|");
    // This changes the data source alone; the document shows 12.50 until the next `Update`. Name
    // is then already right, so the second alert counts one field where the first counted two.
    fPrice->SetContent("14.00", ITBField::kContentSourceDefault, nullptr);
    Update(document, fProject);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |14.00|");

    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore + 2);
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString(kUpdateStepName));
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateDocument", "PostUpdateDocument", "PreUpdateDocument",
                                                 "PostUpdateDocument"}));
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kTwoUpdated, kOneUpdated})) << "each update's statistics";

    ASSERT_EQ(History()->Undo(document), kSuccess);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |12.50|");
    // One undo takes back the second update alone. The step now on top is the first update's, so
    // it must bear the same name.
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString(kUpdateStepName));
    ASSERT_EQ(History()->Undo(document), kSuccess);
    EXPECT_EQ(Text(), "Name: |Old| Price: |0|");
}

// The automatic check after an update recounts every placement; the recount belongs to the
// update's undo step, so undo gives back the counts the update began with and redo the new.
TEST_F(TBDocumentUpdateTest, TheChecksRecountIsUndoneWithTheUpdate)
{
    const UIDRef document = BuildDocument();
    ITBField* name = fProject->FindRecord("A1")->GetFieldByName("Name");
    // A deliberately wrong count: the document places Name once, so the check turns 3 into 1. Undo
    // must bring back the 3, which no recount of this document could produce.
    name->SetPlacedCount(3);
    const int32 stepsBefore = History()->CountUndoSteps(document);

    Update(document, fProject);
    EXPECT_EQ(name->GetPlacedCount(), 1);
    EXPECT_EQ(fPrice->GetPlacedCount(), 1);
    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore + 1) << "one step for the update and its check";

    ASSERT_EQ(History()->Undo(document), kSuccess);
    EXPECT_EQ(Text(), "Name: |Old| Price: |0|");
    EXPECT_EQ(name->GetPlacedCount(), 3);
    EXPECT_EQ(fPrice->GetPlacedCount(), 0);
    ASSERT_EQ(History()->Redo(document), kSuccess);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |12.50|");
    EXPECT_EQ(name->GetPlacedCount(), 1);
    EXPECT_EQ(fPrice->GetPlacedCount(), 1);
}

TEST_F(TBDocumentUpdateTest, FailedPreUpdateScriptShowsOneAlertAndStopsEverything)
{
    // Mapped anew, the event now reports an error in place of the harmless script from `SetUp`.
    MapEvent("PreUpdateDocument", 42, "Prices are being revised");
    const UIDRef document = BuildDocument();
    const int32 stepsBefore = History()->CountUndoSteps(document);

    Update(document, fProject);

    // The script's message is the whole list: no statistics follow, because no field was handled.
    // The checks below show the same from the other sides, with the text unchanged, no undo step
    // added and no "PostUpdateDocument" run.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Prices are being revised"});
    EXPECT_EQ(Text(), "Name: |Old| Price: |0|");
    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore);
    EXPECT_EQ(fEvents, std::vector<std::string>{"PreUpdateDocument"});
}

// The record of the first field is missing: it is counted as a field to remove, named, and
// the rest of the document is still brought up to date, as one undo step.
TEST_F(TBDocumentUpdateTest, FieldOfAVanishedRecordIsCountedAndTheRestIsUpdated)
{
    const UIDRef document = BuildDocument("Z9");
    const int32 stepsBefore = History()->CountUndoSteps(document);

    Update(document, fProject);

    // The orphaned field keeps its text and markers. Only Price changes, so the alert counts one
    // updated field and reports the orphan separately, in the same message.
    EXPECT_EQ(Text(), "Name: |Old| Price: |12.50|");
    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore + 1);
    EXPECT_EQ(Alerts(), std::vector<std::string>{std::string(kOneUpdated) +
                                                 "\r\rSome fields show records or fields that no longer exist and "
                                                 "need removing.\r\rThese placed fields show records their data "
                                                 "sources no longer have: \"Name\" of Z9 (Products)"});
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateDocument", "PostUpdateDocument"}));

    // With Z9 in place the markers left in the document lead to a record again, so the next update
    // fills in "Desk" without the field being placed anew. `Defined` wraps the finished record so
    // that its Name has a definition.
    fProject->AddRecord(Defined([] {
        auto* record = new TBRecord("Z9");
        record->AddField(new TBField("Name", "Desk"));
        return record;
    }()));
    Update(document, fProject);
    EXPECT_EQ(Text(), "Name: |Desk| Price: |12.50|");
    EXPECT_EQ(History()->CountUndoSteps(document), stepsBefore + 2);
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString(kUpdateStepName));
}

// Two frames each showing A1's price: the update of the selected frame leaves the other as
// it was; given the document, it updates both.
TEST_F(TBDocumentUpdateTest, TheUpdateActsOnTheSelectionOrTheWholeDocument)
{
    const std::u16string text = std::u16string(u"P ") + kMarker + u"0" + kMarker;
    DocumentBuilder builder;
    for (int32 frame = 0; frame < 2; ++frame) {
        builder.TextFrame(0, PMRect(36, 36 + frame * 120, 300, 136 + frame * 120), WideString(text));
        // Positions count within the story of the frame just added, so both frames use the same
        // ones: "P " fills 0 and 1, the markers stand at 2 and 4.
        builder.Run(2, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "A1", "Price")});
        builder.Run(4, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "A1", "Price")});
    }
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());

    // The selection and the reference passed to `Update` both name frame 1, so frame 0 must keep
    // its "0".
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(builder.GetFrame(1))));
    Update(builder.GetFrame(1), fProject);
    EXPECT_EQ(Text(builder.GetStory(0)), "P |0|");
    EXPECT_EQ(Text(builder.GetStory(1)), "P |12.50|");

    // Frame 1 already shows 12.50, so the update of the whole document changes frame 0 alone and
    // again reports one field, not two.
    Update(document, fProject);
    EXPECT_EQ(Text(builder.GetStory(0)), "P |12.50|");
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString(kUpdateStepName));
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kOneUpdated, kOneUpdated}));
}

TEST_F(TBDocumentUpdateTest, WithoutProjectEveryDataSourceIsUpdatedAndNoScriptRuns)
{
    const UIDRef document = BuildDocument();
    // No project is passed, yet both fields are brought up to date: their markers name the data
    // source, "Products".
    Update(document, nullptr);
    EXPECT_EQ(Text(), "Name: |Lamp| Price: |12.50|");
    EXPECT_TRUE(fEvents.empty());

    // A document reference without a database is left alone.
    Update(UIDRef(nullptr, document.GetUID()), fProject);
    EXPECT_TRUE(fEvents.empty());
}

}  // namespace

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "TBDocumentUpdate.h"
#include "TBPictureOptions.h"
#include "TBRefCountedPtr.h"

#include "commands/ErrorUtils.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometry.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformUtils.h"

namespace {

// A definition for the field `name` in the project's list, given to that field of every
// record of the project.
ITBFieldDefinition* Define(ITBProject* project, const char* name)
{
    InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    EXPECT_TRUE(list && records);
    ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
    definition->SetName(PMString(name));
    // Definitions stand in the list in the order of the `Define` calls. Where fields are looked up
    // by that index, the calls must follow the order of the fields in the records.
    list->Append(definition);
    // Only records already in the project are reached, so one added afterwards gets no definition
    // from here. The fields reached share this one definition in place of those made by `Defined`,
    // and tests go on to set its type and options through the returned pointer.
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBField* field = records->GetAt(i)->GetFieldByName(PMString(name));
        if (field) field->SetFieldDefinition(definition);
    }
    return definition;
}

std::string Content(ITBProject* project, const char* key, const char* field)
{
    const ITBRecord* record = project->FindRecord(PMString(key));
    const ITBField* found = record ? record->GetFieldByName(PMString(field)) : nullptr;
    return found ? found->GetContent().GetUTF8String() : "<none>";
}

// The document shows "Name: |Old| Price: |0|" for A1; the data source has Lamp and 12.50.
TEST_F(TBDocumentUpdateTest, UpdateFieldFromDocumentWritesBackOnlyThatFieldOfThatRecord)
{
    Define(fProject, "Name");
    Define(fProject, "Price");
    const UIDRef document = BuildDocument();
    Utils<ITBUtils> utils;

    // The document's "0" differs from the stored 12.50, so it counts as the user's edit: it is
    // stored and the field is marked as updated by the user.
    EXPECT_TRUE(utils->UpdateFieldFromDocument(document, "Products", "Price", "A1"));
    EXPECT_EQ(Content(fProject, "A1", "Price"), "0");
    EXPECT_TRUE(fPrice->UpdatedByUser());
    EXPECT_EQ(Content(fProject, "A1", "Name"), "Lamp") << "another field of the same record";

    EXPECT_TRUE(utils->UpdateFieldFromDocument(document, "products", "name", "A1")) << "names ignore case";
    EXPECT_EQ(Content(fProject, "A1", "Name"), "Old");
    EXPECT_EQ(Text(), "Name: |Old| Price: |0|") << "the document is only read";
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBDocumentUpdateTest, UpdateFieldFromDocumentFailsQuietlyWithoutItsParts)
{
    Define(fProject, "Name");
    // A2 joins after `Define` has run, so its Name has no definition. The document's first field
    // is then tied to A2, which leaves A1's Name unplaced.
    fProject->AddRecord([] {
        auto* record = new TBRecord("A2");
        record->AddField(new TBField("Name", "Desk"));
        return record;
    }());
    const UIDRef document = BuildDocument("A2");
    struct Case {
        const char* fName;
        UIDRef fDocument;
        const char* fDataSource;
        const char* fField;
        const char* fKey;
    };
    // Each row breaks one part of a call that would otherwise work. In the last one Price does
    // have the definition that `Defined` gave it, but none in the project's list, since `Define`
    // ran for Name alone; the list is what counts.
    const Case cases[] = {
        {"no database", UIDRef(nullptr, document.GetUID()), "Products", "Name", "A1"},
        {"no such data source", document, "Elsewhere", "Name", "A1"},
        {"no such record", document, "Products", "Name", "Z9"},
        {"no such field", document, "Products", "Colour", "A1"},
        {"a field without definition", document, "Products", "Price", "A1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Utils<ITBUtils>()->UpdateFieldFromDocument(c.fDocument, c.fDataSource, c.fField, c.fKey))
            << c.fName;
    }
    // The document shows A2's name, not A1's: A1 is left alone and so is A2.
    EXPECT_TRUE(Utils<ITBUtils>()->UpdateFieldFromDocument(document, "Products", "Name", "A1"));
    EXPECT_EQ(Content(fProject, "A1", "Name"), "Lamp");
    EXPECT_EQ(Content(fProject, "A2", "Name"), "Desk");
    EXPECT_EQ(Content(fProject, "A1", "Price"), "12.50");
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBDocumentUpdateTest, KeyFieldsAreNeverWrittenBackAndTheUserIsWarned)
{
    Define(fProject, "Name")->SetKeyField(kTrue);
    const UIDRef document = BuildDocument();

    // A refused write still answers true, so the alert is the one sign for the user that "Old" was
    // not taken over.
    EXPECT_TRUE(Utils<ITBUtils>()->UpdateFieldFromDocument(document, "Products", "Name", "A1"));
    EXPECT_EQ(Content(fProject, "A1", "Name"), "Lamp");
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("Key fields"), std::string::npos) << Alerts()[0];
}

// A document showing A1's Name and Price with the texts given; Name and Price are defined
// in the records' field order and A1's formatted content is built from the definitions.
class TBWriteBackTest : public TBDocumentUpdateTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBDocumentUpdateTest::SetUp());
        // Name before Price, as in the record, so that each definition's index matches its
        // field's. The base `SetUp` has to run first because `Define` needs the project and its
        // record.
        fName = Define(fProject, "Name");
        fPriceDefinition = Define(fProject, "Price");
    }

    UIDRef Show(const std::u16string& name, const std::u16string& price,
                int16 priceStart = ITBTagBoundsAttrData::eFieldStart, int16 priceEnd = ITBTagBoundsAttrData::eFieldEnd)
    {
        // Formatted content is made here from the definitions as they stand now, so a test must
        // set type, prefix and suffix before it calls `Show`.
        fProject->FindRecord("A1")->CreateRegularFieldsFormattedContent();
        const std::u16string text =
            std::u16string(u"N ") + kMarker + name + kMarker + u" P " + kMarker + price + kMarker;
        // With "Lamp" the start marker is at 2, the name at 3 to 6 and its end marker at 3 + 4 =
        // 7. " P " takes three more places, so the price starts at 7 + 4 = 11; for "99" its end
        // marker is at 11 + 1 + 2 = 14. An empty name puts the two markers side by side at 2 and
        // 3.
        const int32 nameEnd = 3 + static_cast<int32>(name.size());
        const int32 priceAt = nameEnd + 4;
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 300, 136), WideString(text));
        builder.Run(2, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "A1", "Name")});
        builder.Run(nameEnd, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "A1", "Name")});
        builder.Run(priceAt, 1, {Marker(priceStart, "A1", "Price")});
        builder.Run(priceAt + 1 + static_cast<int32>(price.size()), 1, {Marker(priceEnd, "A1", "Price")});
        const UIDRef document = builder.Build();
        fStory = builder.GetStory(0);
        return document;
    }

    // A document whose story is `text` with "[" and "]" standing for the markers of A1's
    // fields named in the order of their "[".
    UIDRef Marked(const std::u16string& text, const std::vector<const char*>& fields)
    {
        fProject->FindRecord("A1")->CreateRegularFieldsFormattedContent();
        std::u16string units;
        std::vector<std::pair<int32, InterfacePtr<IPMUnknown>>> markers;
        // A stack, so that nested fields close in the right order. In "N [La[12.50]mp]" the
        // markers stand at 2, 5, 11 and 14: the "]" at 11 ends Price, the one at 14 ends Name.
        std::vector<const char*> open;
        size_t next = 0;
        for (char16_t c : text) {
            const int32 at = static_cast<int32>(units.size());
            if (c == u'[') {
                // `at` throws when names run short. A "]" without an open "[" must not occur, as
                // `back` on an empty vector is undefined.
                open.push_back(fields.at(next++));
                markers.emplace_back(at, Marker(ITBTagBoundsAttrData::eFieldStart, "A1", open.back()));
                // One bracket becomes one marker character, so positions in `text` are also
                // positions in the story.
                c = kMarker;
            } else if (c == u']') {
                markers.emplace_back(at, Marker(ITBTagBoundsAttrData::eFieldEnd, "A1", open.back()));
                open.pop_back();
                c = kMarker;
            }
            units.push_back(c);
        }
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 300, 136), WideString(units));
        // The markers wait until now because the story they are laid on exists only after
        // `TextFrame`.
        for (const auto& [at, marker] : markers) builder.Run(at, 1, {marker});
        const UIDRef document = builder.Build();
        fStory = builder.GetStory(0);
        return document;
    }

    ITBFieldDefinition* fName = nullptr;
    ITBFieldDefinition* fPriceDefinition = nullptr;
};

// "$13 each" is how 12.50 shows; the document's "$12.50 each" is the same value.
TEST_F(TBWriteBackTest, DecoratedNumbersAreComparedAndWrittenWithoutTheirDecoration)
{
    fPriceDefinition->SetType(ITBFieldDefinition::kNumeric);
    fPriceDefinition->GetTextOptionsPtr()->SetPrefix("$");
    fPriceDefinition->GetTextOptionsPtr()->SetSuffix(" each");
    Utils<ITBUtils> utils;

    // Two texts count as unedited. "$13 each" equals the formatted content, as the default mask
    // shows no decimals; "$12.50 each" without prefix and suffix equals the stored value. In both
    // cases 12.50 must stay: storing 13 would lose the decimals.
    for (const std::u16string& shown : {std::u16string(u"$13 each"), std::u16string(u"$12.50 each")}) {
        EXPECT_TRUE(utils->UpdateFieldFromDocument(Show(u"Lamp", shown), "Products", "Price", "A1"));
        EXPECT_EQ(Content(fProject, "A1", "Price"), "12.50");
        EXPECT_FALSE(fPrice->UpdatedByUser()) << "nothing was edited";
    }
    // The decoration is taken off before storing, but the number stays as typed: "$14.00 each" is
    // stored as "14.00", not "14".
    EXPECT_TRUE(utils->UpdateFieldFromDocument(Show(u"Lamp", u"$14.00 each"), "Products", "Price", "A1"));
    EXPECT_EQ(Content(fProject, "A1", "Price"), "14.00");
    EXPECT_TRUE(fPrice->UpdatedByUser());
}

// The update shows a field as the document is meant to show it: formatted, not raw.
TEST_F(TBWriteBackTest, TheUpdateWritesTheFieldsFormattedContent)
{
    fPriceDefinition->SetType(ITBFieldDefinition::kNumeric);
    fPriceDefinition->GetTextOptionsPtr()->SetPrefix("$");
    fPriceDefinition->GetTextOptionsPtr()->SetSuffix(" each");
    const UIDRef document = Show(u"Lamp", u"$9 each");

    Update(document, fProject);
    EXPECT_EQ(Text(), "N |Lamp| P |$13 each|") << "12.50 as the default mask shows it";
    // "Lamp" is already right, so Price is the one field counted.
    EXPECT_EQ(Alerts(), std::vector<std::string>{kOneUpdated});

    // Content changed without its record has no formatted text yet; the update makes it.
    fPrice->SetContent("14", ITBField::kContentSourceDefault, nullptr);
    Update(document, fProject);
    EXPECT_EQ(Text(), "N |Lamp| P |$14 each|");
}

// A field placed empty is filled by the next update and stays a field: later updates still
// reach it and the check after each update counts it.
TEST_F(TBWriteBackTest, AFieldFilledFromEmptyStaysAField)
{
    // Name's two markers stand side by side here. The new text must go between them: the bars
    // around "Lamp" show that both survived, and later updates and the recount need both.
    const UIDRef document = Show(u"", u"12.50");
    ITBField* name = fProject->FindRecord("A1")->GetFieldByName("Name");
    Update(document, fProject);
    EXPECT_EQ(Text(), "N |Lamp| P |12.50|");
    EXPECT_EQ(name->GetPlacedCount(), 1);

    name->SetContent("Desk", ITBField::kContentSourceDefault, nullptr);
    Update(document, fProject);
    EXPECT_EQ(Text(), "N |Desk| P |12.50|");
    EXPECT_EQ(name->GetPlacedCount(), 1);
}

// A field placed twice: the placement that differs from the field's content before the
// write-back is the edit, whichever of them is read first; edits that disagree are reported
// and the unedited placement never wins.
TEST_F(TBWriteBackTest, TheEditedPlacementOfAFieldPlacedTwiceIsWritten)
{
    struct Case {
        const char* fName;
        std::u16string fFirst, fSecond;
        const char* fStored;
        bool fReported;
    };
    // Each placement is compared with the content before the write-back, "Lamp". In the second
    // case "Desk" is stored first; measured against that, the untouched "Lamp" after it would look
    // like a newer edit and undo it. When two real edits disagree, the later one in the text is
    // stored and the other is named in the alert.
    const Case cases[] = {
        {"the later one edited", u"Lamp", u"Desk", "Desk", false},
        {"the earlier one edited", u"Desk", u"Lamp", "Desk", false},
        {"both edited alike", u"Desk", u"Desk", "Desk", false},
        {"edits that disagree", u"Desk", u"Sofa", "Sofa", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // Clears the alerts of the case before, so that the count below belongs to this case.
        HeadlessUser::Get().Reset();
        // The content goes back to "Lamp" before `Marked` runs, because `Marked` rebuilds the
        // formatted content from it.
        fProject->FindRecord("A1")->GetFieldByName("Name")->SetContent("Lamp", ITBField::kContentSourceDefault,
                                                                       nullptr);
        const UIDRef document = Marked(u"N [" + c.fFirst + u"] N [" + c.fSecond + u"]", {"Name", "Name"});
        EXPECT_TRUE(Utils<ITBUtils>()->UpdateFieldFromDocument(document, "Products", "Name", "A1"));
        EXPECT_EQ(Content(fProject, "A1", "Name"), c.fStored);
        const std::vector<std::string> alerts = Alerts();
        EXPECT_EQ(alerts.size(), c.fReported ? 1u : 0u);
        if (c.fReported && !alerts.empty()) {
            EXPECT_EQ(alerts[0],
                      "The field \"Name\" is placed more than once and its placements were edited "
                      "differently: \"Sofa\" was written back, \"Desk\" was not.");
        }
    }
}

// Text of a numeric field that is not a number keeps the old value and is reported; a number,
// or nothing at all, is written.
TEST_F(TBWriteBackTest, NumericTextThatIsNoNumberKeepsTheValue)
{
    fPriceDefinition->SetType(ITBFieldDefinition::kNumeric);
    struct Case {
        std::u16string fShown;
        const char* fStored;
    };
    // The whole text has to be a number: "10-20" and "1.2.3" start like one and are refused, as is
    // the exponent form "1e3". Parentheses mean a negative value, so "(7)" is stored as "-7".
    // Empty text is allowed and clears the field.
    const Case cases[] = {{u"N/A", "12.50"},   {u"call us", "12.50"}, {u"1e3", "12.50"}, {u"10-20", "12.50"},
                          {u"1.2.3", "12.50"}, {u"(7)", "-7"},        {u"14", "14"},     {u"", ""}};
    for (const Case& c : cases) {
        const std::string shown = PMString(WideString(c.fShown)).GetUTF8String();
        SCOPED_TRACE(shown);
        HeadlessUser::Get().Reset();
        // Earlier cases may have stored another value, so each starts again from 12.50, set before
        // `Show` builds the formatted content.
        fPrice->SetContent("12.50", ITBField::kContentSourceDefault, nullptr);
        EXPECT_TRUE(Utils<ITBUtils>()->UpdateFieldFromDocument(Show(u"Lamp", c.fShown), "Products", "Price", "A1"));
        EXPECT_EQ(Content(fProject, "A1", "Price"), c.fStored);
        // A refused text is recognised by its expected value, the old 12.50. An accepted case that
        // stores "12.50" would therefore wrongly expect an alert here.
        const bool kept = std::string(c.fStored) == "12.50";
        EXPECT_EQ(Alerts(), kept ? std::vector<std::string>{"The text \"" + shown +
                                                            "\" of the numeric field \"Price\" is not a number: the "
                                                            "field keeps its value."}
                                 : std::vector<std::string>{});
    }
}

// A field placed inside another (as older documents may hold): the inner field's markers and
// text are never written into the outer field's record.
TEST_F(TBWriteBackTest, AFieldInsideAnotherIsNotPartOfItsText)
{
    // Without the inner field the outer text reads "La" + "mp", which equals the stored "Lamp", so
    // nothing is written. In the second call "Lo" + "mp" differs and "Lomp" is stored, without
    // markers or "12.50".
    EXPECT_TRUE(Utils<ITBUtils>()->UpdateFieldFromDocument(Marked(u"N [La[12.50]mp]", {"Name", "Price"}), "Products",
                                                           "Name", "A1"));
    EXPECT_EQ(Content(fProject, "A1", "Name"), "Lamp");
    EXPECT_TRUE(Utils<ITBUtils>()->UpdateFieldFromDocument(Marked(u"N [Lo[12.50]mp]", {"Name", "Price"}), "Products",
                                                           "Name", "A1"));
    EXPECT_EQ(Content(fProject, "A1", "Name"), "Lomp");
}

TEST_F(TBWriteBackTest, LockedFieldsAreNeverWrittenBack)
{
    // "99" differs from the stored 12.50 and would be written from an ordinary field; here only
    // the kind of the markers prevents it. Skipping a locked field still answers true.
    const UIDRef document =
        Show(u"Lamp", u"99", ITBTagBoundsAttrData::eLockedFieldStart, ITBTagBoundsAttrData::eLockedFieldEnd);
    EXPECT_TRUE(Utils<ITBUtils>()->UpdateFieldFromDocument(document, "Products", "Price", "A1"));
    EXPECT_EQ(Content(fProject, "A1", "Price"), "12.50");
    EXPECT_FALSE(fPrice->UpdatedByUser());
}

// Typesetting leaves invisible characters in text: a stray marker character never counts,
// and a field that ignores white-space changes also passes over its white space, zero width
// spaces (discretionary breaks) and anchored objects. A real edit is written as shown.
TEST_F(TBWriteBackTest, InvisibleAndWhiteSpaceDifferencesAreNoEdit)
{
    struct Case {
        const char* fName;
        bool fIgnoreWhiteSpace;
        std::u16string fShown;
        std::u16string fExpected;
    };
    // With the option on, white space is passed over for comparing, not for storing. "La mp\t "
    // reduces to "Lamp" and counts as unedited, while "Lamps 2" still differs, so it is stored
    // with its space. With the option off, "Lamp\t " is an edit and its tab and space are stored.
    const Case cases[] = {
        {"white space, not ignored", false, u"Lamp\t ", u"Lamp\t "},
        {"white space, ignored", true, u"La mp\t ", u"Lamp"},
        {"a discretionary break, ignored", true, u"La\u200Bmp", u"Lamp"},
        {"an anchored object, ignored", true, u"\uFFFCLamp", u"Lamp"},
        {"a marker character", false, u"La\uFEFFmp", u"Lamp"},
        {"an edit with white space, ignored", true, u"Lamps 2", u"Lamps 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        fProject->FindRecord("A1")->GetFieldByName("Name")->SetContent("Lamp", ITBField::kContentSourceDefault,
                                                                       nullptr);
        fName->GetTextOptionsPtr()->SetIgnoreWhiteSpaceChanges(c.fIgnoreWhiteSpace ? kTrue : kFalse);
        // `Show` lays marker attributes at the field ends it computes. A U+FEFF inside the shown
        // name gets none, so it is the marker's character without being a marker.
        EXPECT_TRUE(Utils<ITBUtils>()->UpdateFieldFromDocument(Show(c.fShown, u"12.50"), "Products", "Name", "A1"));
        EXPECT_EQ(Content(fProject, "A1", "Name"), PMString(WideString(c.fExpected)).GetUTF8String());
    }
}

}  // namespace

namespace {

// Name, Price, a content-creation field Code ("UPPER(Name)") and a plain custom field Label
// ("LOWER(Name)") for records A1 Lamp, A2 Desk and A3 Chair.
class TBContentCreationFieldsTest : public TBDocumentUpdateTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBDocumentUpdateTest::SetUp());
        for (const auto& [key, name] : {std::pair{"A2", "Desk"}, std::pair{"A3", "Chair"}}) {
            auto* record = new TBRecord(key);
            record->AddField(new TBField("Name", name));
            record->AddField(new TBField("Price", "1"));
            fProject->AddRecord(record);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int32 i = 0; i < records->Length(); ++i) {
            // Code and Label are added behind Name and Price in each record, A1 from the base
            // fixture included. The `Define` calls below keep that order, so fields and
            // definitions agree on the indexes 0 to 3.
            records->GetAt(i)->AddField(new TBField("Code", ""));
            records->GetAt(i)->AddField(new TBField("Label", ""));
        }
        // Fields are found by their definition's index: every record holds every field.
        Define(fProject, "Name");
        Define(fProject, "Price");
        ITBFieldDefinition* code = Define(fProject, "Code");
        code->SetIsCustomField(kTrue);
        code->SetCustomFieldUpdateType(ITBFieldDefinition::kCustomFieldUpdateOnContentCreation);
        code->SetCustomFieldContent("UPPER(Name)");
        ITBFieldDefinition* label = Define(fProject, "Label");
        label->SetIsCustomField(kTrue);
        // Label has an expression as Code does, but no update type for content creation. That
        // keeps it out of the rebuild, so A1's Label stays empty instead of becoming "lamp".
        label->SetCustomFieldType(ITBFieldDefinition::kCustomFieldCommands);
        label->SetCustomFieldContent("LOWER(Name)");
    }

    ITBProductGroupWrapper* Leaf(ITBProject* project, const char* key)
    {
        return Utils<ITBClassFactory>()->NewProductWrapper(project, project->FindRecord(PMString(key)), 0);
    }
};

// root -> [group -> [A1, A2], A1]: A1 is met twice, A3 not at all.
TEST_F(TBContentCreationFieldsTest, OnlyTheContentCreationFieldsOfTheTreesRecordsAreRebuilt)
{
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBProductGroupWrapper> root(factory->NewTopLevelGroupWrapper(fProject), kTrue);
    ITBProductGroupWrapper* group = factory->NewGroupWrapper(0);
    root->Append(group);
    group->Append(Leaf(fProject, "A1"));
    group->Append(Leaf(fProject, "A2"));
    root->Append(Leaf(fProject, "A1"));

    K2Vector<ITBProject*> projects;
    TBRefCountedList<ITBRecordList> recordLists;
    // The two results run in parallel: the list at index 0 holds the records found for the project
    // at index 0. Records stand in the order the tree is walked, and the second leaf for A1 adds
    // nothing.
    TBDocumentUpdate::FindProjectsAndRecordsFromWrapper(root.get(), projects, recordLists);
    ASSERT_EQ(projects.Length(), 1);
    EXPECT_EQ(projects[0], fProject);
    ASSERT_EQ(recordLists.Length(), 1);
    std::vector<std::string> keys;
    for (ITBRecord* record : *recordLists.GetAt(0)) keys.push_back(record->GetUniqueIdentifier().GetUTF8String());
    EXPECT_EQ(keys, (std::vector<std::string>{"A1", "A2"}));

    Utils<ITBUtils>()->UpdateContentCreationCustomFields(root.get());
    EXPECT_EQ(Content(fProject, "A1", "Code"), "LAMP");
    EXPECT_EQ(Content(fProject, "A2", "Code"), "DESK");
    EXPECT_EQ(Content(fProject, "A3", "Code"), "") << "not in the tree";
    EXPECT_EQ(Content(fProject, "A1", "Label"), "") << "not a content-creation field";
}

TEST_F(TBContentCreationFieldsTest, DataSourcesWithoutContentCreationFieldsAreNotGathered)
{
    InterfacePtr<ITBProject> other(OpenTestProject("Catalogue"), IID_ITBPROJECT);
    ASSERT_TRUE(other);
    auto* record = new TBRecord("B1");
    record->AddField(new TBField("Name", "Shelf"));
    dynamic_cast<TBProject*>(other.get())->AddRecord(record);
    // "Catalogue" gets one plain definition and no content-creation field, so its B1 has nothing
    // to rebuild.
    Define(other, "Name");

    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBProductGroupWrapper> root(factory->NewTopLevelGroupWrapper(other), kTrue);
    root->Append(Leaf(other, "B1"));
    root->Append(Leaf(fProject, "A3"));

    K2Vector<ITBProject*> projects;
    TBRefCountedList<ITBRecordList> recordLists;
    // The tree meets "Catalogue" first, yet index 0 is `fProject`: a data source that is passed
    // over leaves no empty entry in either list.
    TBDocumentUpdate::FindProjectsAndRecordsFromWrapper(root.get(), projects, recordLists);
    ASSERT_EQ(projects.Length(), 1);
    EXPECT_EQ(projects[0], fProject);
    EXPECT_EQ(recordLists.GetAt(0)->Length(), 1);

    // Without a tree the lists stay as they were; they are not cleared, so the entry from the call
    // above remains.
    TBDocumentUpdate::FindProjectsAndRecordsFromWrapper(nullptr, projects, recordLists);
    EXPECT_EQ(projects.Length(), 1) << "nothing for no tree";
    Utils<ITBUtils>()->UpdateContentCreationCustomFields(nullptr);
}

}  // namespace

namespace {

PMRect PasteboardBounds(const UIDRef& item)
{
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    // Frame and image each have their own coordinates, the image's changing with its scale. Taking
    // both to the pasteboard makes them comparable. An item without geometry gives an empty
    // rectangle.
    return geometry ? geometry->GetPathBoundingBox(InnerToPasteboardMatrix(geometry)) : PMRect();
}

// A 100 x 100 frame on page 0 holding a 200 x 100 image, tagged as A1's Photo when `key`
// is given; the image's bounds are compared relative to the frame's top-left corner.
class TBReapplyFittingTest : public TBDocumentUpdateTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBDocumentUpdateTest::SetUp());
        fProject->FindRecord("A1")->AddField(new TBField("Photo", "lamp.png"));
        // Runs after Photo was added to A1, since `Define` hands its definition to fields that
        // already exist.
        fPhoto = Define(fProject, "Photo");
    }

    void MakeFrame(const char* key)
    {
        // Each call builds a new document and replaces `fFrame` and `fImage`. The assertions here
        // end this helper alone, so callers wrap it in `ASSERT_NO_FATAL_FAILURE`.
        const UIDRef document = BuildDocument();
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        ASSERT_TRUE(pages);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)));
        fFrame = FrameUtils::CreateSpline(layer, PMRect(100, 100, 200, 200));
        fImage = FrameUtils::CreateImageItem(document.GetDataBase(), 200, 100);
        // Placing makes the image the frame's content at full size from its top-left corner. Its
        // starting bounds are thus (0, 0, 200, 100), twice as wide as the frame, and tests take
        // these as "untouched".
        InterfacePtr<ICommand> place(FrameUtils::CreatePlaceItemInFrameCmd(fImage, fFrame));
        ASSERT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        if (!key) return;
        InterfacePtr<ITBPageItemData> tag(fFrame, IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(tag);
        tag->SetProjectName("Products");
        tag->SetUniqueIdentifier(PMString(key));
        tag->SetFieldName("Photo");
        tag->SetType(ITBPageItemData::kFieldFrame);
    }

    PMRect ImageInFrame() const
    {
        PMRect image = PasteboardBounds(fImage);
        const PMRect frame = PasteboardBounds(fFrame);
        // Moves the frame's top-left corner to the origin. A negative left edge then means that
        // the image sticks out of the frame on the left.
        image.MoveRel(-frame.Left(), -frame.Top());
        return image;
    }

    void SetOptions(int32 scale, int32 align, PMReal percent = 100.0)
    {
        // Starts from default options each time, so nothing set for an earlier case stays behind.
        TBPictureOptions options;
        options.SetImageScale(scale);
        options.SetImageAlign(align);
        options.SetImageScalePercent(percent);
        fPhoto->SetPictureOptions(options);
    }

    ITBFieldDefinition* fPhoto = nullptr;
    UIDRef fFrame;
    UIDRef fImage;
};

TEST_F(TBReapplyFittingTest, TheFieldsScaleAndAlignmentAreAppliedToTheFramesImage)
{
    struct Case {
        const char* fName;
        int32 fScale;
        int32 fAlign;
        PMReal fPercent;
        PMRect fImage;
    };
    // The image is 200 x 100, the frame 100 x 100. Proportional scaling takes the smaller ratio,
    // 100 / 200 = 0.5, giving 100 x 50; centred, (100 - 50) / 2 = 25 remain above and below.
    // Unscaled at the top right, the right edge is at 100 and the left one at 100 - 200 = -100. At
    // 50 percent on the bottom right, the 50 high image starts at 100 - 50 = 50.
    const Case cases[] = {
        {"fill", TBPictureOptions::kScaleFill, TBPictureOptions::kAlignCentre, 100.0, PMRect(0, 0, 100, 100)},
        {"proportionally, centred", TBPictureOptions::kScaleProportionally, TBPictureOptions::kAlignCentre, 100.0,
         PMRect(0, 25, 100, 75)},
        {"proportionally, top left", TBPictureOptions::kScaleProportionally, TBPictureOptions::kAlignTopLeft, 100.0,
         PMRect(0, 0, 100, 50)},
        {"unscaled, top right", TBPictureOptions::kScaleNone, TBPictureOptions::kAlignTopRight, 100.0,
         PMRect(-100, 0, 100, 100)},
        {"half size, bottom right", TBPictureOptions::kScaleFixed, TBPictureOptions::kAlignBottomRight, 50.0,
         PMRect(0, 50, 100, 100)},
        {"unscaled, not aligned", TBPictureOptions::kScaleNone, TBPictureOptions::kAlignNone, 100.0,
         PMRect(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // A new frame for each case, because the image would otherwise still have the size and
        // place of the case before.
        ASSERT_NO_FATAL_FAILURE(MakeFrame("A1"));
        SetOptions(c.fScale, c.fAlign, c.fPercent);
        // The frame is all that is passed: its tag leads to A1's Photo, whose definition holds the
        // options just set.
        Utils<ITBUtils>()->ReapplyFitting(fFrame);
        EXPECT_EQ(ImageInFrame(), c.fImage);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    }
}

TEST_F(TBReapplyFittingTest, FramesWithoutTagRecordOrImageAreLeftAlone)
{
    SetOptions(TBPictureOptions::kScaleFill, TBPictureOptions::kAlignCentre);
    // The cast gives both list entries one type; a bare `nullptr` beside a string would leave the
    // list's type undeducible.
    for (const char* key : {static_cast<const char*>(nullptr), "Z9"}) {
        ASSERT_NO_FATAL_FAILURE(MakeFrame(key));
        Utils<ITBUtils>()->ReapplyFitting(fFrame);
        // Fill would have made the image 100 x 100, so a width of 200 shows that no option was
        // applied.
        EXPECT_EQ(ImageInFrame(), PMRect(0, 0, 200, 100)) << (key ? key : "untagged");
    }
    Utils<ITBUtils>()->ReapplyFitting(UIDRef::gNull);
}

// The changed flag tells a caller whether anything moved; a second run moves nothing.
TEST_F(TBReapplyFittingTest, ApplyPictureOptionsReportsWhetherTheBoundsChanged)
{
    ASSERT_NO_FATAL_FAILURE(MakeFrame("A1"));
    SetOptions(TBPictureOptions::kScaleProportionally, TBPictureOptions::kAlignCentre);
    Utils<ITBImageFieldImport> import;
    ITBRecord* record = fProject->FindRecord("A1");
    ITBField* photo = record->GetFieldByName("Photo");
    // Starts at neither 0 nor 1, so the checks below also show that the call wrote it.
    int16 changed = -1;
    EXPECT_EQ(import->ApplyPictureOptions(record, photo, fFrame, fImage, ITBImageFieldImport::kImportContext, &changed),
              1);
    EXPECT_EQ(changed, 1);
    // The result and the flag say different things: the options are applied successfully again,
    // giving 1, but the image already is 100 x 50 and centred, so the flag is 0.
    EXPECT_EQ(import->ApplyPictureOptions(record, photo, fFrame, fImage, ITBImageFieldImport::kImportContext, &changed),
              1);
    EXPECT_EQ(changed, 0);
    // An update keeps what the user made of the image unless a field gives the scale.
    SetOptions(TBPictureOptions::kScaleFill, TBPictureOptions::kAlignTopLeft);
    // Filling would give (0, 0, 100, 100). In the update context the bounds stay as they are, and
    // this too counts as success.
    EXPECT_EQ(import->ApplyPictureOptions(record, photo, fFrame, fImage, ITBImageFieldImport::kUpdateContext, &changed),
              1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(ImageInFrame(), PMRect(0, 25, 100, 75));
    record->GetFieldByName("Name")->SetFieldDefinition(nullptr);
    // The flag pointer is optional: callers that don't need the answer may pass null.
    EXPECT_EQ(import->ApplyPictureOptions(record, record->GetFieldByName("Name"), fFrame, fImage,
                                          ITBImageFieldImport::kImportContext, nullptr),
              0)
        << "a field without definition";
}

// The scale from two fields of the record, in either context; field content that gives no
// usable scale fails and leaves the image as it was, so that a later good value still
// scales it.
TEST_F(TBReapplyFittingTest, FieldSpecifiedScaleComesFromTheRecordsFields)
{
    ITBRecord* record = fProject->FindRecord("A1");
    auto* horizontal = new TBField("ScaleH", "");
    auto* vertical = new TBField("ScaleV", "");
    record->AddField(horizontal);
    record->AddField(vertical);
    TBPictureOptions options;
    options.SetImageScale(TBPictureOptions::kScaleFieldSpecified);
    // Without alignment the top-left corner stays put, so the expected rectangles show the two
    // scales alone.
    options.SetImageAlign(TBPictureOptions::kAlignNone);
    options.SetScaleField("ScaleH");
    options.SetScaleVField("ScaleV");
    fPhoto->SetPictureOptions(options);
    Utils<ITBImageFieldImport> import;
    ITBField* photo = record->GetFieldByName("Photo");

    struct Case {
        const char* fH;
        const char* fV;
        int16 fResult;
        PMRect fImage;
    };
    // The scales are percentages of 200 x 100. An empty field means 100, so "" with "80" gives 200
    // x 80; "25 %" is read as 25, so "50" with it gives 100 x 25. Words, zero and a number too
    // large for a double are refused. One bad value refuses both, so the good "80" beside it isn't
    // applied either.
    const Case cases[] = {
        {"", "80", 1, PMRect(0, 0, 200, 80)},       {"50", "25 %", 1, PMRect(0, 0, 100, 25)},
        {"large", "80", 0, PMRect(0, 0, 200, 100)}, {"0", "80", 0, PMRect(0, 0, 200, 100)},
        {"80", "0", 0, PMRect(0, 0, 200, 100)},     {"1e999", "80", 0, PMRect(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        for (auto context : {ITBImageFieldImport::kImportContext, ITBImageFieldImport::kUpdateContext}) {
            SCOPED_TRACE(std::string(c.fH) + " by " + c.fV + (context ? ", update" : ", import"));
            ASSERT_NO_FATAL_FAILURE(MakeFrame("A1"));
            horizontal->SetContent_Raw(PMString(c.fH));
            vertical->SetContent_Raw(PMString(c.fV));
            int16 changed = -1;
            EXPECT_EQ(import->ApplyPictureOptions(record, photo, fFrame, fImage, context, &changed), c.fResult);
            EXPECT_EQ(ImageInFrame(), c.fImage);
            // The expected flag is derived from the rectangle: anything other than the starting
            // bounds counts as changed.
            EXPECT_EQ(changed, c.fImage != PMRect(0, 0, 200, 100) ? 1 : 0);
            EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

            horizontal->SetContent_Raw(PMString("50"));
            vertical->SetContent_Raw(PMString("50"));
            // The same frame is used again, whatever the case did to it. The scale counts from the
            // image's full size, not its present one: after 100 x 25 in the second case, 50 by 50
            // still gives 100 x 50.
            EXPECT_EQ(import->ApplyPictureOptions(record, photo, fFrame, fImage, context, nullptr), 1);
            EXPECT_EQ(ImageInFrame(), PMRect(0, 0, 100, 50));
        }
    }
}

}  // namespace
