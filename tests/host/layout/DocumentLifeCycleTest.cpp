// Documents: what a new document holds, the life-cycle signals, the document list and
// the front document, and FixUpData for plug-ins a file was not saved with.

#include "LayoutTestFixture.h"

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "database/DataBaseIDs.h"
#include "layout/IDocument.h"
#include "layout/IDocFileHandler.h"
#include "layout/IDocumentCommands.h"
#include "layout/IDocumentUtils.h"
#include "layout/IImageClipping.h"
#include "layout/IMetaDataAccess.h"
#include "layout/MultiStateIDs.h"
#include "layout/PageCommandUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using Log = std::vector<std::string>;

// Takes documents through making, saving, closing and reopening, and checks the result in the
// document's dump, in the test log and in the bytes on disk. Two tests go further: they save a
// document, find stored numbers by walking the file, overwrite one at a time, and expect the
// damaged object to be withheld but its number written back unchanged by the next save. The
// manager, the log and the global error code are shared within a test, so an expected log depends
// on the calls made before it.
class DocumentLifeCycleTest : public LayoutTest {
protected:
    // A failure is recorded but does not stop the test, since a fatal check cannot be used in a
    // function that returns a value. The caller then goes on with the reference as the call left
    // it.
    static UIDRef NewDocument(int32 pages = 1, int32 perSpread = 1)
    {
        NewDocumentSettings settings;
        settings.fPageCount = pages;
        settings.fPagesPerSpread = perSpread;
        UIDRef document;
        EXPECT_EQ(DocumentManager::Get().NewDocument(settings, &document), kSuccess);
        return document;
    }

    // An empty string stands for a reference with no document behind it, so a comparison fails
    // instead of dereferencing null.
    static std::string Name(const UIDRef& document)
    {
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        return doc ? doc->GetName().GetUTF8String() : "";
    }
};

TEST_F(DocumentLifeCycleTest, NewDocumentHoldsSpreadsPagesAndOneLayer)
{
    // Three pages at two per spread fill one spread and leave the third page alone on a second.
    const UIDRef document = NewDocument(3, 2);

    EXPECT_EQ(Name(document), "Untitled-1");
    // The UIDs are part of the expectation, so this also pins how a new document numbers its
    // objects. Page 2 begins at 612, the right edge of page 1, while page 3 begins at 0 again
    // because it opens a new spread. Both spread layers, 6 and 11, refer to the one document layer
    // 3.
    EXPECT_EQ(DocumentDumper::Dump(document),
              "layer uid 3 \"Layer 1\" shown unlocked active\n"
              "spread uid 4 pages 2\n"
              "  page layer uid 5\n"
              "    page uid 7 \"1\" bounds 0 0 612 792 margins 36 36 36 36\n"
              "    page uid 8 \"2\" bounds 612 0 1224 792 margins 36 36 36 36\n"
              "  layer uid 6 of uid 3\n"
              "spread uid 9 pages 1\n"
              "  page layer uid 10\n"
              "    page uid 12 \"3\" bounds 0 0 612 792 margins 36 36 36 36\n"
              "  layer uid 11 of uid 3\n");
    EXPECT_FALSE(CmdUtils::CanUndo(document.GetDataBase()));
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    EXPECT_TRUE(doc->GetDocWorkSpace().ExistsInDB());
    // The first document is still open, so the second gets the next number.
    EXPECT_EQ(Name(NewDocument()), "Untitled-2");
}

TEST_F(DocumentLifeCycleTest, LifeCycleFiresSignalsInOrder)
{
    const UIDRef document = NewDocument();
    EXPECT_EQ(DocumentManager::Get().SaveDocument(document), kFailure) << "no file yet";
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("a.tzd")), kSuccess);
    ASSERT_EQ(DocumentManager::Get().SaveDocument(document), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(File("a.tzd"), &reopened), kSuccess);

    // The refused save leaves no entry. The save-as signal still carries the old name because it
    // fires before the rename; the later ones carry the file name.
    EXPECT_EQ(TestLog(), (Log{"after new Untitled-1", "before save as Untitled-1", "before save a.tzd",
                              "before close a.tzd", "after open a.tzd"}));
    EXPECT_EQ(Name(reopened), "a.tzd");
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 1);
}

TEST_F(DocumentLifeCycleTest, OpeningFailsWithoutSignalAndAnOpenFileIsNotOpenedTwice)
{
    UIDRef document;
    EXPECT_EQ(DocumentManager::Get().OpenDocument(File("missing.tzd"), &document), kDataBaseFileNotFoundError);
    EXPECT_TRUE(TestLog().empty());

    const UIDRef made = NewDocument();
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(made, File("b.tzd")), kSuccess);
    // Another document takes the front, so opening the file that is already open has to bring the
    // first one forward again as well as return it.
    NewDocument();
    ASSERT_EQ(DocumentManager::Get().OpenDocument(File("b.tzd"), &document), kSuccess);
    EXPECT_EQ(document, made);
    EXPECT_EQ(DocumentManager::Get().GetFrontDocument(), made);
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 2);
}

namespace {

std::vector<uint8> BytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8>& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the caller opens the file. Whatever the file held before is dropped.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Where the stored bytes of each (object, implementation) begin in a document file, walked
// by the layout the database file states.
std::map<std::pair<uint32, uint32>, size_t> SlotOffsets(const std::vector<uint8>& file)
{
    size_t at = 0;
    // Reads four bytes, the highest first, so 00 00 01 2C gives 300, and moves past them. At the
    // end of the file it stops short instead of reading beyond it.
    const auto word = [&]() {
        uint32 value = 0;
        for (int i = 0; i < 4 && at < file.size(); ++i) value = (value << 8) | file[at++];
        return value;
    };
    at = 8;                    // magic and format version
    // The right side runs first and has already moved past the count when the sum is made: a count
    // of 4 at offset 8 takes the walk to 12 and then to 20. With a 64-bit size_t the doubling
    // cannot wrap at 32 bits.
    at += 2 * size_t{word()};  // the name's UTF-16 units
    at += 8;                   // root and next UID
    at += 4 * size_t{word()};  // plug-ins
    std::map<std::pair<uint32, uint32>, size_t> offsets;
    // Both loops also stop at the end of the file, so a wrong count cannot keep them going.
    for (uint32 objects = word(); objects > 0 && at < file.size(); --objects) {
        const uint32 uid = word();
        word();  // class
        for (uint32 slots = word(); slots > 0 && at < file.size(); --slots) {
            const uint32 impl = word();
            const uint32 length = word();
            // Taken after the length has been read, so the offset is that of the first stored byte
            // and not of the slot's header.
            offsets[{uid, impl}] = at;
            at += length;
        }
    }
    return offsets;
}

}  // namespace

TEST_F(DocumentLifeCycleTest, StoredCountsBeyondTheBytesLeftKeepTheObjectAsStored)
{
    // A damaged file whose object claims more children, frames or stories than its bytes
    // hold: opening must not try to make room for them. The object stays as stored, and a
    // save writes its bytes back as they were.
    DocumentBuilder builder;
    const UIDRef made = builder.Pages(1).TextFrame(0, PMRect(10, 10, 100, 100), "text").Build();
    // An image with one tag, and a button: their lists of tags, outline points, states and
    // behaviours are counted as well.
    IDataBase* madeDb = made.GetDataBase();
    // Neither this object nor the button is put on the page. It is enough that they exist in the
    // database for their slots to reach the file.
    InterfacePtr<IImageAttributes> tags(madeDb, madeDb->NewUID(kImageItemBoss), IID_IIMAGEATTRIBUTES);
    ASSERT_TRUE(tags);
    // One tag with three bytes, so that the file holds a byte count for a tag as well: in the
    // table below the number of tags is at 0 and the length of this tag at 8.
    tags->SetTags({{7, {1, 2, 3}}});
    madeDb->NewUID(kMultiStateObjectItemBoss);
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(made, File("made.tzd")), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(made), kSuccess);
    // Read once; each case damages a fresh copy, so that only one number is wrong at a time.
    const std::vector<uint8> stored = BytesOf(fSandbox / "made.tzd");
    const auto offsets = SlotOffsets(stored);

    const struct {
        const char* fWhat;
        ImplementationID fImpl;
        size_t fCountAt;  // within the slot's bytes
    } cases[] = {
        {"children", kHierarchyImpl, 4},
        {"frames", kFrameListImpl, 0},
        {"stories", kStoryListImpl, 0},
        {"masters a page overrides", kMasterOverrideListImpl, 0},
        {"an image's tags", kImageAttributesImpl, 0},
        {"the bytes of an image's tag", kImageAttributesImpl, 8},
        {"the points of a clipping outline", kClippingOutlineImpl, 0},
        {"a button's states", kAppearanceListImpl, 0},
        {"a button's behaviours", kBehaviorListImpl, 0},
    };
    // Nine numbers with three counts each make 27 damaged files. 0x7FFFFFFF is the largest signed
    // 32-bit value, 0xFFFFFFFF is -1 when taken as signed, and 0x100000 is 1,048,576.
    for (const auto& c : cases) {
        // The last count is more than the bytes hold, yet little enough to be made room for.
        for (const uint32 count : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x100000u}) {
            SCOPED_TRACE(std::string(c.fWhat) + " " + std::to_string(count));
            // The last object with that slot: not the document itself for a hierarchy.
            auto found = offsets.end();
            // The map is ordered by UID first, so the last match is the one with the highest UID.
            for (auto it = offsets.begin(); it != offsets.end(); ++it)
                if (it->first.second == c.fImpl.Get()) found = it;
            // A slot missing from the file has to fail here, or its case would pass without
            // testing anything.
            ASSERT_NE(found, offsets.end());
            std::vector<uint8> damaged = stored;
            const size_t at = found->second + c.fCountAt;
            // Written highest byte first, as the walk reads it: 0x100000 becomes 00 10 00 00.
            for (int i = 0; i < 4; ++i) damaged[at + i] = static_cast<uint8>(count >> (24 - 8 * i));
            WriteBytes(fSandbox / "damaged.tzd", damaged);

            UIDRef document;
            const ErrorCode opened = DocumentManager::Get().OpenDocument(File("damaged.tzd"), &document);
            // Refusing the whole file is accepted too, but only with the plain failure code. The
            // remaining checks need an open document and are skipped.
            if (opened != kSuccess) {
                EXPECT_EQ(opened, kFailure) << "only a document object of its own may fail to open";
                continue;
            }
            IDataBase* db = document.GetDataBase();
            const UID object(found->first.first);
            // An object that cannot be read from its bytes is answered with null, even when no
            // particular interface is asked for.
            EXPECT_EQ(InterfacePtr<IPMUnknown>(db->Instantiate(object, kInvalidInterfaceID)), nullptr);
            EXPECT_FALSE(DocumentDumper::Dump(document).empty());
            ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("resaved.tzd")), kSuccess);
            ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
            const std::vector<uint8> resaved = BytesOf(fSandbox / "resaved.tzd");
            const auto resavedOffsets = SlotOffsets(resaved);
            ASSERT_EQ(resavedOffsets.count(found->first), 1u);
            // Looked up again in the new file: a name of another length in the header is enough to
            // shift every slot.
            const size_t resavedAt = resavedOffsets.at(found->first) + c.fCountAt;
            // Only the four overwritten bytes are compared, not the whole slot.
            EXPECT_TRUE(std::equal(damaged.begin() + static_cast<std::ptrdiff_t>(at),
                                   damaged.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                   resaved.begin() + static_cast<std::ptrdiff_t>(resavedAt)))
                << "the damaged count is kept";
        }
    }
}

TEST_F(DocumentLifeCycleTest, StoryThreadsThatDisagreeWithTheStoredTextKeepTheStoryAsStored)
{
    // A story whose threads claim more or less text than it stores, as in a damaged file: the
    // story stays as stored, so that nothing composes or walks it past the end of its text.
    // Everything else opens and dumps (each column asked what it shows), and a save writes
    // the story back as it was.
    DocumentBuilder builder;
    const UIDRef made = builder.Pages(1).TextFrame(0, PMRect(10, 10, 100, 100), "text").Build();
    // Kept as a bare UID because the story is looked up again in each reopened database.
    const UID story = builder.GetStory(0).GetUID();
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(made, File("made.tzd")), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(made), kSuccess);
    const std::vector<uint8> stored = BytesOf(fSandbox / "made.tzd");
    const auto offsets = SlotOffsets(stored);
    const auto slot = offsets.find({story.Get(), kTextModelImpl.Get()});
    ASSERT_NE(slot, offsets.end());
    // The text's unit count and units, the character strand, the thread count, then the
    // primary thread's span.
    size_t at = slot->second;
    int32 units = 0;
    for (int i = 0; i < 4; ++i) units = (units << 8) | stored[at + i];
    // Four letters and one more unit. The offset worked out next and the spans in the table both
    // build on this number.
    ASSERT_EQ(units, 5);
    // Past the count (4 bytes), five units of 2 bytes, and two more 4-byte numbers: the span lies
    // 22 bytes into the slot.
    at += 4 + 2 * static_cast<size_t>(units) + 4 + 4;

    // With 5 units the spans are 5, 262149, 4, 0 and -1. The first writes back what was stored,
    // which shows that an intact span opens and that the refusals come from the changed number
    // alone.
    const struct {
        int32 fSpan;
        bool fOpens;
    } cases[] = {{units, true}, {units + 0x40000, false}, {units - 1, false}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("span " + std::to_string(c.fSpan));
        std::vector<uint8> damaged = stored;
        // Made unsigned before the shift, so -1 is stored as four FF bytes.
        for (int i = 0; i < 4; ++i) damaged[at + i] = static_cast<uint8>(static_cast<uint32>(c.fSpan) >> (24 - 8 * i));
        WriteBytes(fSandbox / "damaged.tzd", damaged);
        UIDRef document;
        // A bad span must not keep the document from opening, whereas a bad count in the test
        // above may; only the story is withheld.
        ASSERT_EQ(DocumentManager::Get().OpenDocument(File("damaged.tzd"), &document), kSuccess);
        IDataBase* db = document.GetDataBase();
        for (UID uid : db->GetUIDs()) InterfacePtr<IPMUnknown> object(db->Instantiate(uid, kInvalidInterfaceID));
        EXPECT_EQ(InterfacePtr<ITextModel>(db, story, IID_ITEXTMODEL) != nullptr, c.fOpens);
        EXPECT_FALSE(DocumentDumper::Dump(document).empty());
        ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("resaved.tzd")), kSuccess);
        ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
        const std::vector<uint8> resaved = BytesOf(fSandbox / "resaved.tzd");
        const auto resavedOffsets = SlotOffsets(resaved);
        const auto resavedSlot = resavedOffsets.find({story.Get(), kTextModelImpl.Get()});
        ASSERT_NE(resavedSlot, resavedOffsets.end());
        // The same 22 bytes into the slot, from wherever the slot now begins.
        const size_t resavedAt = resavedSlot->second + (at - slot->second);
        EXPECT_TRUE(std::equal(damaged.begin() + static_cast<std::ptrdiff_t>(at),
                               damaged.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               resaved.begin() + static_cast<std::ptrdiff_t>(resavedAt)))
            << "the stored span is kept";
    }
}

TEST_F(DocumentLifeCycleTest, SavingAsWritesTheNewNameAndKeepsTheFilesPermissionsAndLink)
{
    namespace fs = std::filesystem;
    const auto bytesOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto permissionsOf = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; };
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    const fs::path target = fSandbox / "private.tzd";
    // The target exists beforehand with narrow permissions and is reached through a link, so the
    // save has both to preserve.
    std::ofstream(target) << "an older file";
    fs::permissions(target, ownerOnly);
    fs::create_symlink(target, fSandbox / "e.tzd");

    const UIDRef document = NewDocument();
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("e.tzd")), kSuccess);
    // A save that simply renamed a new file over this name would have replaced the link with a
    // plain file and left the target as it was.
    EXPECT_TRUE(fs::is_symlink(fSandbox / "e.tzd"));
    EXPECT_EQ(permissionsOf(target), ownerOnly);
    const std::string saved = bytesOf(target);
    ASSERT_EQ(DocumentManager::Get().SaveDocument(document), kSuccess);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both files.
    EXPECT_TRUE(bytesOf(target) == saved) << "an unchanged document saves the same bytes";
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(File("e.tzd"), &reopened), kSuccess);
    EXPECT_EQ(reopened.GetDataBase()->GetName(), "e.tzd");

    // A save that fails renames nothing.
    EXPECT_NE(DocumentManager::Get().SaveDocumentAs(reopened, File("no folder/f.tzd")), kSuccess);
    // The folder does not exist, so the write fails, and both the document and its database have
    // to keep their names.
    EXPECT_EQ(Name(reopened), "e.tzd");
    EXPECT_EQ(reopened.GetDataBase()->GetName(), "e.tzd");
}

TEST_F(DocumentLifeCycleTest, TemporariesThatKilledSavesLeftGoAtTheNextSaveAndOpen)
{
    // Saves killed part-way left temporaries beside the document: the next save and the next
    // open remove them. Files that only look like them, another document's, and the temporary
    // of a save of the document still being written stay.
    const UIDRef document = NewDocument();
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("doc.tzd")), kSuccess);
    const auto place = [this](const char* name) { std::ofstream(fSandbox / name) << "half a document"; };
    // The leftovers planted below end in .tztmp and six lower-case letters or digits. Here the
    // first four have no ending, upper case, four characters and seven; the fifth belongs to
    // another document. The names ending in folder and link00 fit the pattern but are a directory
    // and a link, and outside.txt is what the link points to.
    const std::vector<std::string> kept = {
        "doc.tzd.tztmp",         "doc.tzd.tztmpABCDEF", "doc.tzd.tztmpab12",   "doc.tzd.tztmpab12cd3",
        "other.tzd.tztmpab12cd", "doc.tzd.tztmpfolder", "doc.tzd.tztmplink00", "outside.txt"};
    for (const std::string& name : kept) place(name.c_str());
    // The loop made plain files of these two names, which have to go before a directory and a link
    // can take their place.
    std::filesystem::remove(fSandbox / "doc.tzd.tztmpfolder");
    std::filesystem::create_directory(fSandbox / "doc.tzd.tztmpfolder");
    std::filesystem::remove(fSandbox / "doc.tzd.tztmplink00");
    std::filesystem::create_symlink(fSandbox / "outside.txt", fSandbox / "doc.tzd.tztmplink00");
    // Holds a save of the same document open until the test ends, so its temporary is live during
    // both rounds.
    FileReplacer writing{IDFile(fSandbox / "doc.tzd")};
    ASSERT_NE(writing.GetStream(), nullptr);
    // Lists what begins with "doc.tzd." and is not in the kept list. The trailing dot leaves out
    // the document file itself.
    const auto others = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fSandbox)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("doc.tzd.", 0) == 0 && std::find(kept.begin(), kept.end(), name) == kept.end())
                names.push_back(name);
        }
        return names;
    };
    ASSERT_EQ(others().size(), 1u) << "the temporary being written";
    const std::string live = others().front();

    // The save round comes first and ends by closing the document; otherwise the open round would
    // get the document already open instead of reading the file.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        place("doc.tzd.tztmpk1lled");
        place("doc.tzd.tztmp0a9b8c");
        UIDRef opened;
        if (save) {
            ASSERT_EQ(DocumentManager::Get().SaveDocument(document), kSuccess);
            ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
        } else {
            ASSERT_EQ(DocumentManager::Get().OpenDocument(File("doc.tzd"), &opened), kSuccess);
        }
        EXPECT_EQ(others(), std::vector<std::string>{live});
        // symlink_status looks at the link itself, so the link counts as present whatever happened
        // to its target. The target is checked under its own name.
        for (const std::string& name : kept)
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(fSandbox / name))) << name;
    }
}

TEST_F(DocumentLifeCycleTest, DocumentListTellsObserversAndKeepsTheFrontDocument)
{
    InterfacePtr<IObserver> observer(static_cast<IObserver*>(CreateObject(kListObserverBoss, IID_IOBSERVER)));
    InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
    ASSERT_TRUE(observer && subject);
    // Attached before the first document is made, so that the log holds the list's changes from
    // the beginning.
    subject->AttachObserver(observer, IID_IDOCUMENTLIST_PROTOCOL, IID_IOBSERVER);

    const UIDRef first = NewDocument();
    const UIDRef second = NewDocument();
    EXPECT_EQ(DocumentManager::Get().GetFrontDocument(), second);
    // Makes the older document the front one, so closing it has to hand the front back to the
    // other.
    DocumentManager::Get().SetFrontDocument(first);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(first), kSuccess);
    EXPECT_EQ(DocumentManager::Get().GetFrontDocument(), second);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(second), kSuccess);
    EXPECT_EQ(DocumentManager::Get().GetFrontDocument(), UIDRef::gNull);
    // Detached while the observer is still held, before the pointers are released at the end of
    // the test.
    subject->DetachObserver(observer, IID_IDOCUMENTLIST_PROTOCOL, IID_IOBSERVER);

    // A new document is in the list and in front before its after-new signal. On closing, the
    // before-close signal comes first, then the removal, and only then the new front, which is
    // none after the last document.
    EXPECT_EQ(TestLog(),
              (Log{"list added Untitled-1", "list front Untitled-1", "after new Untitled-1", "list added Untitled-2",
                   "list front Untitled-2", "after new Untitled-2", "list front Untitled-1", "before close Untitled-1",
                   "list removed Untitled-1", "list front Untitled-2", "before close Untitled-2",
                   "list removed Untitled-2", "list front none"}));
}

TEST_F(DocumentLifeCycleTest, DocumentCommandsUtilityReachesTheManager)
{
    Utils<IDocumentCommands> commands;
    ASSERT_TRUE(commands);
    UIDRef document;
    ASSERT_EQ(commands->New(&document), kSuccess);
    ASSERT_EQ(commands->SaveAs(document, File("c.tzd")), kSuccess);
    ASSERT_EQ(commands->Close(document), kSuccess);
    ASSERT_EQ(commands->Open(&document, File("c.tzd")), kSuccess);
    EXPECT_EQ(Name(document), "c.tzd");
}

// A copy is written and opened apart: the document and the file stay as they were.
TEST_F(DocumentLifeCycleTest, ACopySavedAndOpenedLeavesTheDocumentAndItsFileAlone)
{
    UIDRef document = NewDocument(2);
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("t.tzd")), kSuccess);
    InterfacePtr<IDocument> original(document, IID_IDOCUMENT);
    EXPECT_EQ(original->GetSavedState(), 1);
    EXPECT_FALSE(original->IsModified());
    // Changes the document after the save, so memory and t.tzd now differ by a spread. The copy
    // has to hold the new spread, while the document must still count as modified.
    InterfacePtr<ICommand> page(PageCommandUtils::CreateNewSpreadCmd(document, 1));
    ASSERT_EQ(CmdUtils::ProcessCommand(page), kSuccess);
    EXPECT_TRUE(original->IsModified());

    Utils<IDocumentUtils> utils;
    InterfacePtr<IDocFileHandler> handler(utils->QueryDocFileHandler(document));
    ASSERT_TRUE(handler && handler->CanSaveACopy(document));
    EXPECT_FALSE(utils->QueryDocFileHandler(UIDRef::gNull));
    handler->SaveACopy(document, File("copy.tzd"));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(Name(document), "t.tzd");
    EXPECT_EQ(IDFile(document.GetDataBase()->GetFile()), File("t.tzd"));
    EXPECT_TRUE(original->IsModified()) << "its changes are still to save";

    // Opened as a copy, even the open file gives a document of its own, without a file.
    Utils<IDocumentCommands> commands;
    for (const char* file : {"copy.tzd", "t.tzd"}) {
        UIDRef copy;
        // A plain open of t.tzd would return the document already open; the copy flag has to give
        // a separate database.
        ASSERT_EQ(commands->Open(&copy, File(file), 0, IDocumentCommands::kOpenCopy), kSuccess) << file;
        EXPECT_NE(copy.GetDataBase(), document.GetDataBase());
        InterfacePtr<IDocument> opened(copy, IID_IDOCUMENT);
        EXPECT_EQ(Name(copy), file);
        // A copy counts as never saved, against 1 for the original after its save.
        EXPECT_EQ(opened->GetSavedState(), 0);
        EXPECT_EQ(DocumentManager::Get().GetCopiedFrom(copy.GetDataBase()), File(file)) << "its first save proposes it";
    }
    EXPECT_TRUE(DocumentManager::Get().GetCopiedFrom(document.GetDataBase()).IsEmpty());
    UIDRef copy;
    ASSERT_EQ(commands->Open(&copy, File("copy.tzd"), 0, IDocumentCommands::kOpenCopy), kSuccess);
    // The dumps agree UID by UID, the spread not yet saved to t.tzd included.
    EXPECT_EQ(DocumentDumper::Dump(copy), DocumentDumper::Dump(document));

    // A copy that cannot be written leaves its code and no file.
    handler->SaveACopy(document, IDFile(fSandbox / "missing" / "folder" / "x.tzd"));
    EXPECT_NE(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    // Cleared because the code is global and would be met by the next call that looks at it.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "missing"));
}

TEST_F(DocumentLifeCycleTest, MetadataIsAFixedBlockAndEveryWriteIsRecorded)
{
    UIDRef document = NewDocument();
    InterfacePtr<IMetaDataAccess> metadata(document, IID_IMETADATAACCESS);
    ASSERT_TRUE(metadata);
    InterfacePtr<IPMStream> out(StreamUtil::CreateFileStreamWrite(fSandbox / "meta.xml"));
    metadata->WriteXMP(out, kTrue, kTrue, kTrue, kFalse);
    // Lets go of the stream before the file is read, so that nothing is still held back in a
    // buffer.
    out.reset();
    std::ifstream written(fSandbox / "meta.xml");
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, IMetaDataAccess::kFixedBlock);
    EXPECT_EQ(metadata->GetRecord(), std::vector<std::string>{"write t,t,t,f"});
}

// Alpha was loaded when the file was saved, beta was not: only beta is asked to fix it up,
// after the after-open responders ran.
TEST_F(DocumentLifeCycleTest, OpenCallsFixUpDataOfPlugInsTheFileWasNotSavedWith)
{
    // Restarts the host without beta, so the plug-in list saved in the file names alpha alone.
    Stop();
    Start(false);
    const UIDRef document = NewDocument();
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("d.tzd")), kSuccess);
    EXPECT_EQ(document.GetDataBase()->GetSavedByPlugIns(), std::vector<PluginID>{kAlphaPluginID});
    Stop();

    Start(true);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(File("d.tzd"), &reopened), kSuccess);
    // The log holds nothing of the first session, so these are the calls of the open alone. The
    // order matters: the responders run before the fix-up.
    EXPECT_EQ(TestLog(), (Log{"after open d.tzd", "beta fixup d.tzd"}));

    // Saved again with both loaded, the file asks nobody next time.
    ASSERT_EQ(DocumentManager::Get().SaveDocument(reopened), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(reopened), kSuccess);
    // Drops the signals of the save and the close, which would otherwise stand before the open.
    TestLog().clear();
    ASSERT_EQ(DocumentManager::Get().OpenDocument(File("d.tzd"), &reopened), kSuccess);
    EXPECT_EQ(TestLog(), (Log{"after open d.tzd"}));
}
