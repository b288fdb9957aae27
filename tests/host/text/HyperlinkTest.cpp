// Hyperlinks: sources on story ranges that follow the story's edits and on page items that
// keep them through copies and the older file form, destinations, hyperlinks, bookmarks,
// all undoable and in the document's dump.

#include "TextTestFixture.h"

#include "text/HyperlinkIDs.h"
#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkTable.h"
#include "text/IHyperlinkUtils.h"
#include "text/ItemCopyUtils.h"

#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/Utils.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

// Runs hyperlink commands on a story and on page items, then checks the ranges, the links and the
// dump they leave. A hyperlink joins one source to one destination, so tests make those two first,
// through Made, and pass their UIDs on. Deleting either end takes the hyperlink along, and the
// tests follow that chain and undo it. The page item tests add a document with two frames, and the
// last of them uses StoredFile to turn saved files into the older form before opening them.
class HyperlinkTest : public TextTest {
protected:
    static PMString Str(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }
    // Marked as not to be translated, so names and URLs stay the text given.
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    // Processes the command; the new object, or kInvalidUID when it failed.
    UID Made(ICommand* command)
    {
        InterfacePtr<ICommand> held(command);
        // A null command counts as a refusal too, so callers see kInvalidUID whether the refusal
        // came when the command was created or when it was processed.
        if (!held) return kInvalidUID;
        held->AddRef();  // for Run, which releases what it is given
        if (Run(held.get()) != kSuccess) return kInvalidUID;
        const UIDList* items = held->GetItemList();
        // Exactly one item is expected. A command that lists none or several gives kInvalidUID
        // even though it succeeded.
        return items && items->Length() == 1 ? items->GetRef(0).GetUID() : kInvalidUID;
    }
    // The range as "start-end" with the end excluded: "world" in "Hello world" is 6-11. A source
    // that no longer exists reads "gone".
    std::string Range(UID source) const
    {
        InterfacePtr<IHyperlinkObject> object(DB(), source, IID_IHYPERLINKOBJECT);
        return object ? std::to_string(object->GetStart()) + "-" + std::to_string(object->GetEnd()) : "gone";
    }
};

TEST_F(HyperlinkTest, SourcesFollowTheTextTheyAreMadeOn)
{
    MakeStory("Hello world");
    const UIDRef story = fStory->GetUIDRef();
    const UID source = Made(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, 6, 11, Str("world")));
    const UID destination = Made(Utils<IHyperlinkUtils>()->CreateURLDestinationCmd(DB(), Str("site"), Str("https://example.org")));
    ASSERT_TRUE(source.IsValid() && destination.IsValid());
    const UID link = Made(Utils<IHyperlinkUtils>()->CreateHyperlinkCmd(UIDRef(DB(), source), destination, Str("world")));
    ASSERT_TRUE(link.IsValid());
    EXPECT_EQ(Utils<IHyperlinkUtils>()->GetHyperlinkOfSource(UIDRef(DB(), source)), link);
    // A source's start position belongs to it.
    EXPECT_EQ(Utils<IHyperlinkUtils>()->FindSourceAt(story, 6), source);

    // The rows build on each other, so their order matters. From 6-11, "ab" at 0 shifts the source
    // to 8-13; at its start and inside it the source grows to 8-15 and 8-17; at its end, 17, the
    // text stays outside. Deleting 15 to 18 cuts two characters of the source and two after it,
    // giving 8-15. Deleting 6 to 9 takes two before it and its first two, giving 6-11.
    const struct {
        const char* fEdit;
        int32 fAt;
        int32 fLength;  // 0: insert "ab"
        const char* fRange;
    } edits[] = {
        {"before", 0, 0, "8-13"},  {"at its start", 8, 0, "8-15"}, {"inside", 10, 0, "8-17"},
        {"at its end", 17, 0, "8-17"}, {"over its end", 15, 4, "8-15"}, {"over its start", 6, 4, "6-11"},
    };
    for (const auto& e : edits) {
        ASSERT_EQ(e.fLength == 0 ? Insert(e.fAt, "ab") : Delete(e.fAt, e.fLength), kSuccess) << e.fEdit;
        EXPECT_EQ(Range(source), e.fRange) << e.fEdit << " " << Text();
    }
    // The source now covers 6-11. A range that ends at 6 only touches it and finds nothing.
    EXPECT_EQ(Utils<IHyperlinkUtils>()->GetSourcesInRange(story, 0, 6).Length(), 0);
    EXPECT_EQ(Utils<IHyperlinkUtils>()->GetSourcesInRange(story, 10, 1).Length(), 1);
    EXPECT_EQ(Utils<IHyperlinkUtils>()->GetSourcesInRange(story, 10, 0).Length(), 1) << "a caret inside";
    // This takes back the last row alone, the deletion over the start, so the range returns to
    // that of the row before.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Range(source), "8-15") << "undo puts the source back with the text";
}

TEST_F(HyperlinkTest, DestinationsChangeAndGoWithWhatUsesThemAndEverythingUndoes)
{
    MakeStory("Hello world");
    const UIDRef story = fStory->GetUIDRef();
    const std::string before = DocumentDumper::Dump(fDocument);
    // Counted after MakeStory, so the loop at the end takes back this test's commands and leaves
    // the story itself in place.
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    const UID source = Made(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, 0, 5, Str("Hello")));
    const UID first = Made(Utils<IHyperlinkUtils>()->CreateURLDestinationCmd(DB(), Str("one"), Str("https://one.example")));
    const UID anchor = Made(Utils<IHyperlinkUtils>()->CreateTextAnchorCmd(story, 6, Str("here")));
    ASSERT_TRUE(source.IsValid() && first.IsValid() && anchor.IsValid());
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreateURLDestinationCmd(DB(), Str("one"), Str("x"))).IsValid()) << "name taken";
    // Start and end are equal, and a source needs at least one character.
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, 3, 3, Str("empty"))).IsValid());
    // The last number is an end, not a length. The text fills 0 to 10 and the closing return
    // stands at 11, so an end of 12 would take the return in.
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, 3, 12, Str("past the end"))).IsValid());
    // The UID passed is a live object, the source, so the refusal rests on its kind and not on its
    // being missing.
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreatePageDestinationCmd(DB(), Str("page"), source)).IsValid()) << "no page";
    const UID link = Made(Utils<IHyperlinkUtils>()->CreateHyperlinkCmd(UIDRef(DB(), source), first, Str("Hello")));
    ASSERT_TRUE(link.IsValid());
    // Refused although the destination is a different one: what counts is that the source is
    // already in use.
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreateHyperlinkCmd(UIDRef(DB(), source), anchor, Str("again"))).IsValid())
        << "a source starts one hyperlink";
    const UID bookmark = Made(Utils<IHyperlinkUtils>()->CreateBookmarkCmd(UIDRef(DB(), anchor), Str("here")));
    ASSERT_TRUE(bookmark.IsValid());
    // Moving the link from the URL to the anchor is what makes it go when the anchor is deleted
    // below.
    ASSERT_EQ(Run(Utils<IHyperlinkUtils>()->SetHyperlinkDestinationCmd(UIDRef(DB(), link), anchor)), kSuccess);
    // Three characters at 0 join the source, which grows from 0-5 to 0-8, while the anchor moves
    // from 6 to 9.
    ASSERT_EQ(Insert(0, ">> "), kSuccess);

    const std::string dump = DocumentDumper::Dump(fDocument);
    // Text inserted at a source's start joins it, so that replacing a link's first
    // characters keeps them linked.
    const std::string expected = "hyperlink source uid " + std::to_string(source.Get()) + " \"Hello\" story uid " +
                                 std::to_string(story.GetUID().Get()) + " 0-8\n";
    EXPECT_NE(dump.find(expected), std::string::npos) << dump << "\nwanted " << expected;
    EXPECT_NE(dump.find("\"here\" anchor story uid " + std::to_string(story.GetUID().Get()) + " at 9\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("hyperlink uid " + std::to_string(link.Get()) + " \"Hello\" source uid " +
                        std::to_string(source.Get()) + " destination uid " + std::to_string(anchor.Get())),
              std::string::npos)
        << dump;

    // The anchor has two users, the hyperlink and the bookmark, and one command removes all three.
    // The source stays, since it belongs to the text and not to the destination.
    ASSERT_EQ(Run(Utils<IHyperlinkUtils>()->DeleteCmd(UIDRef(DB(), anchor))), kSuccess);
    EXPECT_FALSE(DB()->IsValidUID(link)) << "the hyperlink to it went with it";
    EXPECT_FALSE(DB()->IsValidUID(bookmark));
    EXPECT_TRUE(DB()->IsValidUID(source));
    while (CmdUtils::GetUndoStepCount(DB()) > steps) ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // Equal dumps show that the undone steps leave no object behind and bring no range back wrong.
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// Two text frames on one page; fFrames are theirs.
class PageItemHyperlinkTest : public HyperlinkTest {
protected:
    // The caller owns the builder because the frames are asked of it after Build.
    UIDRef MakeFrames(DocumentBuilder& builder) const
    {
        return builder.TextFrame(0, PMRect(36, 36, 200, 100), "A").TextFrame(0, PMRect(36, 120, 200, 200), "B").Build();
    }
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // to stop this one as well.
        ASSERT_NO_FATAL_FAILURE(HyperlinkTest::SetUp());
        DocumentBuilder builder;
        // DB() reads fDocument, so the inherited helpers work on the new document from here on.
        fDocument = MakeFrames(builder);
        fFrames = {builder.GetFrame(0), builder.GetFrame(1)};
    }
    // The frame links through a source "s" and a hyperlink "l" to the URL destination "shop".
    UID Link(const UIDRef& frame)
    {
        Utils<IHyperlinkUtils> hyperlinks;
        // A second destination of the same name would be refused, so one made by an earlier call
        // is used again.
        UID shop = hyperlinks->FindByName(DB(), kHyperlinkDestinationBoss, Str("shop"));
        if (!shop.IsValid()) shop = Made(hyperlinks->CreateURLDestinationCmd(DB(), Str("shop"), Str("https://shop.example")));
        const UID source = Made(hyperlinks->CreatePageItemSourceCmd(frame, Str("s")));
        return Made(hyperlinks->CreateHyperlinkCmd(UIDRef(DB(), source), shop, Str("l")));
    }
    // The dump's lines of hyperlink objects.
    static std::string Links(const UIDRef& document)
    {
        // Only lines that begin with the word count: rfind with position 0 tests the start of the
        // line. "hyperlink" therefore also takes in the "hyperlink source" and "hyperlink
        // destination" lines, while indented lines are left out.
        std::istringstream dump(DocumentDumper::Dump(document));
        std::string lines;
        for (std::string line; std::getline(dump, line);)
            if (line.rfind("hyperlink", 0) == 0 || line.rfind("bookmark", 0) == 0) lines += line + "\n";
        return lines;
    }
    static std::string U(const UIDRef& item) { return "uid " + std::to_string(item.GetUID().Get()); }
    static std::string U(UID uid) { return "uid " + std::to_string(uid.Get()); }

    std::vector<UIDRef> fFrames;
};

TEST_F(PageItemHyperlinkTest, APageItemKeepsOneSourceWhichGoesWithIt)
{
    Utils<IHyperlinkUtils> hyperlinks;
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    const UID link = Link(fFrames[0]);
    ASSERT_TRUE(link.IsValid());
    const UID first = hyperlinks->GetPageItemSource(fFrames[0]);
    const UID shop = hyperlinks->FindByName(DB(), kHyperlinkDestinationBoss, Str("shop"));
    EXPECT_EQ(hyperlinks->GetHyperlinkOfSource(UIDRef(DB(), first)), link);
    // The dump lists sources, then destinations, then hyperlinks. The source comes first here
    // although Link made the destination before it.
    EXPECT_EQ(Links(fDocument), "hyperlink source " + U(first) + " \"s\" page item " + U(fFrames[0]) + "\n" +
                                    "hyperlink destination " + U(shop) + " \"shop\" url \"https://shop.example\"\n" +
                                    "hyperlink " + U(link) + " \"l\" source " + U(first) + " destination " + U(shop) +
                                    "\n");
    // This goes from the frame through its source and hyperlink to the destination's URL.
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(fFrames[0]), "https://shop.example");

    // A new source on the same frame replaces the old one instead of being refused. The old
    // hyperlink goes too, so the frame has no link afterwards.
    const UID second = Made(hyperlinks->CreatePageItemSourceCmd(fFrames[0], Str("again")));
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(hyperlinks->GetPageItemSource(fFrames[0]), second);
    EXPECT_FALSE(DB()->IsValidUID(first)) << "the item keeps one source";
    EXPECT_FALSE(DB()->IsValidUID(link)) << "the hyperlink went with its source";
    EXPECT_FALSE(Made(hyperlinks->CreatePageItemSourceCmd(fDocument, Str("x"))).IsValid()) << "no page item";

    // Deleting the frame deletes its source; undo brings both back.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(fFrames[0]))), kSuccess);
    EXPECT_FALSE(DB()->IsValidUID(second));
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // The source returns under its old UID, so references to it hold again.
    EXPECT_EQ(hyperlinks->GetPageItemSource(fFrames[0]), second);
    // One change deletes a list, refused whole when one of it is gone.
    UIDList both(DB());
    // The live source stands before the deleted one. A command that deleted as it went would
    // already have lost second when it met first.
    both.Append(second);
    both.Append(first);
    EXPECT_NE(Run(hyperlinks->DeleteCmd(both)), kSuccess);
    EXPECT_TRUE(DB()->IsValidUID(second));
    while (CmdUtils::GetUndoStepCount(DB()) > steps) ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(PageItemHyperlinkTest, CopiesOfALinkedFrameLinkWhereItDoes)
{
    ASSERT_TRUE(Link(fFrames[0]).IsValid());
    InterfacePtr<ICommand> duplicate(ItemCopyUtils::CreateDuplicateCmd(UIDList(fFrames[0])));
    ASSERT_EQ(CmdUtils::ProcessCommand(duplicate), kSuccess);
    const UIDRef copy = duplicate->GetItemListReference().GetRef(0);
    Utils<IHyperlinkUtils> hyperlinks;
    const UID source = hyperlinks->GetPageItemSource(copy);
    ASSERT_TRUE(source.IsValid());
    EXPECT_NE(source, hyperlinks->GetPageItemSource(fFrames[0])) << "a source of its own";
    // The copy's source has a hyperlink of its own, with the name and destination of the
    // original's.
    InterfacePtr<IHyperlinkObject> link(DB(), hyperlinks->GetHyperlinkOfSource(UIDRef(DB(), source)),
                                        IID_IHYPERLINKOBJECT);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetName(), Str("l"));
    EXPECT_EQ(link->GetDestinationUID(), hyperlinks->FindByName(DB(), kHyperlinkDestinationBoss, Str("shop")));
    InterfacePtr<IHyperlinkTable> table(fDocument, IID_IHYPERLINKTABLE);
    EXPECT_EQ(table->Count(IHyperlinkTable::kDestinations), 1) << "the same destination";
    // One undo removes the copy together with its source, so the count goes from 2 back to 1.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(table->Count(IHyperlinkTable::kSources), 1);

    // Into another document: a URL destination of the same name and URL there.
    DocumentBuilder builder;
    // This document starts without hyperlinks, so whatever link the pasted frame has must come
    // with the paste.
    const UIDRef other = MakeFrames(builder);
    InterfacePtr<IHierarchy> frame(builder.GetFrame(0), IID_IHIERARCHY);
    // The parent of an existing frame serves as the target, which puts the pasted item beside it.
    InterfacePtr<ICommand> paste(
        ItemCopyUtils::CreatePasteCmd(UIDList(fFrames[0]), UIDRef(other.GetDataBase(), frame->GetParentUID())));
    ASSERT_EQ(CmdUtils::ProcessCommand(paste), kSuccess);
    const UIDRef pasted = paste->GetItemListReference().GetRef(0);
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(pasted), "https://shop.example");
    // A UID has meaning only within its own database, so the destination must exist in the other
    // document as well.
    EXPECT_TRUE(hyperlinks->FindByName(other.GetDataBase(), kHyperlinkDestinationBoss, Str("shop")).IsValid());
}

namespace {

// A database file rewritten object by object (its layout: database/DataBaseFile.h).
class StoredFile {
public:
    explicit StoredFile(const std::filesystem::path& file) : fFile(file)
    {
        std::ifstream in(file, std::ios::binary);
        fBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Each slot of that implementation, of the objects for which `change` answers true, takes
    // the bytes `change` made of it.
    void Rewrite(uint32 impl, const std::function<bool(uint32 uid, std::vector<uint8>& bytes)>& change)
    {
        // The walk begins at byte 8 and finds each part by the counts before it, so every part has
        // to be stepped over in file order.
        size_t at = 8;
        // A 4-byte count, then 2 bytes a unit: a name of 3 units takes 10 bytes.
        at += 4 + 2 * static_cast<size_t>(Int(at));  // the name
        at += 8;                                     // root and next UID
        at += 4 + 4 * static_cast<size_t>(Int(at));  // the plug-ins
        const int32 objects = Int(at);
        at += 4;
        for (int32 o = 0; o < objects; ++o) {
            const uint32 uid = static_cast<uint32>(Int(at));
            // An object begins with 12 bytes: its UID, 4 bytes not needed here, and the number of
            // its slots.
            const int32 slots = Int(at + 8);
            at += 12;
            for (int32 s = 0; s < slots; ++s) {
                const uint32 id = static_cast<uint32>(Int(at));
                const size_t length = static_cast<size_t>(Int(at + 4));
                // A copy, so that change may resize it freely without moving the file's other
                // bytes.
                std::vector<uint8> bytes(fBytes.begin() + static_cast<long>(at + 8),
                                         fBytes.begin() + static_cast<long>(at + 8 + length));
                // The implementation is compared first, so change is called only for matching
                // slots.
                if (id == impl && change(uid, bytes)) {
                    fBytes.erase(fBytes.begin() + static_cast<long>(at + 8),
                                 fBytes.begin() + static_cast<long>(at + 8 + length));
                    fBytes.insert(fBytes.begin() + static_cast<long>(at + 8), bytes.begin(), bytes.end());
                    // The length stands before the bytes, so its place has not moved. It must be
                    // written before the step below reads it: a slot cut from 20 bytes to 16 is
                    // then passed with 8 + 16 = 24, which lands on the next slot.
                    PutInt(at + 4, static_cast<int32>(bytes.size()));
                }
                at += 8 + static_cast<size_t>(Int(at + 4));
            }
        }
    }
    void Save() const
    {
        // Rewrite changes only the bytes in memory; this puts them in the file. Truncating matters
        // when they have become fewer, or the old tail would remain.
        std::ofstream out(fFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(fBytes.data()), static_cast<std::streamsize>(fBytes.size()));
    }
    // A URL as page items stored it before they had sources: a count of UTF-16 units, the units.
    static std::vector<uint8> OlderURL(const std::u16string& url)
    {
        std::vector<uint8> bytes;
        const auto put = [&](uint32 value, int count) {
            // High byte first, as Int reads them. The URL "ab" becomes 0 0 0 2, 0 97, 0 98, and an
            // empty one just the four zero bytes of its count.
            for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<uint8>(value >> (8 * i)));
        };
        put(static_cast<uint32>(url.size()), 4);
        for (char16_t unit : url) put(unit, 2);
        return bytes;
    }

private:
    int32 Int(size_t at) const
    {
        // Each byte is widened to uint32 before the shift, so a first byte of 128 or more does not
        // overflow a signed int.
        return static_cast<int32>(uint32(fBytes[at]) << 24 | uint32(fBytes[at + 1]) << 16 |
                                  uint32(fBytes[at + 2]) << 8 | uint32(fBytes[at + 3]));
    }
    void PutInt(size_t at, int32 value)
    {
        for (int i = 0; i < 4; ++i) fBytes[at + static_cast<size_t>(i)] = static_cast<uint8>(uint32(value) >> (24 - 8 * i));
    }

    std::filesystem::path fFile;
    std::vector<uint8> fBytes;
};

}  // namespace

TEST_F(PageItemHyperlinkTest, ADocumentSavedBeforePageItemsHadSourcesOpensWithTheirLinks)
{
    // Both files are written from the one open document, so they have the same UIDs and differ
    // only in the first frame's URL.
    const auto older = [&](const char* name, const std::u16string& url) {
        const IDFile file(fSandbox / name);
        UIDRef saved = fDocument;
        EXPECT_EQ(DocumentManager::Get().SaveDocumentAs(saved, file), kSuccess);
        StoredFile stored(file.GetPath());
        // Its hyperlink table ends with its lists; its first frame carries `url`, the other none.
        stored.Rewrite(kHyperlinkTableImpl.Get(), [](uint32, std::vector<uint8>& bytes) {
            // The older table is four bytes shorter at its end than the one just saved.
            bytes.resize(bytes.size() - 4);
            return true;
        });
        stored.Rewrite(kHyperlinkPageItemSourceDataImpl.Get(), [&](uint32 uid, std::vector<uint8>& bytes) {
            // UIDs are the same in the file as in memory, so the first frame is found by its own.
            // Any other object with this slot gets an empty URL.
            bytes = StoredFile::OlderURL(uid == fFrames[0].GetUID().Get() ? url : u"");
            return true;
        });
        stored.Save();
        return file;
    };
    const IDFile linked = older("linked.tzd", u"https://old.example/1");
    const IDFile plain = older("plain.tzd", u"");
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);

    UIDRef document;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(linked, &document), kSuccess);
    // fFrames refer to the closed document's database, so only their UIDs are used, paired with
    // the database just opened.
    const UIDRef frame(document.GetDataBase(), fFrames[0].GetUID());
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(frame), "https://old.example/1");
    // An older URL of no units means no link.
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(UIDRef(document.GetDataBase(), fFrames[1].GetUID())), "");
    Utils<IHyperlinkUtils> hyperlinks;
    const UID source = hyperlinks->GetPageItemSource(frame);
    InterfacePtr<IHyperlinkObject> object(document.GetDataBase(), source, IID_IHYPERLINKOBJECT);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetName(), Str("https://old.example/1")) << "named by the URL, as the host names page items' links";
    // Saved again, it is of today's form and opens as it was.
    const std::string converted = Links(document);
    // The conversion is stored by this save. The dump compared below includes UIDs, so opening
    // again must not make new objects in place of the converted ones.
    ASSERT_EQ(DocumentManager::Get().SaveDocument(document), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    ASSERT_EQ(DocumentManager::Get().OpenDocument(linked, &document), kSuccess);
    EXPECT_EQ(Links(document), converted);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);

    // This file is of the older form too, but both its frames have an empty URL, so opening it
    // makes no sources.
    ASSERT_EQ(DocumentManager::Get().OpenDocument(plain, &document), kSuccess);
    // Asked before the dump, which may make the document's default styles.
    EXPECT_FALSE(document.GetDataBase()->IsModified()) << "nothing to convert changes nothing";
    EXPECT_EQ(Links(document), "");
}
