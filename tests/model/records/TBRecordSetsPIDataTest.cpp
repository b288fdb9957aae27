// Record sets stored on page items: the persistent data with its stream and switch, the
// set-record-sets command through the rule facades with undo and redo, and its notice to
// the document's workspace.

#include "ModelHostTest.h"

#include "ITBDebugUtils.h"
#include "ITBPreferences.h"
#include "ITBRecordSetsCmdData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "TBRecordSets.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A plug-in of the test's own: an observer that records lazy notices, and the command
// without its data interface.
InterfaceFactory*& TestFactoryList()
{
    // A local static is set up at the first call, so the head exists however early a factory is
    // registered. It is returned by reference so that the caller can change the head itself.
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTestPluginID{0x7E50};
constexpr ClassID kTestObserverBoss{0x7E51};
constexpr ImplementationID kTestObserverImpl{0x7E52};
constexpr ClassID kTestBareCommandBoss{0x7E53};

// Shared by the observer and the tests, since a test reaches the observer only as an IObserver.
// SetUp empties it, so notices from one test do not count in the next.
std::vector<MessageID> gNotices;

class NoticeObserver : public CObserver {
public:
    explicit NoticeObserver(IPMUnknown* boss) : CObserver(boss) {}
    void LazyUpdate(ISubject*, PMIID protocol, MessageID message) override
    {
        // Notices of other protocols are dropped, so the test can compare the whole list with the
        // one message it expects.
        if (protocol == IID_IPAGEITEMCHANGE_PROTOCOL) gNotices.push_back(message);
    }
};

const PlugInResources& TestResources()
{
    // The second boss carries the real command implementation but no IID_ITBRECORDSETSCMDDATA,
    // which is the state ACommandWithoutItsDataFails needs.
    static const PlugInResources resources{kTestPluginID,
                                           "recordsets-test",
                                           {{kTestObserverBoss, kInvalidClass, {{IID_IOBSERVER, kTestObserverImpl}}},
                                            {kTestBareCommandBoss,
                                             kInvalidClass,
                                             {{IID_ICOMMAND, kTBSetRecordSetPIDataImpl}}}},
                                           {},
                                           {},
                                           {}};
    return resources;
}

PlugIn* TestPlugIn()
{
    // Static, so the same plug-in object is handed out for every test and outlives each fixture.
    static PlugIn plugIn(&TestResources, &TestFactoryList);
    return &plugIn;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, NoticeObserver, kTestObserverImpl, nullptr)

namespace {

TBRecordSet KeySet(const char* key)
{
    TBRecordSet set;
    set.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString(key)));
    return set;
}

// The record count is independent of the number of keys, and the time is derived from it: 2
// records give 2000. The cast comes before the multiplication, so the product is worked out in 64
// bits.
TBRecordSets Sets(std::initializer_list<const char*> keys, int32 records = 0)
{
    TBRecordSets sets;
    for (const char* key : keys) sets.AddRecordSet(KeySet(key));
    sets.SetNumberOfRecords(records);
    sets.SetLatestModificationTime(static_cast<uint64>(records) * 1000);
    return sets;
}

// What a page item holds, as text ("-" for nothing), pagination level after "|".
std::string RecordSetsPIDataHeld(const UIDRef& item)
{
    // An item that lacks the interface answers "no data", which no test expects, so it cannot be
    // mistaken for "-|-", an item that has the interface but holds nothing.
    InterfacePtr<ITBRecordSetsPersistData> data(item, IID_ITBRECORDSETSPERSISTDATA);
    if (!data) return "no data";
    std::string text = data->GetRecordSetsData() ? data->GetRecordSetsData()->ToString().GetUTF8String() : "-";
    text += "|";
    text += data->GetPaginationLevel() ? data->GetPaginationLevel()->ToString().GetUTF8String() : "-";
    return text;
}

// Builds the expected text in the same form as RecordSetsPIDataHeld; the two must change together
// or the comparisons fail.
std::string RecordSetsPIDataText(const TBRecordSets& sets, const TBRecordSet* level)
{
    return sets.ToString().GetUTF8String() + "|" + (level ? level->ToString().GetUTF8String() : "-");
}

class TBRecordSetsPIDataTest : public ModelHostTest {
protected:
    TBRecordSetsPIDataTest() : ModelHostTest("recordsets") {}

    std::vector<PlugIn*> ExtraPlugIns() const override { return {TestPlugIn()}; }

    void SetUp() override
    {
        gNotices.clear();
        // A fatal assertion in the base SetUp leaves only that function, so it is checked here
        // before the builder uses the host.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = fBuilder.Pages(1)
                        .TextFrame(0, PMRect(10, 10, 100, 100), "a")
                        .TextFrame(0, PMRect(10, 110, 100, 200), "b")
                        .TextFrame(0, PMRect(10, 210, 100, 300), "c")
                        .Build();
        ASSERT_TRUE(fDocument.GetDataBase());
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    UIDRef Frame(int32 i) const { return fBuilder.GetFrame(i); }

    // Runs the command without the facade, so that a test can choose the list of items itself. A
    // null level is not set on the command at all, which leaves the item's level alone.
    ErrorCode Process(const UIDList& items, const TBRecordSets& sets, const TBRecordSet* level)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRecordSetsPIDataCmdBoss, items));
        InterfacePtr<ITBRecordSetsCmdData> data(command, IID_ITBRECORDSETSCMDDATA);
        EXPECT_TRUE(data);
        if (!data) return kFailure;
        data->SetRecordSets(sets);
        if (level) data->SetPaginationLevel(level);
        return CmdUtils::ProcessCommand(command);
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(TBRecordSetsPIDataTest, TheFacadeStoresRecordSetsUndoablyAndTellsTheWorkspace)
{
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    ASSERT_TRUE(document);
    InterfacePtr<ISubject> subject(document->GetDocWorkSpace(), IID_ISUBJECT);
    InterfacePtr<IObserver> observer(static_cast<IObserver*>(CreateObject(kTestObserverBoss, IID_IOBSERVER)));
    ASSERT_TRUE(subject && observer);
    // Attached before the first command, as a notice sent earlier would be missed.
    subject->AttachObserver(observer, IID_IPAGEITEMCHANGE_PROTOCOL);

    InterfacePtr<ITBRuleFacade> facade(Frame(0), IID_ITBRULEFACADE);
    ASSERT_TRUE(facade);
    const TBRecordSet level = KeySet("level");
    // "k1" is given twice, but the item is expected to hold it once, as in Sets({"k1", "k2"}, 2).
    const TBRecordSets first = Sets({"k1", "k2", "k1"}, 2);
    EXPECT_EQ(facade->ProcessSetRecordSetsDataCmd(first, &level), kSuccess);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(0)), RecordSetsPIDataText(Sets({"k1", "k2"}, 2), &level));
    // One command gives one notice, and it has arrived by the time the facade call returns.
    EXPECT_EQ(gNotices, std::vector<MessageID>{kTBRecordSetsPIDataChangedMessage});

    // Without a level the item keeps the one it has.
    const TBRecordSets second = Sets({"k3"}, 1);
    EXPECT_EQ(facade->ProcessSetRecordSetsDataCmd(second, nullptr), kSuccess);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(0)), RecordSetsPIDataText(second, &level));

    // Each command is one undo step. The first undo brings back the earlier sets, the second
    // leaves the item with neither sets nor level, and the redo applies just the first command
    // again.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(0)), RecordSetsPIDataText(first, &level));
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(0)), "-|-");
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(0)), RecordSetsPIDataText(first, &level));

    InterfacePtr<ITBRecordSetsPersistData> data(Frame(0), IID_ITBRECORDSETSPERSISTDATA);
    // The count and time came back with the redo: 2 records, and 2 * 1000 from Sets.
    EXPECT_EQ(data->GetNumberOfRecords(), 2);
    EXPECT_EQ(data->GetModificationTime(), 2000u);
    // Detached before the observer's pointer is released at the end of the scope.
    subject->DetachObserver(observer, IID_IPAGEITEMCHANGE_PROTOCOL);
}

// The story stands between two frames to show where the loop stops: the frame before it keeps its
// new sets, the frame after it is never reached, and the command still succeeds without leaving a
// global error.
TEST_F(TBRecordSetsPIDataTest, AnItemWithoutAFacadeEndsTheLoopButNotTheCommand)
{
    UIDList items(DB());
    items.Append(Frame(0).GetUID());
    items.Append(fBuilder.GetStory(0).GetUID());  // a story has no rule facade
    items.Append(Frame(1).GetUID());
    const TBRecordSets sets = Sets({"k1"}, 1);
    EXPECT_EQ(Process(items, sets, nullptr), kSuccess);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(0)), RecordSetsPIDataText(sets, nullptr));
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(1)), "-|-");
}

TEST_F(TBRecordSetsPIDataTest, ACommandWithoutItsDataFails)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTestBareCommandBoss, UIDList(Frame(0))));
    ASSERT_TRUE(command);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
    // The global error code outlives this command, so it is set back to success before anything
    // else runs.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(0)), "-|-");
}

// Works on the persistent data directly, with no command. Copy takes the sets and the level
// together, and also takes over emptiness: the second frame holds data before the last Copy and
// nothing after it.
TEST_F(TBRecordSetsPIDataTest, StoredDataFlushesCopiesAndReportsNothingWhenEmpty)
{
    InterfacePtr<ITBRecordSetsPersistData> a(Frame(0), IID_ITBRECORDSETSPERSISTDATA);
    InterfacePtr<ITBRecordSetsPersistData> b(Frame(1), IID_ITBRECORDSETSPERSISTDATA);
    ASSERT_TRUE(a && b);
    const TBRecordSets sets = Sets({"k1"}, 4);
    const TBRecordSet level = KeySet("level");
    a->SetRecordSetsData(&sets);
    a->SetPaginationLevel(&level);
    EXPECT_TRUE(a->HasRecordSetsData());

    b->Copy(a);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(1)), RecordSetsPIDataText(sets, &level));
    a->SetRecordSetsData(nullptr);
    EXPECT_FALSE(a->HasRecordSetsData());
    // Without sets, the count and the time read as zero instead of keeping the earlier 4 and 4000.
    EXPECT_EQ(a->GetNumberOfRecords(), 0);
    EXPECT_EQ(a->GetModificationTime(), 0u);
    a->Flush();
    b->Copy(a);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(1)), "-|-") << "copying empty data empties the target";
}

TEST_F(TBRecordSetsPIDataTest, TheSwitchKeepsDataOutOfStreamsButNotOutOfMemory)
{
    InterfacePtr<ITBRecordSetsPersistData> data(Frame(0), IID_ITBRECORDSETSPERSISTDATA);
    ASSERT_TRUE(data);
    const TBRecordSets sets = Sets({"k1", "k2"}, 2);
    const TBRecordSet level = KeySet("level");
    data->SetRecordSetsData(&sets);
    data->SetPaginationLevel(&level);

    // Writes the first frame's data to memory, reads those bytes into the given item and returns
    // how many were written, so that both the size and the outcome can be checked.
    auto roundTrip = [&data](const UIDRef& into) {
        MemoryStream out;
        data->ReadWrite(&out, kTBRecordSetsPersistDataImpl);
        InterfacePtr<ITBRecordSetsPersistData> target(into, IID_ITBRECORDSETSPERSISTDATA);
        MemoryStream in(out.GetBytes());
        target->ReadWrite(&in, kTBRecordSetsPersistDataImpl);
        return out.GetBytes().size();
    };

    // SetAllowReadWrite answers the setting it replaces: 1 here, as writing was allowed at the
    // start, and 0 when it is switched on again below.
    EXPECT_EQ(data->SetAllowReadWrite(0), 1);
    EXPECT_EQ(roundTrip(Frame(1)), 2u + 2u + 2u) << "version and two false flags";
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(1)), "-|-");
    EXPECT_EQ(data->SetAllowReadWrite(1), 0);
    // Nothing was set anew since the switch was off, so the full text now arriving in the second
    // frame shows that the first one kept its data in memory throughout.
    EXPECT_GT(roundTrip(Frame(1)), 6u);
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(1)), RecordSetsPIDataText(sets, &level));
    // Reading an empty form clears what the reader held.
    data->Flush();
    // The second frame still holds the sets from the previous round trip, so ending with "-|-"
    // proves that the read replaced them.
    roundTrip(Frame(1));
    EXPECT_EQ(RecordSetsPIDataHeld(Frame(1)), "-|-");
}

TEST_F(TBRecordSetsPIDataTest, RecordSetsStayWithTheirPageItemInTheSavedDocument)
{
    InterfacePtr<ITBRuleFacade> facade(Frame(1), IID_ITBRULEFACADE);
    ASSERT_TRUE(facade);
    const TBRecordSets sets = Sets({"k1", "k2"}, 2);
    const TBRecordSet level = KeySet("level");
    ASSERT_EQ(facade->ProcessSetRecordSetsDataCmd(sets, &level), kSuccess);
    // Taken while the document is open: closing it ends the database that the frame's reference
    // points into, but the bare UID can be joined to the reopened one.
    const UID item = Frame(1).GetUID();

    std::filesystem::create_directories(fSandbox);
    const IDFile file(fSandbox / "records.tzd");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);
    EXPECT_EQ(RecordSetsPIDataHeld(UIDRef(reopened.GetDataBase(), item)), RecordSetsPIDataText(sets, &level));
    // The first frame was never given any sets, so finding it empty shows that the data did not
    // spread to another item on the way through the file.
    EXPECT_EQ(RecordSetsPIDataHeld(UIDRef(reopened.GetDataBase(), fBuilder.GetFrame(0).GetUID())), "-|-");
}

TEST_F(TBRecordSetsPIDataTest, TraceWritesEveryTraitToTheDebugLog)
{
    std::filesystem::create_directories(fSandbox);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    // The log is looked for in the project home, so this points it at the sandbox, which has to
    // exist by then.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    Utils<ITBDebugUtils> log;
    ASSERT_TRUE(log);
    log->SetLogging(kTrue);

    // One key set and one field set make the two sets the log counts, each with a single trait,
    // and cover both forms of a trait line, with and without a field.
    TBRecordSets sets = Sets({"k1"});
    TBRecordSet grouped;
    grouped.AddTrait(TBRecordTrait(TBRecordTrait::eFieldMatch, WideString("Group"), WideString("Shoes")));
    sets.AddRecordSet(grouped);
    sets.Trace();
    log->SetLogging(kFalse);

    std::ostringstream text;
    text << std::ifstream(fSandbox / "Tabrova Zodi Log.txt").rdbuf();
    // Each line is looked for anywhere in the log, so their order and any other text there do not
    // matter.
    for (const char* line : {"This record sets object contains 2 sets:", "This record set contains 1 traits:",
                             "Trait type eKeyMatch: value='k1'", "Trait type eFieldMatch: field='Group' value='Shoes'"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in:\n" << text.str();
}

}  // namespace
