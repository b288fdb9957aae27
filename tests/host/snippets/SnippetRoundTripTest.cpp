// Snippets round-trip: page items written to a snippet come back in another document with
// fresh UIDs and the same content, their stories and hyperlinks with them, references among
// them remapped, plug-in data kept even through a session without the plug-in; one undo step.

#include "SnippetTestFixture.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestAttributes.h"
#include "text/IHyperlinkTable.h"
#include "text/IHyperlinkUtils.h"
#include "layout/ISwatchList.h"
#include "objectmodel/ObjectModel.h"
#include "text/FontUtils.h"
#include "text/IStoryList.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"

#include <boost/make_shared.hpp>

#include <set>

namespace {

// The document is taken to have at least one spread, since index 0 is read unchecked; the ref
// keeps the document's own database, which an import parent needs.
UIDRef FirstSpread(const UIDRef& document)
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    return UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(0));
}

// Importing under an item's parent puts the copy beside the original, as a sibling in the same
// document.
UIDRef ParentOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return UIDRef(item.GetDataBase(), hierarchy->GetParentUID());
}

int32 StoryCount(const UIDRef& document)
{
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    return stories->GetAllTextModelCount();
}

// Raw numbers in a set let a later lookup tell an object that was there from one made since.
std::set<uint32> UIDsOf(IDataBase* db)
{
    std::set<uint32> uids;
    for (UID uid : db->GetUIDs()) uids.insert(uid.Get());
    return uids;
}

// Nothing is added to the builder, so whatever page items and stories the document holds
// afterwards came from an import. The builder itself ends here, while the document it built stays
// in use by the caller.
UIDRef EmptyDocument()
{
    DocumentBuilder builder;
    return builder.Build();
}

// The attribute stores the UID of a family in `db`, adding the family when the name is new there.
// A list built from it therefore has meaning in that one database, so an import has to carry the
// font over by name and not by number.
InterfacePtr<IPMUnknown> FontFamily(IDataBase* db, const char* name)
{
    InterfacePtr<ITextAttrUID> family(static_cast<ITextAttrUID*>(CreateObject(kTextAttrFontFamilyBoss, IID_ITEXTATTRUID)));
    family->Set(FontUtils::GetOrAddFontFamily(db, PMString(name, PMString::kDontTranslateDuringCall)));
    return InterfacePtr<IPMUnknown>(family, IID_IBOSS);
}

AttributeBossList Attributes(std::initializer_list<InterfacePtr<IPMUnknown>> attributes)
{
    AttributeBossList list;
    for (const auto& attribute : attributes) list.ApplyAttribute(attribute.get());
    return list;
}

// What the story's text at `at` is set in: its paragraph and character styles, font family
// and fill colour, by name.
std::string LookAt(const UIDRef& storyRef, int32 at)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    IDataBase* db = storyRef.GetDataBase();
    // A UID without style info reads as "?", so a dangling style reference shows up in the
    // comparison as a plain mismatch.
    const auto styleName = [db](UID style) {
        InterfacePtr<IStyleInfo> info(db, style, IID_ISTYLEINFO);
        return info ? info->GetName().GetUTF8String() : std::string("?");
    };
    // The effective attribute is asked for, so a family inherited through a based-on style counts
    // as much as one applied to the text directly. With none found, the result reads "-".
    InterfacePtr<ITextAttrUID> family(static_cast<ITextAttrUID*>(
        StyleUtils::QueryEffectiveAttribute(story, at, kTextAttrFontFamilyBoss, IID_ITEXTATTRUID)));
    InterfacePtr<ITextAttrUID> fill(static_cast<ITextAttrUID*>(
        StyleUtils::QueryEffectiveAttribute(story, at, kTextAttrColorBoss, IID_ITEXTATTRUID)));
    // Without a fill attribute the swatch is looked up under the invalid UID and the null result
    // reads "-", the same as for a fill that names no swatch.
    InterfacePtr<ISwatch> swatch(db, fill ? fill->Get() : kInvalidUID, IID_ISWATCH);
    return styleName(StyleUtils::GetParagraphStyle(story, at)) + "/" + styleName(StyleUtils::GetCharacterStyle(story, at)) +
           "/" + (family ? FontUtils::GetFontFamilyName(db, family->Get()).GetUTF8String() : std::string("-")) + "/" +
           (swatch ? swatch->GetName().GetUTF8String() : std::string("-"));
}

// The third value keeps its default; the dump of an importing document is later expected to read
// "rgb 204 34 0".
ISwatch::Color RedColour()
{
    ISwatch::Color colour;
    colour.fValues[0] = 204;
    colour.fValues[1] = 34;
    return colour;
}

// Callers use this straight after an import that added one story and take the last in the list to
// be the copy. The list must not be empty, because a count of 0 would ask for index -1.
UIDRef LastStory(const UIDRef& document)
{
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    return stories->GetNthTextModelUID(stories->GetAllTextModelCount() - 1);
}

}  // namespace

// The source documents hold nothing besides the exported frames, so a faithful import into an
// empty document must make the whole document dumps equal, not just the frames.
TEST_F(SnippetTest, FramesWithTheirStoriesImportIntoAnotherDocumentWithEqualContent)
{
    // One frame alone, and two frames threaded on one story with runs.
    DocumentBuilder single;
    const UIDRef singleDocument = single.TextFrame(0, PMRect(72, 72, 300, 200), "Hello snippet").Build();
    DocumentBuilder threaded;
    // The run covers characters 0 to 7, "Threaded", and leaves " text" as it was, so a copy that
    // lost the run boundary would differ in the dump.
    const UIDRef threadedDocument = threaded.TextFrame(0, PMRect(36, 36, 200, 100), "Threaded text")
                                        .Run(0, 8, {TestAttributes::PointSize(18)})
                                        .ThreadedFrame(0, PMRect(36, 300, 200, 400))
                                        .Build();
    struct Case {
        const char* fName;
        UIDRef fDocument;
        UIDList fItems;
    };
    // Both frames of the thread are exported together and in thread order; the story they share is
    // not listed and has to come along by itself.
    UIDList both(threaded.GetFrame(0));
    both.Append(threaded.GetFrame(1).GetUID());
    for (const Case& c :
         {Case{"single", singleDocument, UIDList(single.GetFrame(0))}, Case{"threaded", threadedDocument, both}}) {
        SCOPED_TRACE(c.fName);
        const std::vector<uint8> bytes = Export(c.fItems);
        ASSERT_FALSE(bytes.empty());
        const UIDRef target = EmptyDocument();
        UIDList imported;
        ASSERT_EQ(Import(bytes, FirstSpread(target), &imported), kSuccess);
        EXPECT_EQ(imported.Length(), c.fItems.Length());
        // Fresh UIDs differ from the source's, so both dumps have their UIDs renumbered by first
        // appearance before they are compared.
        EXPECT_EQ(Canonical(target), Canonical(c.fDocument));
        // The threaded case is the telling one: two frames come in, and one story per frame would
        // give 2 here.
        EXPECT_EQ(StoryCount(target), 1) << "frames of one story share one copied story";
    }
}

TEST_F(SnippetTest, ImportTakesFreshUIDsAndIsOneUndoableStep)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(72, 72, 300, 200), "Twice").Build();
    IDataBase* db = document.GetDataBase();
    const std::string before = DocumentDumper::Dump(document);
    // Taken before the import, so that any UID of the copy found in this set would mean an object
    // was reused.
    const std::set<uint32> existing = UIDsOf(db);
    const std::vector<uint8> bytes = Export(UIDList(builder.GetFrame(0)));
    EXPECT_EQ(DocumentDumper::Dump(document), before) << "exporting changes nothing";
    // Building the document leaves no undo step behind, so the count of 1 after the import below
    // is the import's alone.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 0);

    // Back into its own document: every object is new, the original untouched.
    UIDList imported;
    ASSERT_EQ(Import(bytes, ParentOf(builder.GetFrame(0)), &imported), kSuccess);
    ASSERT_EQ(imported.Length(), 1);
    InterfacePtr<IHierarchy> copy(imported.GetRef(0), IID_IHIERARCHY);
    UIDList copied(db);
    // The hierarchy walk yields the spline and its text frame but not the story, which hangs
    // outside the hierarchy. The story is appended from the list: the count went from 1 to 2, so
    // index 1 is the new one.
    copy->GetDescendents(&copied, IID_IHIERARCHY, kTrue);
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    ASSERT_EQ(stories->GetAllTextModelCount(), 2);
    copied.Append(stories->GetNthTextModelUID(1).GetUID());
    EXPECT_GE(copied.Length(), 3) << "spline, text frame, story";
    for (int32 i = 0; i < copied.Length(); ++i) EXPECT_FALSE(existing.count(copied[i].Get())) << copied[i].Get();
    // No position was passed to the import, so the copy lands exactly over the original.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(imported.GetRef(0)),
              PageItemUtils::GetPasteboardBounds(builder.GetFrame(0)));

    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "Import Snippet");
    // These dumps are compared raw, without renumbering, so redo has to bring the copy back under
    // the very UIDs it had before the undo.
    const std::string after = DocumentDumper::Dump(document);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), after);
}

// The given point becomes the top left of the items as a group, and their distance to one another
// is kept. A's corner is both the leftmost and the topmost, so it stands for the corner of the
// group.
TEST_F(SnippetTest, ImportPlacesTheItemsTogetherAtAPosition)
{
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(100, 100, 200, 150), "A").TextFrame(0, PMRect(150, 300, 250, 320), "B").Build();
    UIDList items(builder.GetFrame(0));
    items.Append(builder.GetFrame(1).GetUID());
    const std::vector<uint8> bytes = Export(items);
    const PMRect first = PageItemUtils::GetPasteboardBounds(builder.GetFrame(0));
    const PMRect second = PageItemUtils::GetPasteboardBounds(builder.GetFrame(1));

    const UIDRef target = EmptyDocument();
    const PMPoint topLeft(10, 20);
    UIDList imported;
    ASSERT_EQ(Import(bytes, FirstSpread(target), &imported, &topLeft), kSuccess);
    ASSERT_EQ(imported.Length(), 2);
    // A ends with its corner at (10, 20). B started 50 to the right of A and 200 below it, so the
    // same shift takes its corner to (60, 220).
    const PMPoint shift = topLeft - first.LeftTop();
    PMRect movedFirst = first, movedSecond = second;
    movedFirst.MoveRel(shift.X(), shift.Y());
    movedSecond.MoveRel(shift.X(), shift.Y());
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(imported.GetRef(0)), movedFirst);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(imported.GetRef(1)), movedSecond);

    // Under a page item, the position is still the pasteboard's.
    UIDList nested;
    // The parent here is the imported B, already moved away from where it was built. A point read
    // in the parent's own coordinates would miss (400, 500) on the pasteboard.
    const PMPoint inside(400, 500);
    ASSERT_EQ(Import(Export(UIDList(builder.GetFrame(0))), imported.GetRef(1), &nested, &inside), kSuccess);
    ASSERT_EQ(nested.Length(), 1);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(nested.GetRef(0)).LeftTop(), inside);
}

// A later spread has its own offset on the pasteboard, which the import must take into account
// when it turns the given point into a place under that spread.
TEST_F(SnippetTest, ItemsPlacedOnALaterSpreadLandAtThePasteboardPointGiven)
{
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(100, 100, 200, 150), "A").Build();
    const std::vector<uint8> bytes = Export(UIDList(builder.GetFrame(0)));

    DocumentBuilder two;
    const UIDRef target = two.Pages(2).Build();
    InterfacePtr<ISpreadList> spreads(target, IID_ISPREADLIST);
    const UIDRef second(target.GetDataBase(), spreads->GetNthSpreadUID(1));
    InterfacePtr<IHierarchy> secondSpread(second, IID_IHIERARCHY);
    ASSERT_TRUE(secondSpread);
    // The point is chosen as (50, 60) in the second spread's coordinates and passed on as the
    // pasteboard point it corresponds to.
    const PMPoint onSecond = InnerToPasteboardMatrix(secondSpread).Transform(PMPoint(50, 60));
    // If the two points were equal, the test would pass even with the spread's offset ignored.
    ASSERT_NE(onSecond, PMPoint(50, 60)) << "the second spread lies elsewhere on the pasteboard";
    UIDList imported;
    ASSERT_EQ(Import(bytes, second, &imported, &onSecond), kSuccess);
    ASSERT_EQ(imported.Length(), 1);
    InterfacePtr<IGeometry> item(imported.GetRef(0), IID_IGEOMETRY);
    // The bounds are measured through the item's own matrix up to the pasteboard, so they include
    // the spread's offset and compare directly with the point passed in.
    EXPECT_EQ(item->GetPathBoundingBox(InnerToPasteboardMatrix(item)).LeftTop(), onSecond);
}

TEST_F(SnippetTest, PlugInDataIsRemappedAndSurvivesASessionWithoutThePlugIn)
{
    DocumentBuilder builder;
    ASSERT_TRUE(builder.TextFrame(0, PMRect(0, 0, 50, 50), "one")
                    .TextFrame(0, PMRect(60, 0, 110, 50), "two")
                    .Build()
                    .GetDataBase());
    {
        // The scope lets go of the interface before the export and well before the session is
        // stopped further down.
        InterfacePtr<ITestItemNote> note(builder.GetFrame(0), IID_ITESTITEMNOTE);
        ASSERT_TRUE(note);
        // The partner is the other exported frame, so the snippet contains both ends of the
        // reference and it can be remapped.
        note->Set(42, builder.GetFrame(1).GetUID());
    }
    UIDList items(builder.GetFrame(0));
    items.Append(builder.GetFrame(1).GetUID());
    const std::vector<uint8> bytes = Export(items);
    ASSERT_FALSE(bytes.empty());

    // With the plug-in: the reference follows the copy of its partner.
    UIDList imported;
    ASSERT_EQ(Import(bytes, FirstSpread(EmptyDocument()), &imported), kSuccess);
    {
        InterfacePtr<ITestItemNote> note(imported.GetRef(0), IID_ITESTITEMNOTE);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->GetValue(), 42);
        // The imported list follows the order of export: entry 0 is the copy that carries the
        // note, entry 1 the copy of its partner.
        EXPECT_EQ(note->GetPartner(), imported[1]);
    }

    // Without it: imported, saved, and back in a session that has it again.
    Stop();
    Start(false);
    const UIDRef target = EmptyDocument();
    ASSERT_EQ(Import(bytes, FirstSpread(target), &imported), kSuccess);
    // With no implementation registered for the interface the query gives null, yet the data
    // behind it has to stay with the item for the save below.
    EXPECT_FALSE(InterfacePtr<ITestItemNote>(imported.GetRef(0), IID_ITESTITEMNOTE));
    // The bare UID is kept because it is stored in the saved file and finds the same item again,
    // whereas a UIDRef would point at a database that goes with the session.
    const UID first = imported[0];
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(target, File("without.tzd")), kSuccess);
    Stop();
    // Stopping leaves the sandbox folder in place, so the file saved in the session without the
    // plug-in can be opened in this one.
    Start(true);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(File("without.tzd"), &reopened), kSuccess);
    InterfacePtr<ITestItemNote> note(reopened.GetDataBase(), first, IID_ITESTITEMNOTE);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetValue(), 42);
}

TEST_F(SnippetTest, RefusedExportsAndImportsChangeNothing)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(0, 0, 50, 50), "x").Build();
    IDataBase* db = document.GetDataBase();
    Utils<ISnippetExport> exporter;
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    // A list with a database but no items is the empty case; the next line passes a valid item and
    // no stream, so the two errors are told apart.
    EXPECT_EQ(exporter->ExportToStream(out.get(), UIDList(db)), kSnippetNothingToExportError);
    EXPECT_EQ(exporter->ExportToStream(nullptr, UIDList(builder.GetFrame(0))), kSnippetStreamError);

    // An item listed with its own content travels once.
    InterfacePtr<IHierarchy> frame(builder.GetFrame(0), IID_IHIERARCHY);
    // The frame's child is listed as well, though it already travels inside the frame. Copied as
    // an item of its own it would make the imported list 2 long.
    UIDList withContent(builder.GetFrame(0));
    withContent.Append(frame->GetChildUID(0));
    UIDList imported;
    ASSERT_EQ(Import(Export(withContent), FirstSpread(document), &imported), kSuccess);
    EXPECT_EQ(imported.Length(), 1);
    // Takes the successful import out again before the baseline for the refusals is recorded.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);

    // A document file is a database but no snippet; bytes cut short are nothing at all.
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("plain.tzd")), kSuccess);
    // Dump and step count are taken after the undo and the save, so that a difference at the end
    // can come from the refused imports alone.
    const std::string before = DocumentDumper::Dump(document);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    std::vector<uint8> documentBytes;
    {
        InterfacePtr<IPMStream> in(StreamUtil::CreateFileStreamRead(File("plain.tzd").GetPath()));
        // Seeking to the end answers the file's length; the second seek goes back so that the
        // transfer reads from the first byte.
        const int64 size = in->Seek(0, IPMStream::kSeekFromEnd);
        in->Seek(0, IPMStream::kSeekFromStart);
        documentBytes.resize(static_cast<size_t>(size));
        in->XferBytes(documentBytes.data(), static_cast<int32>(size));
    }
    std::vector<uint8> cut = Export(UIDList(builder.GetFrame(0)));
    cut.resize(cut.size() / 2);
    // Three inputs of different kinds must give the same answer: a sound database that is no
    // snippet, half a snippet, and no bytes at all.
    for (const auto& bytes : {documentBytes, cut, std::vector<uint8>{}})
        EXPECT_EQ(Import(bytes, FirstSpread(document)), kNotASnippetError);
    // The bytes are good this time and the parent's UID names no object in the document, so the
    // error has to be about the parent.
    EXPECT_EQ(Import(Export(UIDList(builder.GetFrame(0))), UIDRef(db, UID(99999))), kSnippetParentError);
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
}

TEST_F(SnippetTest, ALinkedFrameCarriesItsURLThroughTheSnippet)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(72, 72, 300, 200), "Shop").Build();
    IDataBase* db = document.GetDataBase();
    Utils<IHyperlinkUtils> hyperlinks;
    // Takes over the new command, runs it and answers the first item it made. A null or failed
    // command gives an empty UIDRef, whose missing database the assertion below catches.
    const auto made = [](ICommand* command) {
        InterfacePtr<ICommand> held(command);
        return held && CmdUtils::ProcessCommand(held) == kSuccess ? held->GetItemListReference().GetRef(0) : UIDRef();
    };
    // Destination and source come first, because the hyperlink is made by joining the two.
    const UIDRef shop = made(hyperlinks->CreateURLDestinationCmd(db, PMString("shop"), PMString("https://shop.example")));
    const UIDRef source = made(hyperlinks->CreatePageItemSourceCmd(builder.GetFrame(0), PMString("s")));
    ASSERT_TRUE(made(hyperlinks->CreateHyperlinkCmd(source, shop.GetUID(), PMString("l"))).GetDataBase());

    const std::vector<uint8> bytes = Export(UIDList(builder.GetFrame(0)));
    ASSERT_FALSE(bytes.empty());
    const UIDRef target = EmptyDocument();
    UIDList imported;
    ASSERT_EQ(Import(bytes, FirstSpread(target), &imported), kSuccess);
    ASSERT_EQ(imported.Length(), 1);
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(imported.GetRef(0)), "https://shop.example");
    ASSERT_EQ(CmdUtils::Undo(target.GetDataBase()), kSuccess);
    InterfacePtr<IHyperlinkTable> table(target, IID_IHYPERLINKTABLE);
    // The counts are added so that a hyperlink or a destination left behind by the undo would fail
    // the check.
    EXPECT_EQ(table->Count(IHyperlinkTable::kHyperlinks) + table->Count(IHyperlinkTable::kDestinations), 0)
        << "the import's one step takes the link back with the frame";
}

TEST_F(SnippetTest, TextCarriesItsStylesFontsAndColoursByNameIntoTheDocumentItIsPlacedIn)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(72, 72, 300, 200), "Garden Tools 12.50").Build();
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ICommand> red(SwatchUtils::CreateNewSwatchCmd(db, PMString("Sale Red", PMString::kDontTranslateDuringCall),
                                                               RedColour()));
    ASSERT_EQ(CmdUtils::ProcessCommand(red), kSuccess);
    // Once processed, the command lists the swatch it made; the price style below refers to it by
    // this UID.
    const UID swatch = red->GetItemList()->At(0);
    // A heading based on a style of its own, a price style in a colour, a word in a family.
    const AttributeBossList base = Attributes({FontFamily(db, "Noto Serif")});
    // Base alone holds the family. Heading, made next, adds just a size and depends on Base for
    // its font, so an import that dropped the parent style would show in the text.
    const UID baseStyle = StyleUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, PMString("Base"), kInvalidUID, kInvalidUID, &base);
    const AttributeBossList heading = Attributes({TestAttributes::PointSize(20)});
    const UID headingStyle = StyleUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, PMString("Heading"), kInvalidUID, baseStyle, &heading);
    const AttributeBossList price = Attributes({TestAttributes::FillColor(swatch)});
    const UID priceStyle = StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString("Price"), kInvalidUID, kInvalidUID, &price);
    InterfacePtr<ITextModelCmds> commands(builder.GetStory(0), IID_ITEXTMODELCMDS);
    auto tools = boost::make_shared<AttributeBossList>(Attributes({FontFamily(db, "DejaVu Sans")}));
    // "Garden Tools 12.50" has 18 characters: "Tools" is 7 to 11 and "12.50" is 13 to 17. The
    // paragraph style covers the whole text, the price style the number and the family the word.
    for (ICommand* command : {commands->ApplyStyleCmd(0, 18, headingStyle, kParaAttrStrandBoss),
                              commands->ApplyStyleCmd(13, 5, priceStyle, kCharAttrStrandBoss),
                              commands->ApplyCmd(7, 5, tools, kCharAttrStrandBoss)}) {
        InterfacePtr<ICommand> step(command);
        ASSERT_EQ(CmdUtils::ProcessCommand(step), kSuccess);
    }
    // Offsets 0, 7 and 13 sample the three differently set stretches: heading alone, heading with
    // a local family, heading with the price style.
    const std::string original = LookAt(builder.GetStory(0), 0) + " " + LookAt(builder.GetStory(0), 7) + " " +
                                 LookAt(builder.GetStory(0), 13);
    // Noto Serif at offset 0 arrives through Heading's parent, DejaVu Sans at 7 overrides it on
    // the text, and the colour at 13 comes from the character style.
    EXPECT_EQ(original, "Heading/[No character style]/Noto Serif/- Heading/[No character style]/DejaVu Sans/- "
                        "Heading/Price/Noto Serif/Sale Red");
    const std::vector<uint8> bytes = Export(UIDList(builder.GetFrame(0)));

    // A document without them takes them, made by name; one that has a "Heading" keeps its own.
    const UIDRef fresh = EmptyDocument();
    ASSERT_EQ(Import(bytes, FirstSpread(fresh)), kSuccess);
    const UIDRef copied = LastStory(fresh);
    EXPECT_EQ(LookAt(copied, 0) + " " + LookAt(copied, 7) + " " + LookAt(copied, 13), original);
    const std::string dump = DocumentDumper::Dump(fresh);
    EXPECT_NE(dump.find("paragraph-style uid "), std::string::npos) << dump;
    // The entry lists the size and names Base but has no family, so the style came over with its
    // inheritance intact and not flattened into one style.
    EXPECT_NE(dump.find("\"Heading\" based-on \"Base\": 0x1B03 20 pt\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("swatch uid "), std::string::npos);
    EXPECT_NE(dump.find("\"Sale Red\" rgb 204 34 0\n"), std::string::npos) << dump;

    DocumentBuilder otherBuilder;
    const UIDRef other = otherBuilder.Build();
    // This Heading shares the name but has another size and no parent style, so which of the two
    // definitions won can be read from the family.
    const AttributeBossList own = Attributes({TestAttributes::PointSize(30)});
    ASSERT_TRUE(StyleUtils::CreateStyle(other.GetDataBase(), IStyleInfo::kParagraphStyle, PMString("Heading"), kInvalidUID,
                                        kInvalidUID, &own)
                    .IsValid());
    ASSERT_EQ(Import(bytes, FirstSpread(other)), kSuccess);
    EXPECT_EQ(LookAt(LastStory(other), 0), "Heading/[No character style]/-/-") << "the document's own Heading, in no family";

    // Back into its own document: the same styles, families and colours, none made again.
    const std::string before = DocumentDumper::Dump(document);
    ASSERT_EQ(Import(bytes, ParentOf(builder.GetFrame(0))), kSuccess);
    EXPECT_EQ(LookAt(LastStory(document), 0) + " " + LookAt(LastStory(document), 7) + " " + LookAt(LastStory(document), 13),
              original);
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    // A second swatch under the same name would leave the looks above unchanged, because they
    // compare names; counting the list reveals it.
    int32 reds = 0;
    for (int32 n = 0; n < swatches->GetSwatchCount(); ++n)
        if (InterfacePtr<ISwatch> one(db, swatches->GetNthSwatchUID(n), IID_ISWATCH); one && one->GetName() == PMString("Sale Red")) ++reds;
    EXPECT_EQ(reds, 1);
}

TEST_F(SnippetTest, TextSetInAStyleOfAStyleGroupKeepsItInTheDocumentItIsPlacedIn)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(72, 72, 300, 200), "Garden Tools").Build();
    IDataBase* db = document.GetDataBase();
    // "Title" in the group "Cards" of the group "Headings", based on a style of the root.
    const UID headings = StyleUtils::CreateStyleGroup(db, IStyleInfo::kParagraphStyle, PMString("Headings"));
    const UID cards = StyleUtils::CreateStyleGroup(db, IStyleInfo::kParagraphStyle, PMString("Cards"), headings);
    const AttributeBossList base = Attributes({FontFamily(db, "Noto Serif")});
    const UID baseStyle = StyleUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, PMString("Base"), kInvalidUID, kInvalidUID, &base);
    const AttributeBossList title = Attributes({TestAttributes::PointSize(20)});
    // The style has two separate relations to carry over: it sits in the group Cards and is based
    // on Base, which sits outside the groups.
    const UID titleStyle = StyleUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, PMString("Title"), cards, baseStyle, &title);
    ASSERT_TRUE(titleStyle.IsValid());
    InterfacePtr<ITextModelCmds> commands(builder.GetStory(0), IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> apply(commands->ApplyStyleCmd(0, 12, titleStyle, kParaAttrStrandBoss));
    ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    const std::string original = LookAt(builder.GetStory(0), 0);
    ASSERT_EQ(original, "Title/[No character style]/Noto Serif/-");
    const std::vector<uint8> bytes = Export(UIDList(builder.GetFrame(0)));
    // The path is taken from the source document and later looked up in the targets, where the
    // UIDs are different but the group names must match.
    const PMString path = InterfacePtr<IStyleGroupHierarchy>(db, titleStyle, IID_ISTYLEGROUPHIERARCHY)->GetFullPath();

    // A document without the groups takes them with the style; one that has "Headings" alone
    // takes "Cards" into it. Either finds the style by its path after.
    DocumentBuilder withGroupBuilder;
    const UIDRef withGroup = withGroupBuilder.Build();
    // Kept so that the end of the test can look inside this very group, and not just at one of the
    // same name.
    const UID ownHeadings =
        StyleUtils::CreateStyleGroup(withGroup.GetDataBase(), IStyleInfo::kParagraphStyle, PMString("Headings"));
    for (const UIDRef& target : {EmptyDocument(), withGroup}) {
        ASSERT_EQ(Import(bytes, FirstSpread(target)), kSuccess);
        EXPECT_EQ(LookAt(LastStory(target), 0), original);
        InterfacePtr<IStyleGroupManager> styles(
            StyleUtils::QueryStyleGroupManager(target.GetDataBase(), IStyleInfo::kParagraphStyle));
        const UID found = styles->FindByName(path);
        EXPECT_TRUE(found.IsValid());
        // The style found by its path must be the one the text uses; a copy left in the root, with
        // the text set in it, would look the same by name.
        EXPECT_EQ(found, StyleUtils::GetParagraphStyle(InterfacePtr<ITextModel>(LastStory(target), IID_ITEXTMODEL), 0));
        InterfacePtr<IStyleGroupHierarchy> root(styles->QueryRootHierarchy());
        int32 groups = 0;
        // Styles also sit directly under the root, so children are counted only when they are
        // groups.
        for (int32 n = 0; n < root->GetChildCount(); ++n)
            if (InterfacePtr<IStyleGroupHierarchy> child(root->QueryChild(n));
                child && child->GetNodeKind() == IStyleGroupHierarchy::kGroupNode)
                ++groups;
        EXPECT_EQ(groups, 1) << "one group \"Headings\", made or the document's own";
    }
    InterfacePtr<IStyleGroupHierarchy> own(withGroup.GetDataBase(), ownHeadings, IID_ISTYLEGROUPHIERARCHY);
    // One child means Cards was put here; an import that made its own Headings would leave this
    // group empty.
    EXPECT_EQ(own->GetChildCount(), 1) << "\"Cards\" went into the document's own \"Headings\"";
}
