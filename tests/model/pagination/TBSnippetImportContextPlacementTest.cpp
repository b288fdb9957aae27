// The snippet import context's placements: population and grouping, anchoring into a story,
// scaling, moving onto a page or a point of a spread, the layers moved items go to, the
// pagination attributes it stamps, and its walks over items, anchored objects and children.

#include "FailingCommand.h"
#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"

#include "ITBClassFactory.h"
#include "ITBLibraryUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBSnippetImportContext.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBSnippetImportContext.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ILayerPrefs.h"
#include "layout/IPageList.h"
#include "layout/ISpreadLayer.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A product template of the test's own that answers what the test asks of it.
InterfaceFactory*& TemplateFactoryList()
{
    // A static inside a function exists as soon as it is first asked for, so factories can
    // register during static initialisation in any order. The reference lets a registration
    // replace the head of the list.
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTemplatePluginID{0x1917F4};
constexpr ImplementationID kAnsweringTemplateImpl{0x1917F5};
// A global, because the object model creates the template and the test never holds a pointer to
// it. The value outlives a test, so the template fixture's TearDown puts it back to success.
ErrorCode gTemplateAnswer = kSuccess;

// Stands in for the product template: it keeps the items it is given, makes them visibly larger
// when asked to fill them, and answers with the code the test has set.
class AnsweringTemplate : public CPMUnknown<ITBProductStyle> {
public:
    explicit AnsweringTemplate(IPMUnknown* boss) : CPMUnknown<ITBProductStyle>(boss) {}
    bool16 ApplyPostPaginationRules(IHierarchy*, ITBProductGroupWrapper*, PMString*) override { return kTrue; }
    void Initialise(const UIDList& items, ITBProductGroupWrapper*, int32, int32, int16, int32) override
    {
        fItems = items;
    }
    // Filling makes the items 50 points deeper, as text that grows its frames would.
    ErrorCode PopulateAndApplyPaginationRules(PMString* message) override
    {
        *message = PMString("the template's reason", PMString::kDontTranslateDuringCall);
        const PMRect bounds =
            Utils<IGeometryFacade>()->GetItemsBounds(fItems, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        // The width factor is 1 and the height factor is (height + 50) / height: a card 50 points
        // high gets 100 / 50 = 2 and ends up 100 high. The origin is the top left corner, so the
        // items grow downwards and that corner stays put. A height of zero must not come in here,
        // as it is the divisor.
        if (Utils<IGeometryFacade>()->ResizeItems(
                fItems, Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                Transform::TransformOrigin::At(bounds.LeftTop()),
                Geometry::ResizeValue::By(1.0, (bounds.Height() + 50.0) / bounds.Height())) != kSuccess)
            return 1;
        // Answered only after the message is set and the items have grown, so a cancelled or
        // failed filling leaves enlarged items behind as well. The tests rely on this to see
        // whether the context puts them back.
        return gTemplateAnswer;
    }
    UIDList GetUIDList() const override { return fItems; }

private:
    UIDList fItems;
};

const PlugInResources& TemplateResources()
{
    // The one class entry ties kTBProductStyleBoss to AnsweringTemplate for IID_ITBPRODUCTSTYLE.
    // Whoever creates that boss then gets this template without knowing it, provided this plug-in
    // comes before the one that normally supplies it.
    static const PlugInResources resources{
        kTemplatePluginID,
        "snippet-context-template",
        {{kTBProductStyleBoss, kInvalidClass, {{IID_ITBPRODUCTSTYLE, kAnsweringTemplateImpl}}}},
        {},
        {},
        {}};
    return resources;
}

PlugIn* TemplatePlugIn()
{
    // Static, so the pointer handed to the host stays valid from one test to the next.
    static PlugIn plugIn(&TemplateResources, &TemplateFactoryList);
    return &plugIn;
}

}  // namespace

// Stands at file scope, which is why the unnamed namespace is closed before it and opened again
// after it. The names from that namespace can still be used here, as it is the same source file.
TZ_DEFINE_IMPLEMENTATION_(TemplateFactoryList, AnsweringTemplate, kAnsweringTemplateImpl, nullptr)

namespace {

// Refuses nothing and does nothing: a command of the class is answered as done, as a host
// command on a locked item would leave it.
class IgnoredCommand : public FailingCommand {
public:
    // Takes effect for as long as the object lives, like its base class, so the scope it is
    // declared in decides which commands are swallowed.
    explicit IgnoredCommand(ClassID command) : FailingCommand(command, 0), fIgnored(command) {}
    InterceptResult InterceptProcessCommand(ICommand* command) override
    {
        // Handled means that the host takes the command as done and does not carry it out. The
        // caller sees success although nothing has changed, and commands of other classes go
        // through as usual.
        return ::GetClass(command) == fIgnored ? kCmdHandled : kCmdNotHandled;
    }

private:
    ClassID fIgnored;
};

// Measured in pasteboard coordinates, which all spreads share, so bounds taken on the scratch
// spread and on a page can be compared directly.
PMRect Bounds(const UIDList& items)
{
    return Utils<IGeometryFacade>()->GetItemsBounds(items, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

PMRect Bounds(const UIDRef& item)
{
    return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

// Works for pages as well as page items. A reference without a hierarchy gives kInvalidUID instead
// of failing, so a test that compares two results should know that at least one of them is real.
UID SpreadOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
}

// Records the UIDs it is shown; says stop at the `stopAt`-th visit (1-based; 0: never).
class RecordingWalker : public TBSnippetImportContextWalker {
public:
    explicit RecordingWalker(int32 stopAt = 0) : fStopAt(stopAt) {}
    bool16 ManipulateItem(IHierarchy* item) override
    {
        fVisited.push_back(::GetUID(item));
        // The visit is recorded before the count is compared, so the item at which the walk is
        // told to stop is in the list too. With stopAt 2 the sizes are 1 and 2, and the second
        // call says stop; with 0 it never does, as the size is at least 1 here.
        return static_cast<int32>(fVisited.size()) == fStopAt ? kFalse : kTrue;
    }
    std::vector<UID> fVisited;

private:
    int32 fStopAt;
};

class TBSnippetImportContextPlacementTest : public ModelHostTest {
protected:
    TBSnippetImportContextPlacementTest() : ModelHostTest("snippetplace") {}

    // Supplies the pagination attributes that the tests read back from page items through
    // PaginationModuleDouble::Of.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void TearDown() override
    {
        // The context goes first, while the document that holds its scratch items is still open;
        // then the document, then the host. A test that closes the document itself must clear
        // fDocument, or it would be closed a second time here.
        fContext.reset();
        if (fDocument.GetDataBase()) DocumentManager::Get().CloseDocument(fDocument);
        ModelHostTest::TearDown();
    }

    static InterfacePtr<ITBSnippetImportContext> NewContext()
    {
        // Every call creates a new object, so two contexts share neither items nor scratch spread
        // through this helper. The returned pointer owns the reference.
        return InterfacePtr<ITBSnippetImportContext>(static_cast<ITBSnippetImportContext*>(
            CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
    }
    // For the walk, which is called on the concrete class. The cast holds because NewContext
    // creates the boss this class implements; the pointer is borrowed and ends with fContext.
    TBSnippetImportContext* Context() { return static_cast<TBSnippetImportContext*>(fContext.get()); }

    // A snippet file of `count` text frames, 100 x 50 each, 20 points apart.
    fs::path WriteSnippet(const char* name, int32 count)
    {
        DocumentBuilder builder;
        builder.Pages(1);
        // Frame i starts at 36 + 120 * i: the first spans 36 to 136 and the second 156 to 256. Two
        // cards together measure 220 x 50, three 340 x 50. The text "card" is 4 characters long,
        // which the copying test counts on.
        for (int32 i = 0; i < count; ++i) builder.TextFrame(0, PMRect(36 + 120 * i, 36, 136 + 120 * i, 86), "card");
        const UIDRef document = builder.Build();
        EXPECT_NE(document, UIDRef::gNull);
        UIDList frames(document.GetDataBase());
        for (int32 i = 0; i < count; ++i) frames.Append(builder.GetFrame(i).GetUID());
        const fs::path file = fSandbox / name;
        Utils<ITBUtils>()->ExportPageItemsToFile(IDFile(file), frames, INXOptions());
        // The source document is closed before the file is used, so what a test finds later can
        // come from the snippet file only.
        DocumentManager::Get().CloseDocument(document);
        return file;
    }
    static std::string Bytes(const fs::path& file)
    {
        // Binary mode, so that no platform alters line ends: the bytes are used as a snippet
        // stream and as a library asset and have to match the file exactly.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static PMString Path(const fs::path& file) { return FileUtils::SysFileToPMString(IDFile(file)); }

    // The caller's document: `pages` pages, one to a spread, a text frame on the first.
    void MakeDocument(int32 pages)
    {
        // The builder is a member because the story and the frame are asked of it later. "Price: "
        // is 7 characters, so position 7 is the end of the text, just before the story's closing
        // return. A test that makes a second document must assign a fresh builder first.
        fDocument = fBuilder.Pages(pages).TextFrame(0, PMRect(36, 400, 336, 500), "Price: ").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fContext = NewContext();
        ASSERT_TRUE(fContext);
    }
    void Import(const fs::path& snippet)
    {
        // Imports by full path, without options or library. Importing again replaces the context's
        // list of items, so a test can go from two cards to one with the same context. An ASSERT
        // only leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        const TBError imported = fContext->ImportSnippetOrLibraryItem(nullptr, nullptr, Path(snippet), fDocument);
        ASSERT_EQ(imported.GetErrorCode(), kSuccess) << imported.GetErrorText().GetUTF8String();
    }
    InterfacePtr<ITextModel> Story() { return InterfacePtr<ITextModel>(fBuilder.GetStory(0), IID_ITEXTMODEL); }
    UIDRef PageSpread(int32 index)
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef page(fDocument.GetDataBase(), pages->GetNthPageUID(index));
        // Pages are built one to a spread, so different indexes give different spreads and the
        // result tells on which page's spread an item lies.
        return UIDRef(fDocument.GetDataBase(), SpreadOf(page));
    }
    PMRect PageBounds(int32 index)
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return Bounds(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(index)));
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    InterfacePtr<ITBSnippetImportContext> fContext;
};

TEST_F(TBSnippetImportContextPlacementTest, ImportingANameThatGivesNothingAnswersTheName)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    for (const char* name : {"Gone.tzsnip", ""}) {
        const TBError missing = fContext->ImportSnippetOrLibraryItem(nullptr, nullptr, PMString(name), fDocument);
        EXPECT_EQ(missing.GetErrorCode(), kTBSnippetFileErr) << name;
        // The message repeats the name in quotation marks as it was given, so the user can see
        // which snippet was asked for.
        EXPECT_NE(missing.GetErrorText().GetUTF8String().find(std::string("\"") + name + "\""), std::string::npos)
            << missing.GetErrorText().GetUTF8String();
        EXPECT_EQ(fContext->GetUIDList().Length(), 0);
    }
    // The same context is used again: a failed import leaves no items behind and does not keep a
    // later one from working.
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Two.tzsnip", 2)));
    EXPECT_EQ(fContext->GetUIDList().Length(), 2);
    EXPECT_EQ(fContext->GetUIDList().GetDataBase(), fDocument.GetDataBase()) << "into the caller's document";
}

// A name that is no path is looked for in the options' snippet folder, never outside it.
TEST_F(TBSnippetImportContextPlacementTest, ANameIsFoundInTheOptionsSnippetFolder)
{
    const fs::path folder = fSandbox / "Snippets";
    fs::create_directories(folder);
    fs::copy_file(WriteSnippet("Card.tzsnip", 2), folder / "Card.tzsnip");
    // Written into the sandbox, one level above the snippet folder. The file really exists there,
    // so the failure at the end comes from refusing to leave the folder and not from a missing
    // file.
    WriteSnippet("Outside.tzsnip", 1);
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    InterfacePtr<ITBPaginationOptions> options(
        static_cast<ITBPaginationOptions*>(CreateObject(kTBPaginationOptionsBoss, IID_ITBPAGINATIONOPTIONS)));
    ASSERT_TRUE(options);
    // Asset type 1 goes with a snippet folder; the library test sets 0 together with a library
    // location.
    options->SetAssetType(static_cast<ITBPaginationOptions::eAssetType>(1));
    options->SetSnippetFolderLocation(Path(folder));
    ASSERT_EQ(fContext->ImportSnippetOrLibraryItem(options, nullptr, PMString("Card.tzsnip"), fDocument).GetErrorCode(),
              kSuccess);
    EXPECT_EQ(fContext->GetUIDList().Length(), 2);
    // From the folder this path leads to the existing Outside.tzsnip, and the answer is still the
    // code for a snippet that cannot be found.
    EXPECT_EQ(
        fContext->ImportSnippetOrLibraryItem(options, nullptr, PMString("../Outside.tzsnip"), fDocument).GetErrorCode(),
        kTBSnippetFileErr);
}

// Library items: the asset of that name in the options' library, open in the host.
TEST_F(TBSnippetImportContextPlacementTest, ALibraryItemIsImportedFromTheOptionsLibrary)
{
    const std::string bytes = Bytes(WriteSnippet("Card.tzsnip", 2));
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    InterfacePtr<ILibraryService> service(Utils<ITBLibraryUtils>()->QueryLibraryService());
    ASSERT_TRUE(service);
    ILibrary* made = nullptr;
    const fs::path file = fSandbox / "Cards.indl";
    ASSERT_EQ(service->CreateLibrary(IDFile(file), &made), kSuccess);
    // Takes over the reference that CreateLibrary handed out through the plain pointer, so it is
    // released when the test ends. Until then the library stays open for the import below.
    InterfacePtr<ILibrary> library(made);
    InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
    ASSERT_EQ(assets->AddAsset(PMString("Card"), std::vector<uint8>(bytes.begin(), bytes.end()), nullptr), kSuccess);
    InterfacePtr<ITBPaginationOptions> options(
        static_cast<ITBPaginationOptions*>(CreateObject(kTBPaginationOptionsBoss, IID_ITBPAGINATIONOPTIONS)));
    options->SetAssetType(static_cast<ITBPaginationOptions::eAssetType>(0));
    options->SetLibraryLocation(Path(file));
    ASSERT_EQ(fContext->ImportSnippetOrLibraryItem(options, nullptr, PMString("Card"), fDocument).GetErrorCode(),
              kSuccess);
    EXPECT_EQ(fContext->GetUIDList().Length(), 2);
    // The library is found but holds no asset of this name; the error is the one a missing snippet
    // file gives, again with the name in it.
    const TBError missing = fContext->ImportSnippetOrLibraryItem(options, nullptr, PMString("Mug"), fDocument);
    EXPECT_EQ(missing.GetErrorCode(), kTBSnippetFileErr);
    EXPECT_NE(missing.GetErrorText().GetUTF8String().find("\"Mug\""), std::string::npos);
}

// The text of the one imported text frame goes into the story in its place.
TEST_F(TBSnippetImportContextPlacementTest, CopyingContentInsertsTheFramesTextOnly)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    InterfacePtr<ITextModel> story = Story();
    const int32 length = story->TotalLength();
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Two.tzsnip", 2)));
    int32 inserted = -1;
    // Two items are refused with code 1, and nothing is inserted: there must be exactly one text
    // frame whose text can be taken.
    EXPECT_EQ(fContext->CopyContentIntoTextFlow(story, 0, &inserted).GetErrorCode(), 1);
    EXPECT_EQ(story->TotalLength(), length);

    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("One.tzsnip", 1)));
    ASSERT_EQ(fContext->CopyContentIntoTextFlow(story, 7, &inserted).GetErrorCode(), kSuccess);
    // The 4 characters of "card" go in without the closing return of their own story, or the count
    // would be 5 and the target would gain a paragraph.
    EXPECT_EQ(inserted, 4);
    // The last character of a story is its closing return, hence the minus 1: 7 characters of
    // "Price: " and 4 of "card" remain. The call after this one shows that the count may be left
    // out with a null pointer.
    EXPECT_EQ(story->GetText(0, story->TotalLength() - 1), WideString("Price: card"));
    EXPECT_EQ(fContext->CopyContentIntoTextFlow(story, 0, nullptr).GetErrorCode(), kSuccess);
}

// A rule's snippet: imported into the scratch spread of the caller's document, stamped and
// centred at the top of that spread, out of the document's pages.
TEST_F(TBSnippetImportContextPlacementTest, ARulesSnippetIsStampedAndCentredAtTheTopOfTheScratchSpread)
{
    const std::string bytes = Bytes(WriteSnippet("Rule.tzsnip", 2));
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    // The command serves as a carrier: its boss offers the attributes interface, so values can be
    // put together without a page item to hold them. It is never processed here.
    InterfacePtr<ICommand> carrier(CmdUtils::CreateCommand(kTBPaginationAttributesCmdBoss));
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(carrier, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    const PMString key("0x92100kTestKey", PMString::kDontTranslateDuringCall);
    attributes->SetAttribute(key, PMString("rule", PMString::kDontTranslateDuringCall));
    // The stream reads from the string's memory, so bytes must live at least as long as the stream
    // does.
    InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
    ASSERT_EQ(fContext->ImportAndPopulateSnippet2(stream.get(), nullptr, attributes, nullptr, fDocument).GetErrorCode(),
              kSuccess);
    const UIDList items = fContext->GetUIDList();
    ASSERT_EQ(items.Length(), 2);
    PMString value;
    // The second item is looked at on purpose, since stamping just the first would otherwise go
    // unnoticed.
    EXPECT_TRUE(PaginationModuleDouble::Of(items.GetRef(1))->GetAttribute(key, value));
    const UIDRef spread(fDocument.GetDataBase(), SpreadOf(items.GetRef(0)));
    EXPECT_NE(spread.GetUID(), PageSpread(0).GetUID());
    // The top centre of both cards taken together has to meet that of the spread; a single card
    // would sit to one side of it.
    EXPECT_EQ(Bounds(items).GetPoint(PMRect::kTopCenter), Bounds(spread).GetPoint(PMRect::kTopCenter));
}

TEST_F(TBSnippetImportContextPlacementTest, PaginationAttributesAreStampedOnEveryItemAndUndoTakesThemBack)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Two.tzsnip", 2)));
    InterfacePtr<ICommand> carrier(CmdUtils::CreateCommand(kTBPaginationAttributesCmdBoss));
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(carrier, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    ASSERT_TRUE(attributes);
    const PMString key("0x92100kTestKey", PMString::kDontTranslateDuringCall);
    attributes->SetAttribute(key, PMString("stamped", PMString::kDontTranslateDuringCall));

    ASSERT_EQ(fContext->ApplyPaginationRules(attributes).GetErrorCode(), kSuccess);
    const UIDList items = fContext->GetUIDList();
    for (int32 i = 0; i < items.Length(); ++i) {
        PMString value;
        ASSERT_TRUE(PaginationModuleDouble::Of(items.GetRef(i))->GetAttribute(key, value)) << i;
        EXPECT_EQ(value.GetUTF8String(), "stamped");
    }
    // One undo step takes the stamp off both items, so the attributes have to be set as a single
    // step. The import is a step of its own: the items are still there to be asked.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    for (int32 i = 0; i < items.Length(); ++i) {
        PMString value;
        EXPECT_FALSE(PaginationModuleDouble::Of(items.GetRef(i))->GetAttribute(key, value)) << i;
    }
}

TEST_F(TBSnippetImportContextPlacementTest, PopulatingWithoutAProductGroupsSeveralItems)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("One.tzsnip", 1)));
    const UIDList one = fContext->GetUIDList();
    ASSERT_EQ(fContext->Populate(nullptr).GetErrorCode(), kSuccess);
    EXPECT_EQ(fContext->GetUIDList().GetRef(0), one.GetRef(0)) << "one item stays as it is";

    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Three.tzsnip", 3)));
    const PMRect before = Bounds(fContext->GetUIDList());
    // With several items the context groups them and its list then names the group instead of the
    // members. The group has to cover the same 340 x 50 points, so grouping must not shift
    // anything.
    ASSERT_EQ(fContext->Populate(nullptr).GetErrorCode(), kSuccess);
    ASSERT_EQ(fContext->GetUIDList().Length(), 1);
    InterfacePtr<IHierarchy> group(fContext->GetUIDList().GetRef(0), IID_IHIERARCHY);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetChildCount(), 3);
    EXPECT_EQ(Bounds(fContext->GetUIDList()), before);
}

TEST_F(TBSnippetImportContextPlacementTest, AnchoringPutsTheItemsIntoTheStoryAtTheirCharacter)
{
    // Mode 1 puts the anchor in a paragraph of its own, so a return follows the anchor character;
    // mode 0 inserts the anchor character alone. The third case has a single item, which is
    // anchored without a group.
    const struct {
        int16 fMode;
        int32 fCount;
        std::u16string fInserted;
    } cases[] = {{1, 2, u"\uFFFC\r"}, {0, 2, u"\uFFFC"}, {0, 1, u"\uFFFC"}};
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
        ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Card.tzsnip", c.fCount)));
        InterfacePtr<ITextModel> story = Story();
        const int32 length = story->TotalLength();
        const UIDList imported = fContext->GetUIDList();
        UIDRef anchored;
        const TBError result =
            fContext->PopulateAndAnchorSnippet(PMString("Card"), story, 7, c.fMode, nullptr, anchored, 1.0, 1.0, 0);
        ASSERT_EQ(result.GetErrorCode(), kSuccess) << result.GetErrorText().GetUTF8String();
        EXPECT_EQ(story->TotalLength(), length + static_cast<int32>(c.fInserted.size())) << c.fMode;
        EXPECT_EQ(story->GetText(7, static_cast<int32>(c.fInserted.size())), WideString(c.fInserted));
        InterfacePtr<IItemStrand> owned(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        // The story does not own the page item directly: the object owned at position 7 is a
        // wrapper for the anchor, and the item is its first child. That is why the child is
        // compared with the reference handed back.
        InterfacePtr<IHierarchy> anchor(fDocument.GetDataBase(), owned->GetOwnedUID(7), IID_IHIERARCHY);
        ASSERT_TRUE(anchor) << "an object sits on the anchor character";
        EXPECT_EQ(anchor->GetChildUID(0), anchored.GetUID());
        // Location gives a negative value for a UID that is not in the list. One card keeps its
        // UID and is found; two cards are anchored as a new group, whose UID was not among the
        // imported ones.
        EXPECT_EQ(imported.Location(anchored.GetUID()) >= 0, c.fCount == 1) << "several items anchor as their group";
        // The context is dropped while the document is still open, because dropping it clears its
        // scratch items. An anchored item has left the scratch spread and must not be cleared with
        // them.
        fContext.reset();
        EXPECT_TRUE(InterfacePtr<IHierarchy>(anchored, IID_IHIERARCHY)) << "the anchored item outlives the context";
        DocumentManager::Get().CloseDocument(fDocument);
        // Clears the reference so that TearDown does not close the document again, and renews the
        // builder so that the next pass gets its own frame and story at index 0.
        fDocument = UIDRef();
        fBuilder = DocumentBuilder();
    }
}

TEST_F(TBSnippetImportContextPlacementTest, ScalingChangesOnlyTheDimensionWhoseFactorIsNotOne)
{
    // Both settings for the content must give the same outer size: the frame goes from 100 to 200
    // points in width for the factor 2, and the height stays at 50 for the factor 1.
    for (const int16 scaleContent : {0, 1}) {
        ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
        ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Card.tzsnip", 1)));
        UIDRef anchored;
        ASSERT_EQ(
            fContext
                ->PopulateAndAnchorSnippet(PMString("Card"), Story(), 0, 0, nullptr, anchored, 2.0, 1.0, scaleContent)
                .GetErrorCode(),
            kSuccess);
        const PMRect bounds = Bounds(anchored);
        EXPECT_EQ(bounds.Width(), 200.0) << scaleContent;
        EXPECT_EQ(bounds.Height(), 50.0) << scaleContent;
        fContext.reset();
        DocumentManager::Get().CloseDocument(fDocument);
        fDocument = UIDRef();
        fBuilder = DocumentBuilder();
    }
}

TEST_F(TBSnippetImportContextPlacementTest, AnchoringThatFailsPartWayLeavesTheStoryAndTheItemsAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Card.tzsnip", 1)));
    InterfacePtr<ITextModel> story = Story();
    const int32 length = story->TotalLength();
    const UIDRef item = fContext->GetUIDList().GetRef(0);
    const UID scratch = SpreadOf(item);
    {
        // Refuses the command that turns the frame into an anchored object. By then the anchor
        // character is in the story, so the context has to take it out again, which the length
        // below confirms. The block ends the refusal before the second attempt.
        FailingCommand refuse(kChangeILGCmdBoss, 1);
        EXPECT_NE(fContext->AnchorSnippet(story, 3, 1).GetErrorCode(), kSuccess);
    }
    EXPECT_EQ(story->TotalLength(), length) << "no stray anchor";
    EXPECT_EQ(SpreadOf(item), scratch) << "still on the scratch spread";
    // The item list must have survived the failure, as nothing is imported again before this
    // attempt.
    EXPECT_EQ(fContext->AnchorSnippet(story, 3, 1).GetErrorCode(), kSuccess) << "and can be anchored after all";

    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Other.tzsnip", 1)));
    // A position beyond the end of the story and a context without items both come back as an
    // error value; no exception reaches the caller.
    EXPECT_EQ(fContext->AnchorSnippet(story, story->TotalLength() + 5, 0).GetErrorCode(), kTBUnhandledExceptionErr);
    InterfacePtr<ITBSnippetImportContext> fresh = NewContext();
    EXPECT_EQ(fresh->AnchorSnippet(story, 0, 0).GetErrorCode(), kTBUnhandledExceptionErr) << "nothing to anchor";
}

// The product template of the test's own, in place of the plug-in's.
class TBSnippetImportContextTemplateTest : public TBSnippetImportContextPlacementTest {
protected:
    // Loaded ahead of the regular plug-ins, so the class entry of the test's template is the one
    // that counts when a product template is created.
    std::vector<PlugIn*> EarlierPlugIns() const override { return {TemplatePlugIn()}; }
    void TearDown() override
    {
        // Set back before the base class tears down, so the next test starts with a template that
        // succeeds even when this one has failed part way.
        gTemplateAnswer = kSuccess;
        TBSnippetImportContextPlacementTest::TearDown();
    }
};

TEST_F(TBSnippetImportContextTemplateTest, ACancelledPopulationGivesTwoAndAFailedOneItsReason)
{
    const fs::path snippet = WriteSnippet("Card.tzsnip", 1);
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    ASSERT_NO_FATAL_FAILURE(Import(snippet));
    ITBProductGroupWrapper* wrapper = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    // The test holds its own reference, given back by Release at the end, so the wrapper lasts
    // through all the calls made with it, on two different contexts.
    wrapper->AddRef();
    InterfacePtr<ITextModel> story = Story();
    const int32 length = story->TotalLength();

    gTemplateAnswer = 2;
    // Code 2 from the template means cancelled and is passed on as it is. Other failures, such as
    // the 7 further down, are turned into kTBSnippetPopulateErr with the template's message.
    EXPECT_EQ(fContext->Populate(wrapper).GetErrorCode(), 2);
    UIDRef anchored;
    EXPECT_EQ(
        fContext->PopulateAndAnchorSnippet(PMString("Card"), story, 0, 1, wrapper, anchored, 1, 1, 0).GetErrorCode(),
        2);
    // Population comes before anchoring, so a cancelled one ends the call before the story is
    // touched.
    EXPECT_EQ(story->TotalLength(), length) << "nothing anchored";
    InterfacePtr<ITBSnippetImportContext> measuring = NewContext();
    PMRect bounds;
    EXPECT_EQ(measuring->ImportSnippet(Path(snippet), wrapper, bounds, UIDRef()).GetErrorCode(), 2);
    EXPECT_EQ(bounds.Width(), 100.0) << "the bounds are set all the same";

    // Measured filled, left unfilled: the same snippet twice is imported once.
    gTemplateAnswer = kSuccess;
    ASSERT_EQ(measuring->ImportSnippet(Path(snippet), wrapper, bounds, UIDRef()).GetErrorCode(), kSuccess);
    // The template made the card 50 points deeper, so the measured height is 50 + 50 = 100 and not
    // the 50 of the file.
    EXPECT_EQ(bounds.Height(), 100.0);
    const UIDList imported = measuring->GetUIDList();
    EXPECT_EQ(Bounds(imported).Height(), 50.0) << "the scratch items went back to what was imported";
    // Measuring again has to give 100, not 150: it starts from the items as imported because the
    // first filling was taken back. The UID compared below shows that they are the very same items
    // and not a new import.
    ASSERT_EQ(measuring->ImportSnippet(Path(snippet), wrapper, bounds, UIDRef()).GetErrorCode(), kSuccess);
    EXPECT_EQ(bounds.Height(), 100.0);
    EXPECT_EQ(measuring->GetUIDList().GetRef(0), imported.GetRef(0));

    gTemplateAnswer = 7;
    PMReal x = 0.0, y = 0.0;
    const TBError failed = fContext->PopulateAndMoveIntoPosition(PMString("Card"), 0, x, y, wrapper, 1, 1, 0);
    // The caller learns both what and why: the message names the snippet and carries the reason
    // the template gave.
    EXPECT_EQ(failed.GetErrorCode(), kTBSnippetPopulateErr);
    const std::string text = failed.GetErrorText().GetUTF8String();
    EXPECT_NE(text.find("\"Card\""), std::string::npos) << text;
    EXPECT_NE(text.find("the template's reason"), std::string::npos) << text;
    wrapper->Release();
}

TEST_F(TBSnippetImportContextPlacementTest, MovingIntoPositionPutsTheTopLeftCornerOnThePagePoint)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(2));
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Card.tzsnip", 2)));
    // With two pages the valid indexes are 0 and 1, so these are the nearest values outside on
    // either side. The items must be left ready for use, as the successful call below follows
    // without another import.
    for (const int32 page : {-1, 2}) {
        PMReal x = 36.0, y = 72.0;
        const TBError outside = fContext->PopulateAndMoveIntoPosition(PMString("Card"), page, x, y, nullptr, 1, 1, 0);
        EXPECT_EQ(outside.GetErrorCode(), kTBSnippetPageIndexErr);
        EXPECT_NE(outside.GetErrorText().GetUTF8String().find(std::to_string(page)), std::string::npos)
            << outside.GetErrorText().GetUTF8String();
    }
    PMReal x = 36.0, y = 72.0;
    ASSERT_EQ(fContext->PopulateAndMoveIntoPosition(PMString("Card"), 1, x, y, nullptr, 1.0, 1.0, 0).GetErrorCode(),
              kSuccess);
    const UIDList items = fContext->GetUIDList();
    // Moving keeps the items separate, unlike anchoring, which needs one object for one character
    // and so makes a group.
    ASSERT_EQ(items.Length(), 2) << "moved as they are, not grouped";
    const PMRect page = PageBounds(1);
    // The point is measured from the page's own corner, not from the spread or the pasteboard, so
    // the page's left top is added to 36 and 72.
    EXPECT_EQ(Bounds(items).LeftTop(), page.LeftTop() + PMPoint(36.0, 72.0));
    EXPECT_EQ(SpreadOf(items.GetRef(0)), PageSpread(1).GetUID());
    fContext.reset();
    EXPECT_EQ(SpreadOf(items.GetRef(1)), PageSpread(1).GetUID()) << "the moved items stay when the context goes";

    // A caller may close its document before it lets the context go.
    fContext = NewContext();
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Late.tzsnip", 1)));
    // The reverse of the order in TearDown: the context still lists items of a document that has
    // gone, and letting it go must not reach into the closed database.
    DocumentManager::Get().CloseDocument(fDocument);
    fDocument = UIDRef();
    fContext.reset();
}

TEST_F(TBSnippetImportContextPlacementTest, ImportingIntoPositionPutsTheChosenPointOfTheItemsOnTheTarget)
{
    const std::string bytes = Bytes(WriteSnippet("Card.tzsnip", 2));
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    const UIDRef spread = PageSpread(0);
    const struct {
        PMRect::PointIndex fIndex;
        PMPoint fTarget;
    } cases[] = {{PMRect::kCenter, PMPoint(300, 300)}, {PMRect::kTopLeft, PMPoint(50, 60)}};
    for (const auto& c : cases) {
        // A stream is used up by one import, so every pass opens a new one on the same bytes.
        InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
        // The call takes a pointer to a point that it may change, so it gets a copy and the table
        // keeps the expected value.
        PMPoint target = c.fTarget;
        UIDList placed;
        const TBError result =
            fContext->ImportSnippetIntoPosition(stream.get(), spread, &target, nullptr, placed, c.fIndex);
        ASSERT_EQ(result.GetErrorCode(), kSuccess) << result.GetErrorText().GetUTF8String();
        ASSERT_EQ(placed.Length(), 2);
        // The chosen point belongs to the bounds of all placed items. For the centre at (300,
        // 300), two cards of 220 x 50 together lie between 190 and 410 across and 275 and 325
        // down.
        EXPECT_EQ(Bounds(placed).GetPoint(c.fIndex), c.fTarget) << c.fIndex;
        EXPECT_EQ(SpreadOf(placed.GetRef(0)), spread.GetUID());
    }
    // A layer of the spread names the spread it lies on.
    {
        InterfacePtr<IHierarchy> frame(fBuilder.GetFrame(0), IID_IHIERARCHY);
        // A layer can be given in place of a spread. The spread is then found from it, and the
        // items must end up on that very layer, as the last check of this block shows.
        const UIDRef layer(fDocument.GetDataBase(), frame->GetLayerUID());
        InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
        PMPoint target(40, 50);
        UIDList placed;
        ASSERT_EQ(fContext->ImportSnippetIntoPosition(stream.get(), layer, &target, nullptr, placed, PMRect::kTopLeft)
                      .GetErrorCode(),
                  kSuccess);
        EXPECT_EQ(Bounds(placed).LeftTop(), target);
        InterfacePtr<IHierarchy> item(placed.GetRef(0), IID_IHIERARCHY);
        EXPECT_EQ(item->GetLayerUID(), layer.GetUID());
    }
    // Without a point the items are centred on the spread.
    InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
    UIDList placed;
    // Top left is passed as the chosen point, but without a target it has no effect: the items are
    // centred.
    ASSERT_EQ(fContext->ImportSnippetIntoPosition(stream.get(), spread, nullptr, nullptr, placed, PMRect::kTopLeft)
                  .GetErrorCode(),
              kSuccess);
    EXPECT_EQ(Bounds(placed).GetPoint(PMRect::kCenter), Bounds(spread).GetPoint(PMRect::kCenter));
    UIDList none;
    // A file that is missing has a code of its own here, unlike the import by name, which answers
    // kTBSnippetFileErr.
    EXPECT_EQ(fContext
                  ->ImportSnippetIntoPosition(IDFile(fSandbox / "Gone.tzsnip"), spread, nullptr, nullptr, none,
                                              PMRect::kTopLeft)
                  .GetErrorCode(),
              kTBFileNotFoundErr);
}

TEST_F(TBSnippetImportContextPlacementTest, ItemsThatDoNotMoveEndTheAlignmentWithAnError)
{
    const std::string bytes = Bytes(WriteSnippet("Card.tzsnip", 1));
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
    PMPoint target(400, 400);
    UIDList placed;
    // The move is reported as done but does not happen. The error can therefore come only from
    // comparing where the items are with where they should be, not from the result of the command.
    IgnoredCommand stuck(kTransformPageItemsCmdBoss);
    EXPECT_EQ(
        fContext->ImportSnippetIntoPosition(stream.get(), PageSpread(0), &target, nullptr, placed, PMRect::kTopLeft)
            .GetErrorCode(),
        kTBSnippetNotAlignedErr);
}

TEST_F(TBSnippetImportContextPlacementTest, AFailedInsertionLeavesTheItemsOnTheScratchSpread)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(2));
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Card.tzsnip", 2)));
    const UIDRef item = fContext->GetUIDList().GetRef(0);
    const UID scratch = SpreadOf(item);
    {
        // Refuses the step that gives the items their new parent. An item already taken from its
        // old one would then belong to no spread, so the context has to put it back on the scratch
        // spread.
        FailingCommand refuse(kAddToHierarchyCmdBoss, 1);
        PMReal x = 0.0, y = 0.0;
        EXPECT_EQ(fContext->PopulateAndMoveIntoPosition(PMString("Card"), 0, x, y, nullptr, 1, 1, 0).GetErrorCode(),
                  kTBMessageErr);
    }
    EXPECT_EQ(SpreadOf(item), scratch) << "never outside any spread";
}

TEST_F(TBSnippetImportContextPlacementTest, MovedItemsKeepTheirLayerOnlyWhenThePreferenceSaysSo)
{
    const fs::path snippet = WriteSnippet("Card.tzsnip", 1);
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    // A new layer in front, which becomes the active one.
    InterfacePtr<ICommand> newLayer(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Top")));
    ASSERT_EQ(CmdUtils::ProcessCommand(newLayer.get()), kSuccess);
    const UID top = newLayer->GetItemListReference()[0];
    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    // Picks the document's other layer without relying on whether a new layer is listed first or
    // last.
    const UID first = layers->GetNthLayerUID(0) == top ? layers->GetNthLayerUID(1) : layers->GetNthLayerUID(0);
    ASSERT_EQ(layers->GetActiveLayerUID(), top);
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ILayerPrefs> prefs(workspace, IID_ILAYERPREFS);
    ASSERT_TRUE(prefs);
    EXPECT_FALSE(prefs->GetPasteRemembersLayers()) << "off by default";

    // An item lies on a spread layer, which exists separately for every spread, so its UID changes
    // when the item moves to another spread. The document layer behind it is what can be compared
    // before and after.
    const auto docLayerOf = [this](const UIDRef& item) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        InterfacePtr<ISpreadLayer> layer(fDocument.GetDataBase(), hierarchy->GetLayerUID(), IID_ISPREADLAYER);
        return layer ? layer->GetDocLayerUID() : kInvalidUID;
    };
    // True comes first, so the loop ends with the preference back at its default of false.
    for (const bool16 keep : {kTrue, kFalse}) {
        prefs->SetPasteRemembersLayers(keep);
        fContext = NewContext();
        ASSERT_NO_FATAL_FAILURE(Import(snippet));
        const UIDRef item = fContext->GetUIDList().GetRef(0);
        ASSERT_EQ(docLayerOf(item), top) << "imports come in on the active layer";
        // Another layer active by the time the items move.
        InterfacePtr<ICommand> activate(
            LayerCommandUtils::CreateSetActiveLayerCmd(UIDRef(fDocument.GetDataBase(), first)));
        ASSERT_EQ(CmdUtils::ProcessCommand(activate.get()), kSuccess);
        PMReal x = 10.0, y = 10.0;
        ASSERT_EQ(fContext->PopulateAndMoveIntoPosition(PMString("Card"), 0, x, y, nullptr, 1, 1, 0).GetErrorCode(),
                  kSuccess);
        // The item came in on "Top" and the other layer was active when it moved. With the
        // preference on it stays on "Top"; with it off it goes to the active layer.
        EXPECT_EQ(docLayerOf(item), keep ? top : first) << keep;
        // Makes "Top" active again, since the next pass expects its import to land there.
        InterfacePtr<ICommand> back(LayerCommandUtils::CreateSetActiveLayerCmd(UIDRef(fDocument.GetDataBase(), top)));
        ASSERT_EQ(CmdUtils::ProcessCommand(back.get()), kSuccess);
    }
}

TEST_F(TBSnippetImportContextPlacementTest, PlacingOnACallersSpreadMovesOnlyTheImportedItems)
{
    const std::string bytes = Bytes(WriteSnippet("Card.tzsnip", 2));
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    const PMRect theirs = Bounds(fBuilder.GetFrame(0));
    InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
    PMPoint target(200, 120);
    ASSERT_TRUE(fContext->PlaceSnippetOnSpread(PageSpread(0), stream.get(), &target));
    const UIDList placed = fContext->GetUIDList();
    ASSERT_EQ(placed.Length(), 2);
    EXPECT_EQ(Bounds(placed).LeftTop(), target);
    // The spread already has a frame, and the alignment has to leave it out: moving everything on
    // the spread would shift it too.
    EXPECT_EQ(Bounds(fBuilder.GetFrame(0)), theirs) << "the spread's own frame stays";
    // On this path the spread belongs to the caller. Dropping the context must delete neither the
    // spread nor the placed items, unlike what is left on its own scratch spread.
    fContext.reset();
    EXPECT_TRUE(InterfacePtr<IHierarchy>(placed.GetRef(0), IID_IHIERARCHY)) << "the caller's spread keeps them";
    EXPECT_TRUE(InterfacePtr<IHierarchy>(PageSpread(0), IID_IHIERARCHY));
    fContext = NewContext();
    // An empty reference is answered with false, even by a context that has not been used yet.
    EXPECT_FALSE(fContext->PlaceSnippetOnSpread(UIDRef(), stream.get(), &target));
}

TEST_F(TBSnippetImportContextPlacementTest, AWalkVisitsAFrameThenItsAnchoredObjectsThenItsChildren)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    // A frame whose story holds a single anchored frame and, after it, an anchored group.
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("One.tzsnip", 1)));
    const UID single = fContext->GetUIDList()[0];
    // Mode 0 inserts one character, so the story now starts with the first anchor and "Price: "
    // has moved on by one. The second anchor at 3 thus comes after it in the text, which is the
    // order the walk must follow.
    ASSERT_EQ(fContext->AnchorSnippet(Story(), 0, 0).GetErrorCode(), kSuccess);
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Two.tzsnip", 2)));
    const UIDList members = fContext->GetUIDList();
    ASSERT_EQ(fContext->AnchorSnippet(Story(), 3, 0).GetErrorCode(), kSuccess);
    // Read after anchoring, because by then the list names the new group; members was read before
    // and still holds the two cards.
    const UID group = fContext->GetUIDList()[0];

    const UIDRef frame = fBuilder.GetFrame(0);
    InterfacePtr<IHierarchy> tree(frame, IID_IHIERARCHY);
    RecordingWalker all;
    ASSERT_TRUE(Context()->ForEachItemIncGroupsAndAnchoredItems(UIDList(frame), all));
    // The frame itself, then its anchored objects in the order of the text. The frame's children
    // are added next by a recursive descent written independently of the walk under test.
    std::vector<UID> expected{frame.GetUID(), single, group};
    // Then the frame's own children, depth first.
    const std::function<void(IHierarchy*)> descend = [&](IHierarchy* node) {
        for (int32 i = 0; i < node->GetChildCount(); ++i) {
            expected.push_back(node->GetChildUID(i));
            InterfacePtr<IHierarchy> child(node->QueryChild(i));
            if (child) descend(child.get());
        }
    };
    descend(tree.get());
    // More than three entries means that the frame does have children of its own; otherwise the
    // last part of the order would not be tested at all.
    ASSERT_GT(expected.size(), 3u);
    EXPECT_EQ(all.fVisited, expected) << "the group's members are not entered";
    for (int32 i = 0; i < members.Length(); ++i)
        EXPECT_EQ(std::count(all.fVisited.begin(), all.fVisited.end(), members[i]), 0);

    // A false stops at once: neither the first item's anchored objects nor the next item.
    UIDList two(frame);
    two.Append(group);
    // Stops at the first visit, which is the frame itself: its anchored objects and the group that
    // follows in the list must both be missing.
    RecordingWalker stopping(1);
    EXPECT_FALSE(Context()->ForEachItemIncGroupsAndAnchoredItems(two, stopping));
    EXPECT_EQ(stopping.fVisited, std::vector<UID>{frame.GetUID()});
    // Stops at the second visit, inside the anchored objects. The false has to travel out through
    // the nested walk as well, or the second anchor and the frame's children would still be
    // visited.
    RecordingWalker second(2);
    EXPECT_FALSE(Context()->ForEachItemIncGroupsAndAnchoredItems(two, second));
    EXPECT_EQ(second.fVisited, (std::vector<UID>{frame.GetUID(), single}));

    // A UID without a hierarchy is passed over.
    UIDList odd(fDocument.GetDataBase());
    odd.Append(fBuilder.GetStory(0).GetUID());
    odd.Append(group);
    RecordingWalker skipping;
    EXPECT_TRUE(Context()->ForEachItemIncGroupsAndAnchoredItems(odd, skipping));
    // A story has a UID but is no page item. The first visit is to the group after it, so the
    // entry is skipped without ending the walk.
    EXPECT_EQ(skipping.fVisited.front(), group);
}

}  // namespace

namespace {

// Frames without tag data are passed over: the walk goes on and nothing changes.
TEST_F(TBSnippetImportContextPlacementTest, PictureOptionsPassOverFramesWithoutTagData)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument(1));
    ASSERT_NO_FATAL_FAILURE(Import(WriteSnippet("Two.tzsnip", 2)));
    const PMRect before = Bounds(fContext->GetUIDList());
    TBSnippetImportContextReapplyPictureOptionsItemManipulator pictures;
    // True means that no visit asked to stop. The bounds of both cards are then compared with
    // those taken before, so a picture adjustment that moved or resized a frame would show.
    EXPECT_TRUE(Context()->ForEachItemIncGroupsAndAnchoredItems(fContext->GetUIDList(), pictures));
    EXPECT_EQ(Bounds(fContext->GetUIDList()), before);
}

}  // namespace

namespace {

// The layer preference is the workspace's: a new session of the host finds it as it was left.
TEST_F(TBSnippetImportContextPlacementTest, TheLayerPreferenceIsKeptWithTheWorkspace)
{
    // Asks the session anew on each call. A pointer kept from before the restart would belong to a
    // session that no longer exists, so it must not be stored in a variable.
    const auto prefs = [] {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        return InterfacePtr<ILayerPrefs>(workspace, IID_ILAYERPREFS);
    };
    ASSERT_TRUE(prefs());
    // True is the value that differs from the default of false, so finding it after the restart
    // shows that it was saved and not just set up afresh.
    prefs()->SetPasteRemembersLayers(kTrue);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(prefs());
    EXPECT_TRUE(prefs()->GetPasteRemembersLayers());
}

}  // namespace
