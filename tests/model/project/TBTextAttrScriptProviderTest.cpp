// The text attributes' script properties: a field marker put into text arrives with its
// placed count in one undo step (or neither arrives), record markers and table options read
// back as they were put, and a value of the wrong type adds nothing.

#include "ModelHostTest.h"
#include "ScriptValues.h"

#include "ITBField.h"
#include "ITBPreferences.h"
#include "ITBRecord.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRulePersistData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTestProjects.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/ScriptRequests.h"
#include "text/AttributeBossList.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The id packs four ASCII characters, the first in the highest byte: 0x54 'T', 0x42 'B', 0x74 't',
// 0x67 'g'.
constexpr ScriptID kFieldMarker = 0x54427467;   // 'TBtg'
constexpr ScriptID kRecordMarker = 0x5442526D;  // 'TBRm'

// Each test starts with one project, "Products", whose record "A1" has the field "Price", and with
// a front document that holds a marked-up price. The tests put attributes through ScriptRequests
// and then look in two places: at the text, through MarkerAt or a dump, and at the placed count of
// fPrice.
class TBTextAttrScriptProviderTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base class's SetUp returns only from that function. The
        // wrapper ends this one as well, so nothing below runs on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBProject> project(OpenTestProject("Products"), IID_ITBPROJECT);
        // The record is added through the concrete class, so the interface pointer is cast down
        // first. A null result ends the set-up before AddRecord would use it.
        auto* products = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(products);
        auto* record = new TBRecord("A1");
        // The field is handed to the record and the record to the project. The fixture keeps the
        // pointer just to read the count and never deletes it.
        fPrice = new TBField("Price", "12.50");
        auto* definition = new TBFieldDefinition;
        definition->SetName(PMString("Price"));
        fPrice->SetFieldDefinition(definition);
        record->AddField(fPrice);
        products->AddRecord(record);

        // The positions used by the tests follow from this text: U+FEFF at 0, "12.50" at 1 to 5,
        // U+FEFF at 6, and " and more" at 7 to 15.
        fDocument = Build("\uFEFF12.50\uFEFF and more");
        fPreferences.reset(QuerySessionPreferences<ITBPreferences>());
        // Tracking on and this document in front are the conditions under which a start marker is
        // counted. Tests that expect no count switch one of them off.
        fPreferences->SetContentTracking(kTrue);
        DocumentManager::Get().SetFrontDocument(fDocument);
    }
    void TearDown() override
    {
        // The fixture's reference goes before the base class tears down, so it does not outlive
        // the session it came from.
        fPreferences.reset();
        ModelHostTest::TearDown();
    }
    // Besides returning the new document, this points fStory at its story. After a second call,
    // puts through fStory go to the new document while fDocument still names the first.
    UIDRef Build(const char* text)
    {
        DocumentBuilder builder;
        const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 200), text).Build();
        fStory = builder.GetStory(0);
        return document;
    }

    // Renders the marker at a position as "type project/record/field", or "none" where there is no
    // marker. Parts that were not given stay empty, so a marker with just type 4 and a field reads
    // "4 //Price".
    std::string MarkerAt(const UIDRef& story, int32 position) const
    {
        // The InterfacePtr takes over the reference the query returns. The temporary text model
        // lives until the end of this statement, which is long enough for the call.
        InterfacePtr<ITBTagBoundsAttrData> marker(
            TBTextUtils::QueryBoundsData(InterfacePtr<ITextModel>(story, IID_ITEXTMODEL), position));
        if (!marker) return "none";
        return std::to_string(marker->GetType()) + " " + marker->GetProjectName().GetUTF8String() + "/" +
               marker->GetUniqueIdentifier().GetUTF8String() + "/" + marker->GetFieldName().GetUTF8String();
    }

    UIDRef fDocument;
    UIDRef fStory;
    // Borrowed from the record in the project. It must not be used once the workspace is closed,
    // so a test that closes it sets this to null.
    TBField* fPrice = nullptr;
    InterfacePtr<ITBPreferences> fPreferences;
};

TEST_F(TBTextAttrScriptProviderTest, AFieldMarkerPutIntoTheFrontDocumentArrivesWithItsPlacementInOneStep)
{
    // Taken before the put, so that the dump after the undo can be compared with the untouched
    // document.
    const std::string before = DocumentDumper::Dump(fDocument);
    // The strings are the type, project, record, field and one more text. MarkerAt does not show
    // the fifth, so the read-back below is what proves that it was kept.
    const ScriptRequests::Answer put = ScriptRequests::PutText(
        fStory, 0, 1, kFieldMarker, Strings({"2", "Products", "A1", "Price", "TABLESTR('Price','A1')"}));
    ASSERT_EQ(put.fCode, kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 0), "2 Products/A1/Price");
    EXPECT_EQ(fPrice->GetPlacedCount(), 1);
    EXPECT_EQ(StringsOf(ScriptRequests::GetText(fStory, 0, 1, kFieldMarker).fValue),
              (std::vector<std::string>{"2", "Products", "A1", "Price", "TABLESTR('Price','A1')"}));

    // Exactly one undo is made. Were the marker and the count two steps, one of the two checks
    // that follow would fail.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "one step took both back";
    EXPECT_EQ(fPrice->GetPlacedCount(), 0);

    // Not counted: an end marker, tracking off, another document than the front one.
    struct Case {
        const char* fType;
        bool fTracking;
        bool fFront;
    };
    // Each row breaks one condition and keeps the other two. The count is 0 after the undo above
    // and is not reset between rows, so a wrongly counted put would also show in the rows after
    // it.
    for (const Case& c : {Case{"3", true, true}, Case{"2", false, true}, Case{"2", true, false}}) {
        fPreferences->SetContentTracking(c.fTracking ? kTrue : kFalse);
        // Build moves fStory into the new document, so the put goes there. In the last row
        // fDocument stays in front, which makes the target the document behind it.
        const UIDRef other = Build("\uFEFFx\uFEFF");
        DocumentManager::Get().SetFrontDocument(c.fFront ? other : fDocument);
        ASSERT_EQ(ScriptRequests::PutText(fStory, 0, 1, kFieldMarker, Strings({c.fType, "Products", "A1", "Price"})).fCode,
                  kSuccess);
        EXPECT_EQ(MarkerAt(fStory, 0), std::string(c.fType) + " Products/A1/Price");
        EXPECT_EQ(fPrice->GetPlacedCount(), 0) << c.fType << c.fTracking << c.fFront;
    }
}

TEST_F(TBTextAttrScriptProviderTest, ShortListsNameOnlyAFieldAndAFailedApplicationCountsNothing)
{
    // Position 6 is the second U+FEFF, after the five characters of "12.50".
    ASSERT_EQ(ScriptRequests::PutText(fStory, 6, 1, kFieldMarker, Strings({"4", "Price"})).fCode, kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 6), "4 //Price");
    // The list comes back with two strings, as short as it was put, and is not padded with empty
    // project and record names.
    EXPECT_EQ(StringsOf(ScriptRequests::GetText(fStory, 6, 1, kFieldMarker).fValue),
              (std::vector<std::string>{"4", "Price"}));
    // A single string and an empty list differ: the first is accepted without effect, the second
    // is refused.
    EXPECT_EQ(ScriptRequests::PutText(fStory, 0, 1, kFieldMarker, Strings({"2"})).fCode, kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 0), "none") << "one string adds nothing";
    EXPECT_NE(ScriptRequests::PutText(fStory, 0, 1, kFieldMarker, ScriptData::List({})).fCode, kSuccess);

    // A range outside the story cannot take the attribute: the count stays.
    EXPECT_NE(ScriptRequests::PutText(fStory, 500, 1, kFieldMarker, Strings({"2", "Products", "A1", "Price"})).fCode,
              kSuccess);
    // The list would count if it were applied, since it has type 2, tracking is on and the
    // document is in front. Zero therefore shows that the count depends on the attribute reaching
    // the text.
    EXPECT_EQ(fPrice->GetPlacedCount(), 0);
}

// Without the workspace's preferences nobody can say whether the placement counts: the put
// fails and the text keeps what it had.
TEST_F(TBTextAttrScriptProviderTest, AFieldStartPutIntoTheFrontDocumentWithoutPreferencesFailsAndAddsNothing)
{
    // Released before the workspace closes, so the fixture holds no interface of it. The reset in
    // TearDown then finds an empty pointer, which does no harm.
    fPreferences.reset();
    fPrice = nullptr;  // the project goes with the workspace
    GetExecutionContextSession()->CloseWorkspace();
    // Checks the premise of the test: if preferences could still be had, the failure expected
    // below would prove nothing.
    ASSERT_FALSE(InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>()));
    // Dumped after the workspace is closed, so that the comparison shows the effect of the put
    // alone.
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(ScriptRequests::PutText(fStory, 0, 1, kFieldMarker, Strings({"2", "Products", "A1", "Price"})).fCode,
              kFailure);
    EXPECT_EQ(MarkerAt(fStory, 0), "none");
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // Markers that count nothing need no preferences.
    EXPECT_EQ(ScriptRequests::PutText(fStory, 0, 1, kFieldMarker, Strings({"3", "Products", "A1", "Price"})).fCode,
              kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 0), "3 Products/A1/Price");
}

TEST_F(TBTextAttrScriptProviderTest, RecordMarkersAndTableOptionsReadBackAsTheyWerePut)
{
    // A record marker made as the facade makes them, with rule data, carried to other text.
    InterfacePtr<IPMUnknown> made(Utils<ITBRecordMarkerFacade>()->CreateNewAttribute());
    // The type and the rule name are set through two interfaces of the same object, before it goes
    // into the list that is applied to the text.
    InterfacePtr<ITBRecordMarkerAttrData>(made, IID_ITBRECORDMARKERATTRDATA)->SetType(2);
    InterfacePtr<ITBRulePersistData>(made, IID_ITBRULEPERSISTDATA)->SetRuleName(WideString("Box"));
    auto list = boost::make_shared<AttributeBossList>();
    list->ApplyAttribute(made);
    InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
    // The marker goes onto one character, at position 8, as a character attribute. No script is
    // involved yet, so the read that follows starts from data the script provider did not write.
    ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(commands->ApplyCmd(8, 1, list, kCharAttrStrandBoss))),
              kSuccess);
    const ScriptRequests::Answer got = ScriptRequests::GetText(fStory, 8, 1, kRecordMarker);
    ASSERT_EQ(got.fCode, kSuccess);
    // The value that was read is put back as it is, two characters further on. The test never
    // takes it apart.
    ASSERT_EQ(ScriptRequests::PutText(fStory, 10, 1, kRecordMarker, got.fValue).fCode, kSuccess);
    const ScriptRequests::Answer again = ScriptRequests::GetText(fStory, 10, 1, kRecordMarker);
    // The value is a stream, so the two are compared by their bytes. Type and rule data must both
    // survive the trip for these to be equal.
    InterfacePtr<IPMStream> first(got.fValue.QueryStream()), second(again.fValue.QueryStream());
    EXPECT_EQ(StreamUtil::ReadAll(second.get()), StreamUtil::ReadAll(first.get()));
    // Position 12 has had no record marker so far, so the failing read below can only mean that
    // the refused string left none behind.
    EXPECT_NE(ScriptRequests::PutText(fStory, 12, 1, kRecordMarker, ScriptData::String(PMString("x"))).fCode,
              kSuccess);
    EXPECT_NE(ScriptRequests::GetText(fStory, 12, 1, kRecordMarker).fCode, kSuccess) << "nothing was added";

    struct Option {
        ScriptID fID;
        ScriptData fValue;
    };
    // The type of each value matters as much as its content: the comparison in the loop is between
    // whole ScriptData values, and a number does not pass for a boolean.
    const Option options[] = {
        {0x5442776F, ScriptData::Int32(2)},                // 'TBwo'
        {0x5442646F, ScriptData::Int32(1)},                // 'TBdo'
        {0x54426261, ScriptData::Int32(1)},                // 'TBba'
        {0x54425766, ScriptData::String(PMString("W"))},   // 'TBWf'
        {0x54426D77, ScriptData::Double(12.5)},            // 'TBmw'
        {0x54424D77, ScriptData::Double(80.0)},            // 'TBMw'
        {0x5442676E, ScriptData::String(PMString("G"))},   // 'TBgn'
        {0x54427274, ScriptData::Int32(1)},                // 'TBrt'
        {0x54427077, ScriptData::Int32(2)},                // 'TBpw'
        {0x54427369, ScriptData::Boolean(true)},           // 'TBsi'
        {0x54426472, ScriptData::Int32(1)},                // 'TBdr'
        {0x54426861, ScriptData::Int32(1)},                // 'TBha'
        {0x54427661, ScriptData::Int32(2)},                // 'TBva'
        {0x54426366, ScriptData::String(PMString("Style"))},  // 'TBcf'
    };
    for (const Option& option : options) {
        // The value is put on the three characters from 14 and read from the one at 15, so it has
        // to reach the inside of the range and not just its start. The id in the message tells
        // which row failed.
        ASSERT_EQ(ScriptRequests::PutText(fStory, 14, 3, option.fID, option.fValue).fCode, kSuccess) << option.fID;
        EXPECT_EQ(ScriptRequests::GetText(fStory, 15, 1, option.fID).fValue, option.fValue) << option.fID;
    }
    // A boolean option refuses a number and adds nothing.
    const ScriptRequests::Answer refused =
        ScriptRequests::PutText(fStory, 4, 1, 0x54427369, ScriptData::Int32(1));
    // Position 4 lies outside the range where the loop set this option to true, so a successful
    // read here could only come from the refused put.
    EXPECT_NE(refused.fCode, kSuccess);
    EXPECT_EQ(refused.fReported, kScriptWrongTypeErr);
    EXPECT_NE(ScriptRequests::GetText(fStory, 4, 1, 0x54427369).fCode, kSuccess);
}

}  // namespace
