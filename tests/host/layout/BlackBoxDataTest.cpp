// Black-box entries on page items: changed through undoable commands, saved with the
// document and carried by snippets into another document.

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "snippets/SnippetPreview.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs black-box commands against a real document in a headless host and checks what the page item
// then holds. The fixture builds one page with one text frame. Tests write through
// IBlackBoxCommands and read back through IBlackBoxData, so a command's answer is checked against
// the item itself. Undo, refused calls, a save with a reopen, and a snippet round trip each start
// from such a frame without entries.
std::vector<uint8> Bytes(const std::string& text) { return std::vector<uint8>(text.begin(), text.end()); }

class BlackBoxDataTest : public ::testing::Test {
protected:
    // The sandbox has to be empty and the user reset before the host starts. A fatal failure here
    // skips the test body but not TearDown, which therefore has to cope with a host that never
    // started.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the test, so tests of this fixture running side by side in separate
        // processes do not delete each other's folder.
        fSandbox = std::filesystem::temp_directory_path() / (std::string("tz-blackbox-") + info->name());
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        HeadlessUser::Get().Reset();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, {}, {}});
        ASSERT_EQ(fHost->Start(), kSuccess);
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Boxed").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fItem = builder.GetFrame(0);
    }

    void TearDown() override
    {
        // The error code is global and would outlast the fixture. The host goes before its folder
        // is removed, so it does not shut down over missing files.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        fHost.reset();
        std::filesystem::remove_all(fSandbox);
    }

    static std::vector<uint32> Keys(const UIDRef& item)
    {
        InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
        // An item without the interface answers a key that no test expects, so a check for an
        // empty list cannot pass by mistake.
        return data ? data->GetKeys() : std::vector<uint32>{0xDEAD};
    }

    static std::vector<uint8> Entry(const UIDRef& item, uint32 key)
    {
        InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
        return data ? data->GetEntry(key) : Bytes("<no data>");
    }

    std::filesystem::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    UIDRef fDocument;
    UIDRef fItem;
};

TEST_F(BlackBoxDataTest, AddAndRemoveAreUndoableSteps)
{
    IDataBase* db = fDocument.GetDataBase();
    Utils<IBlackBoxCommands> commands;
    ASSERT_TRUE(commands);

    ASSERT_EQ(commands->AddEntry(fItem, 7, Bytes("first")), kSuccess);
    ASSERT_EQ(commands->AddEntry(fItem, 3, {}), kSuccess);
    ASSERT_EQ(commands->AddEntry(fItem, 7, Bytes("second")), kSuccess);
    EXPECT_EQ(commands->AddEntry(fItem, 7, Bytes("second")), kSuccess);
    // The three steps are 7 added, 3 added and 7 replaced; the fourth call succeeds without one.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 3) << "setting the same bytes again is no step";
    // Keys come back in ascending order, not in the order 7, 3 in which they were added.
    EXPECT_EQ(Keys(fItem), (std::vector<uint32>{3, 7}));
    EXPECT_EQ(Entry(fItem, 7), Bytes("second"));

    ASSERT_EQ(commands->RemoveEntry(fItem, 7), kSuccess);
    EXPECT_EQ(commands->RemoveEntry(fItem, 99), kSuccess) << "an absent entry is no error";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 4);
    EXPECT_EQ(CmdUtils::GetUndoStepName(db), PMString("Remove Data"));
    EXPECT_EQ(Keys(fItem), (std::vector<uint32>{3}));

    // The undos run backwards: the removal, the replacement, the empty entry 3, then the first 7.
    // The two redos below bring back only the two additions, so the replacement and the removal
    // stay undone.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Entry(fItem, 7), Bytes("second"));
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Entry(fItem, 7), Bytes("first"));
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_TRUE(Keys(fItem).empty());
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(Keys(fItem), (std::vector<uint32>{3, 7}));
    InterfacePtr<IBlackBoxData> data(fItem, IID_IBLACKBOXDATA);
    EXPECT_TRUE(data->HasEntry(3)) << "an entry without bytes is still an entry";
    EXPECT_FALSE(data->HasEntry(4));
}

TEST_F(BlackBoxDataTest, FailuresChangeNothing)
{
    IDataBase* db = fDocument.GetDataBase();
    Utils<IBlackBoxCommands> commands;
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    // A spread lives in the same database as the frame, so the refusal comes from the kind of
    // object and not from a bad reference.
    const UIDRef spread(db, spreads->GetNthSpreadUID(0));
    EXPECT_EQ(commands->AddEntry(spread, 1, Bytes("x")), kFailure) << "a spread keeps no entries";
    EXPECT_EQ(commands->AddEntry(UIDRef::gNull, 1, Bytes("x")), kFailure);

    ErrorUtils::PMSetGlobalErrorCode(kCancel);
    EXPECT_EQ(commands->AddEntry(fItem, 1, Bytes("x")), kCancel) << "a pending error is answered, not cleared";
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kCancel);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_TRUE(Keys(fItem).empty());
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 0);
}

TEST_F(BlackBoxDataTest, EntriesAreSavedWithTheDocument)
{
    std::vector<uint8> binary;
    // The values run from 0 to 255 and wrap to 0 through 43, so zero bytes and a length too big
    // for one byte are both stored.
    for (int i = 0; i < 300; ++i) binary.push_back(static_cast<uint8>(i));
    ASSERT_EQ(Utils<IBlackBoxCommands>()->AddEntry(fItem, 0xFFFFFFF0u, binary), kSuccess);
    ASSERT_EQ(Utils<IBlackBoxCommands>()->AddEntry(fItem, 5, Bytes("view")), kSuccess);
    const IDFile file(fSandbox / "Boxed.tzdoc");
    DocumentManager& documents = DocumentManager::Get();
    ASSERT_EQ(documents.SaveDocumentAs(fDocument, file), kSuccess);
    // Only the UID is carried past the close: the old reference names the closed database, so the
    // item is looked up again in the reopened one.
    const UID item = fItem.GetUID();
    ASSERT_EQ(documents.CloseDocument(fDocument), kSuccess);

    UIDRef reopened;
    ASSERT_EQ(documents.OpenDocument(file, &reopened), kSuccess);
    const UIDRef again(reopened.GetDataBase(), item);
    // The large key has its top bit set. Read as signed it would be negative and sort before 5.
    EXPECT_EQ(Keys(again), (std::vector<uint32>{5, 0xFFFFFFF0u}));
    EXPECT_EQ(Entry(again, 0xFFFFFFF0u), binary);
    EXPECT_EQ(Entry(again, 5), Bytes("view"));
    InterfacePtr<IBlackBoxData> data(again, IID_IBLACKBOXDATA);
    EXPECT_EQ(data->GetDataLength(0xFFFFFFF0u), 300);
    EXPECT_EQ(data->GetDataLength(6), 0);
    std::vector<uint8> head(4);
    EXPECT_EQ(Utils<IBlackBoxCommands>()->ReadData(again, 0xFFFFFFF0u, head.data(), 4), 4) << "cut to the buffer";
    EXPECT_EQ(head, (std::vector<uint8>{0, 1, 2, 3}));
    EXPECT_EQ(Utils<IBlackBoxCommands>()->ReadData(again, 6, head.data(), 4), 0);
}

TEST_F(BlackBoxDataTest, SnippetsCarryTheEntries)
{
    // Keeps the snippets library loaded: only its resources are used otherwise.
    int32 width = 0;
    int32 height = 0;
    SnippetPreview::GetPixelSize(PMRect(0, 0, 10, 10), 72, width, height);
    Utils<ISnippetExport> exporter;
    Utils<ISnippetImport> importer;
    ASSERT_TRUE(exporter && importer);

    ASSERT_EQ(Utils<IBlackBoxCommands>()->AddEntry(fItem, 42, Bytes("package")), kSuccess);
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    ASSERT_EQ(exporter->ExportToStream(out.get(), UIDList(fItem)), kSuccess);

    InterfacePtr<IHierarchy> hierarchy(fItem, IID_IHIERARCHY);
    // The snippet goes back under the original's own parent, in the same document, so the check
    // has to be made on a new item and not on the original.
    const UIDRef parent(fDocument.GetDataBase(), hierarchy->GetParentUID());
    InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
    UIDList imported;
    ASSERT_EQ(importer->ImportFromStream(in.get(), parent, kSnippetImportPolicy, nullptr, nullptr, &imported),
              kSuccess);
    ASSERT_EQ(imported.Length(), 1);
    EXPECT_NE(imported.GetRef(0), fItem);
    EXPECT_EQ(Entry(imported.GetRef(0), 42), Bytes("package"));
}

}  // namespace
