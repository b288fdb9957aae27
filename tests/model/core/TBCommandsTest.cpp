// The command factory: processing with and without reporting, and the builders of the
// record, marker, page-item, table and history commands.

#include "CommandsHostFixture.h"
#include "ITBField.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBRecord.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBSetPageItemErrorCmdData.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TTBRefCountedObject.h"

#include "base/PMRect.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/ITwoIntData.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

namespace {

using TestRecord = TBRecord;

using TestField = TBField;

// Fetches the data interface named by the template argument from a command, using that interface's
// default ID. The returned pointer holds its own reference, so it keeps the command alive until it
// is reset.
template <class I>
InterfacePtr<I> Data(ICommand* command)
{
    return InterfacePtr<I>(command, I::kDefaultIID);
}

// Translate() changes the string in place, so the key is first copied into a local string that is
// then returned.
PMString Translated(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

// These tests need no document: they process commands made by FailingCmd and ScriptedCmd and look
// at the return value, the global error code, the handed-back text and the recorded alerts.
class TBCommandsTest : public CommandsHostFixture {};

TEST_F(TBCommandsTest, TheFactoryIsOnTheUtilityBoss)
{
    EXPECT_TRUE(Commands());
}

TEST_F(TBCommandsTest, FailureWithAMessageShowsThatMessageOnceAndClearsTheCode)
{
    InterfacePtr<ICommand> command(FailingCmd(77, "The disk is full."));
    PMString errorText;
    // The 1 turns the alert on and the last argument receives the text. The code 77 reaches the
    // caller only as the return value, because the global code is back to kSuccess afterwards.
    EXPECT_EQ(Commands()->ProcessCommand(command, 1, &errorText), 77);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(errorText.GetUTF8String(), "The disk is full.");
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fAction, "error");
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "The disk is full.");
}

TEST_F(TBCommandsTest, MessagesComeFromTheCommandTheRegisteredStringOrTheGenericText)
{
    const std::string unexpected = Translated("0x53500kTBUnexpectedErrorStringKey").GetUTF8String();
    // If the key had no translation, both sides of the later comparisons would hold the bare key
    // and prove nothing.
    ASSERT_NE(unexpected, "0x53500kTBUnexpectedErrorStringKey");
    struct Case {
        ErrorCode code;
        const char* message;
        std::string shown;
    };
    // A message set by the command wins, then the string registered for the code, then the generic
    // text with the code in brackets. So 12345 without a message ends in " (12345)", while
    // kTBInternalErr shows its own string unless the command brought a message.
    const Case cases[] = {
        {12345, nullptr, unexpected + " (12345)"},
        {-7, nullptr, unexpected + " (-7)"},
        {kTBInternalErr, nullptr, Translated("0x53500kTBInternalErrTextKey").GetUTF8String()},
        {kTBInternalErr, "Told by the command.", "Told by the command."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Alerts pile up in the record, so without this the second case would find two instead of
        // one.
        HeadlessUser::Get().ClearRecord();
        InterfacePtr<ICommand> command(FailingCmd(c.code, c.message));
        PMString errorText;
        EXPECT_EQ(Commands()->ProcessCommand(command, 1, &errorText), c.code);
        const auto alerts = Alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].fText.GetUTF8String(), c.shown);
        EXPECT_EQ(errorText.GetUTF8String(), c.shown) << "handed back as shown, not as a key";
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    }
}

TEST_F(TBCommandsTest, CancelAndSilentFailuresReportNothing)
{
    // Both codes are returned unchanged, yet the message attached to the command is ignored.
    for (ErrorCode code : {kCancel, kTBSilentErr}) {
        SCOPED_TRACE(code);
        InterfacePtr<ICommand> command(FailingCmd(code, "never shown"));
        // Text set beforehand shows that the output string is left alone; an empty one could not
        // be told from one that had been cleared.
        PMString errorText("earlier");
        EXPECT_EQ(Commands()->ProcessCommand(command, 1, &errorText), code);
        EXPECT_EQ(errorText.GetUTF8String(), "earlier");
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    }
    // The record is not cleared between the two codes, so one check after the loop covers both.
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBCommandsTest, WithoutTheAlertFlagTheTextIsOnlyHandedBack)
{
    InterfacePtr<ICommand> command(FailingCmd(12345));
    PMString errorText;
    EXPECT_EQ(Commands()->ProcessCommand(command, 0, &errorText), 12345);
    // Only the ending is compared, which keeps the check independent of the translated wording in
    // front of it.
    EXPECT_TRUE(errorText.Units().ends_with(u" (12345)"));
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBCommandsTest, SuccessTouchesNothingAndALeftOverCodeIsClearedFirst)
{
    // The script is passed by address, so it is a named local declared before the command and
    // outlives it.
    const CommandScript nothing = [](ICommand*) {};
    // A code left by earlier work must not be taken for this command's result: with 5 set
    // beforehand, the call still returns kSuccess.
    ErrorUtils::PMSetGlobalErrorCode(5);
    InterfacePtr<ICommand> command(ScriptedCmd(&nothing));
    PMString errorText("earlier");
    EXPECT_EQ(Commands()->ProcessCommand(command, 1, &errorText), kSuccess);
    EXPECT_EQ(errorText.GetUTF8String(), "earlier");
    EXPECT_TRUE(Alerts().empty());

    // The plain form leaves a failure's code set for its caller.
    InterfacePtr<ICommand> failing(FailingCmd(9));
    EXPECT_EQ(Commands()->ProcessCommand(failing), 9);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 9);
    // Resets the code 9 that the plain form left behind, so it is not carried into later work.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// A document with one story ("Hello") in one frame.
class TBCommandBuildersTest : public CommandsHostFixture {
protected:
    void SetUp() override
    {
        CommandsHostFixture::SetUp();
        fDocument = fBuilder.Pages(1).TextFrame(0, PMRect(10, 10, 300, 300), "Hello").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = fBuilder.GetStory(0);
        fFrame = fBuilder.GetFrame(0);
    }

    static UIDList Items(ICommand* command) { return command->GetItemListReference(); }

    DocumentBuilder fBuilder;
    UIDRef fDocument, fStory, fFrame;
};

// The tests of this fixture do not process the commands they build. They read back the item list
// and data interfaces to see what each builder stored.
TEST_F(TBCommandBuildersTest, RecordsFlagsCommandCopiesTheRecordsAndWidensTheFlags)
{
    TBRefCountedList<ITBRecord> records;
    records.Append(new TestRecord);
    records.Append(new TestRecord);
    // The int16 flags end up in a wider integer, and the sign has to survive: -3 must come back as
    // -3, not as 65533.
    InterfacePtr<ICommand> command(Commands()->QueryTBSetRecordsFlagsCmd(nullptr, records, int16{-3}));
    ASSERT_TRUE(command);
    InterfacePtr<ITBRecordList> list(Data<ITBRecordList>(command));
    ASSERT_EQ(list->Length(), 2);
    // Compares pointers, so the command's list must hold the same record objects and not
    // duplicates of them.
    EXPECT_EQ(list->GetAt(0), records.GetAt(0));
    // One reference belongs to the local list and one to the command's list, which makes 2.
    EXPECT_EQ(records.GetAt(1)->GetRefCount(), 2) << "the command holds its own reference";
    EXPECT_EQ(Data<IIntData>(command)->Get(), -3);
}

TEST_F(TBCommandBuildersTest, PlacedCountCommandsCarryOneEntryOrNone)
{
    TBRefCountedPtr<ITBRecord> record(new TestRecord, kTrue);
    TBRefCountedPtr<ITBField> field(new TestField, kTrue);
    const PMString key("row 4");

    // With only a document given, the command still targets that document but has no entry to
    // count.
    InterfacePtr<ICommand> bare(Commands()->QueryTBIncrementPlacedCountCmd(fDocument));
    InterfacePtr<ICommand> increment(
        Commands()->QueryTBIncrementPlacedCountCmd(fDocument, nullptr, record.get(), field.get(), nullptr));
    InterfacePtr<ICommand> decrement(
        Commands()->QueryTBDecrementPlacedCountCmd(fDocument, nullptr, record.get(), field.get(), &key));
    ASSERT_TRUE(bare && increment && decrement);
    EXPECT_EQ(Items(bare), UIDList(fDocument));
    auto bareData = Data<ITBPlacedCountCmdData>(bare);
    EXPECT_EQ(bareData->begin(), bareData->end());

    auto incrementData = Data<ITBPlacedCountCmdData>(increment);
    ASSERT_EQ(incrementData->end() - incrementData->begin(), 1);
    EXPECT_EQ(incrementData->begin()->fRecord, record.get());
    EXPECT_EQ(incrementData->begin()->fField, field.get());
    // A null key pointer becomes an empty text in the entry, while the decrement command below
    // carries the text of `key`.
    EXPECT_TRUE(incrementData->begin()->fText.IsEmpty());
    EXPECT_EQ(Data<ITBPlacedCountCmdData>(decrement)->begin()->fText.GetUTF8String(), "row 4");
    // The local pointer, the increment entry and the decrement entry hold one reference each; the
    // bare command adds none.
    EXPECT_EQ(record->GetRefCount(), 3) << "one reference per entry";
}

TEST_F(TBCommandBuildersTest, RangeCommandsTakeStartAndEnd)
{
    InterfacePtr<ICommand> marker(Commands()->QueryTBDeleteFieldMarkerCmd(fStory, 3, 0));
    ASSERT_TRUE(marker);
    auto range = Data<IRangeData>(marker);
    EXPECT_EQ(range->GetStart(), 3);
    // Position 3 with 0 gives an empty range, so start and end are both 3.
    EXPECT_EQ(range->GetEnd(), 3);
    EXPECT_EQ(range->GetLean(), 0);
    EXPECT_EQ(Items(marker), UIDList(fStory));

    InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
    InterfacePtr<ICommand> wholeStory(Commands()->QueryTBCleanupStoryCmd(fStory));
    ASSERT_TRUE(wholeStory);
    EXPECT_EQ(Data<IRangeData>(wholeStory)->GetStart(), 0);
    // "Hello" and the final character make a total length of 6, so the range runs from 0 to 5.
    EXPECT_EQ(Data<IRangeData>(wholeStory)->GetEnd(), text->TotalLength() - 1) << "all but the final character";

    // The builder returns null here instead of a command with an empty range, so callers have to
    // check the result.
    EXPECT_EQ(Commands()->QueryTBCleanupStoryCmd(fFrame), nullptr) << "a frame is no story";
}

TEST_F(TBCommandBuildersTest, PlaceFieldCommandNamesTheStoryAndHoldsItsObjects)
{
    InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
    TBRefCountedPtr<ITBRecord> record(new TestRecord, kTrue);
    TBRefCountedPtr<ITBField> field(new TestField, kTrue);
    // The number is cast to the enum only to see that the same value comes back from GetPlaced().
    const auto placed = static_cast<ITBPlaceFieldCmdData::ePlacedFlag>(2);
    InterfacePtr<ICommand> command(
        Commands()->QueryTBPlaceFieldCmd(text, 4, nullptr, record.get(), field.get(), placed));
    ASSERT_TRUE(command);
    // The builder was given a text model, not a reference, so the story in the item list is
    // derived from that model.
    EXPECT_EQ(Items(command), UIDList(fStory));
    auto data = Data<ITBPlaceFieldCmdData>(command);
    EXPECT_EQ(data->GetProduct(), record.get());
    EXPECT_EQ(data->GetField(), field.get());
    EXPECT_EQ(data->GetPlaced(), placed);
    EXPECT_EQ(data->GetTextPos(), 4);
    EXPECT_EQ(field->GetRefCount(), 2);
    // `data` also refers to the command, so both pointers must be dropped before the command goes
    // away and the field's count falls from 2 to 1.
    data.reset();
    command.reset();
    EXPECT_EQ(field->GetRefCount(), 1) << "released with the command";
}

TEST_F(TBCommandBuildersTest, PageItemDataCommandsRecordHowTheyWereSet)
{
    // The arguments decide the stored type. Project, identifier and field name give kFieldFrame,
    // with or without a computed command; field name and computed command alone give
    // kFieldSpecifierFrame; clearing gives kUntagged.
    InterfacePtr<ICommand> three(Commands()->QueryTBSetPageItemDataCmd(fFrame, "Shop", "A-1", "Price", int16{1}));
    InterfacePtr<ICommand> four(
        Commands()->QueryTBSetPageItemDataCmd(fFrame, "Shop", "A-1", "Price", PMString("=SUM"), int16{0}));
    InterfacePtr<ICommand> two(Commands()->QueryTBSetPageItemDataCmd(fFrame, "Price", "=AVG"));
    InterfacePtr<ICommand> clear(Commands()->QueryClearPageItemDataCmd(fFrame));
    ASSERT_TRUE(three && four && two && clear);

    auto data = Data<ITBSetPageItemDataCmdData>(three);
    EXPECT_EQ(data->GetType(), ITBPageItemData::kFieldFrame);
    EXPECT_EQ(data->GetProjectName().GetUTF8String(), "Shop");
    EXPECT_EQ(data->GetUniqueIdentifier().GetUTF8String(), "A-1");
    EXPECT_EQ(data->GetFieldName().GetUTF8String(), "Price");
    // The form without a computed command leaves that string empty, whereas the longer form stores
    // "=SUM".
    EXPECT_TRUE(data->GetComputedFieldCommand().IsEmpty());
    EXPECT_EQ(data->GetSpiderImport(), 1);
    EXPECT_EQ(Data<ITBSetPageItemDataCmdData>(four)->GetComputedFieldCommand().GetUTF8String(), "=SUM");
    EXPECT_EQ(Data<ITBSetPageItemDataCmdData>(two)->GetType(), ITBPageItemData::kFieldSpecifierFrame);
    EXPECT_TRUE(Data<ITBSetPageItemDataCmdData>(two)->GetProjectName().IsEmpty());
    EXPECT_EQ(Data<ITBSetPageItemDataCmdData>(clear)->GetType(), ITBPageItemData::kUntagged);
    EXPECT_EQ(Items(clear), UIDList(fFrame));

    InterfacePtr<ICommand> rename(Commands()->QueryTBSetPageItemProjectNameCmd(fFrame, "Outlet"));
    EXPECT_EQ(Data<IStringData>(rename)->Get().GetUTF8String(), "Outlet");
    InterfacePtr<ICommand> error(
        Commands()->QueryTBSetPageItemErrorCmd(fFrame, ITBPageItemData::kPageItemErrorDiffers));
    EXPECT_EQ(Data<ITBSetPageItemErrorCmdData>(error)->GetError(), ITBPageItemData::kPageItemErrorDiffers);
    EXPECT_TRUE(Data<ITBSetPageItemErrorCmdData>(error)->IsDataSet());

    // The list keeps one database for all its UIDs, so the story can be added by UID alone because
    // it lives in the same document as the frame.
    UIDList items(fFrame);
    items.Append(fStory.GetUID());
    InterfacePtr<ICommand> preDelete(Commands()->QueryTBPreDeletePageItemCmd(items));
    EXPECT_EQ(Items(preDelete), items);
}

TEST_F(TBCommandBuildersTest, TableAndPickupBuildersRefuseObjectsWithoutAUID)
{
    // The database is valid and only the UID is not, so the builders have to look at the UID
    // itself.
    UIDRef invalid(fDocument.GetDataBase(), kInvalidUID);
    EXPECT_EQ(Commands()->QueryTBPostInsertRowsCmd(invalid, RowRange(2, 3), Tables::eAfter, PMReal(12)), nullptr);
    EXPECT_EQ(Commands()->QueryTBSetTablePopulationDataCmd(invalid), nullptr);
    EXPECT_EQ(Commands()->QueryTBSetAutoPickupDataCmd(invalid), nullptr);

    InterfacePtr<ICommand> rows(
        Commands()->QueryTBPostInsertRowsCmd(fFrame, RowRange(2, 3), Tables::eAfter, PMReal(12.5)));
    ASSERT_TRUE(rows);
    // Both numbers of RowRange(2, 3) are stored as given, with the insert position and the real
    // number in interfaces of their own.
    EXPECT_EQ(Data<ITwoIntData>(rows)->GetFirst(), 2);
    EXPECT_EQ(Data<ITwoIntData>(rows)->GetSecond(), 3);
    EXPECT_EQ(Data<IIntData>(rows)->Get(), Tables::eAfter);
    EXPECT_EQ(Data<IRealNumberData>(rows)->Get(), PMReal(12.5));
    // The list holds raw pointers, so the loop owns the reference each builder returned and gives
    // it back with Release(); elsewhere InterfacePtr does this.
    for (ICommand* command :
         {Commands()->QueryTBSetTablePopulationDataCmd(fFrame), Commands()->QueryTBSetAutoPickupDataCmd(fFrame),
          Commands()->QueryTBSetRulesDocDataCmd(fDocument)}) {
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(Items(command).Length(), 1);
        command->Release();
    }
}

TEST_F(TBCommandBuildersTest, SetPreferencesCommandStartsFromTheWorkspaceValues)
{
    // The value is set before the command is built, because the builder fills the command's
    // preferences from the workspace at that moment.
    WorkspacePreferences()->SetProjectHome("Volume:Workspace");
    InterfacePtr<ICommand> command(Commands()->QueryTBSetPreferencesCmd(1));
    ASSERT_TRUE(command);
    EXPECT_EQ(Data<IBoolData>(command)->Get(), 1);
    EXPECT_TRUE(Data<ITBPreferences>(command)->Compare(WorkspacePreferences()));
    // The command targets an item in the workspace's database, not in the test document.
    EXPECT_EQ(Items(command).GetRef(0).GetDataBase(), WorkspaceDataBase());
}

}  // namespace
