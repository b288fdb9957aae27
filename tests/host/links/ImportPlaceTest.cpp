// Importing files through the import providers, and placing images into frames.

#include "LinksFixture.h"

#include "links/IURIUtils.h"
#include "text/ITextModel.h"

// Writes small image, text and binary files and brings them into a document through the import and
// place commands. A placed image gets a link object, which points to a resource that records the
// file's URI; the tests follow this chain from the page item to the link manager. Undo and redo
// are used to check that item, link and resource come and go together. The last tests need no
// document content and check how files and URIs are turned into each other and normalized.
TEST_F(LinksTest, ImportAndPlacePutsALinkedImageOfItsPixelSizeIntoTheFrame)
{
    const UIDRef frame = Frame(PMRect(36, 36, 236, 136));
    const IDFile file = WriteFile("photo one.png", ImageFiles::PNG(120, 80));
    const UIDRef image = Place(frame, file);
    ASSERT_TRUE(image.GetDataBase());
    EXPECT_EQ(CmdUtils::GetUndoStepName(DB()).GetUTF8String(), "Place");

    InterfacePtr<IHierarchy> frameHierarchy(frame, IID_IHIERARCHY);
    ASSERT_EQ(frameHierarchy->GetChildCount(), 1);
    EXPECT_EQ(frameHierarchy->GetChildUID(0), image.GetUID());
    EXPECT_EQ(PixelsOf(image), PMRect(0, 0, 120, 80));
    // The frame begins at (36, 36) and the image is 120 by 80 points at one point a pixel: 36 +
    // 120 = 156 and 36 + 80 = 116. It is not stretched to the frame's 200 by 100.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(image), PMRect(36, 36, 156, 116)) << "at 100%, top-left corners met";

    InterfacePtr<ILink> link = LinkOf(image);
    ASSERT_TRUE(link);
    const UID linkUID = ::GetUID(link);
    EXPECT_EQ(link->GetObject(), image.GetUID());
    InterfacePtr<ILinkResource> resource(Manager()->QueryResource(link->GetResource()));
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->GetURI(), LinkUtils::FileToURI(file));
    EXPECT_EQ(resource->GetName(kFalse).GetUTF8String(), "photo one.png");
    EXPECT_EQ(resource->GetFormatName().GetUTF8String(), "PNG");
    // FileToURI writes the space in the file name as %20, while this URI keeps it as a space. The
    // texts therefore differ, and the resource is found only when the second argument asks for a
    // normalized comparison.
    const URI unescaped("file://" + file.GetPathString());
    EXPECT_EQ(Manager()->FindResource(unescaped), kInvalidUID) << "compared as written";
    EXPECT_EQ(Manager()->FindResource(unescaped, kTrue), link->GetResource());
    Utils<ILinkFacade> facade;
    EXPECT_EQ(facade->GetLinkState(link), ILinkFacade::kNormal);
    InterfacePtr<IDataLink> dataLink(link, IID_IDATALINK);
    EXPECT_EQ(dataLink->GetCurrentState(), IDataLink::kNormal);
    EXPECT_EQ(dataLink->GetNameInfo().GetFile(), file);

    // These references are dropped first because the undo takes the link and its resource out of
    // the document.
    link.reset();
    resource.reset();
    dataLink.reset();
    // One undo removes the image, its link and its resource, so placing counts as a single step.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(frameHierarchy->GetChildCount(), 0);
    EXPECT_EQ(Manager()->GetLinkCount(), 0);
    EXPECT_EQ(Manager()->GetResourceCount(), 0);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    // The redo brings the objects back under their former UIDs, so UIDs noted before the undo are
    // good again.
    EXPECT_EQ(frameHierarchy->GetChildUID(0), image.GetUID());
    EXPECT_EQ(LinkUtils::GetLinkOf(image), linkUID) << "the same link again";

    // Placing again replaces the content; the old image's link goes with it.
    const UIDRef second = Place(frame, WriteFile("wide.jpg", ImageFiles::JPEG(300, 50, 144)));
    ASSERT_TRUE(second.GetDataBase());
    EXPECT_EQ(frameHierarchy->GetChildCount(), 1);
    // At 144 ppi, 300 by 50 pixels make 150 by 25 points, which puts the far corner at 36 + 150 =
    // 186 and 36 + 25 = 61.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(second), PMRect(36, 36, 186, 61)) << "144 ppi: half a point a pixel";
    // Asked with the UID of the first image, which the second one has replaced.
    UIDList links(DB());
    Manager()->GetLinksOfObject(image.GetUID(), &links);
    EXPECT_TRUE(links.IsEmpty());
}

TEST_F(LinksTest, PlacingOnALayerMakesAFrameOfTheImageAtThePoint)
{
    K2Vector<PMPoint> points;
    points.push_back(PMPoint(100, 50));
    // The parent given is a layer and not a frame, so the command needs the point to know where
    // the new frame goes.
    const UIDRef image = Place(fLayer, WriteFile("icon.gif", ImageFiles::GIF(40, 30)), &points);
    ASSERT_TRUE(image.GetDataBase());
    InterfacePtr<IHierarchy> item(image, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> frame(item->QueryParent());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetParentUID(), fLayer.GetUID());
    // Frame and image have the same bounds, 40 by 30 points from (100, 50), so nothing of the
    // image is cropped.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(::GetUIDRef(frame)), PMRect(100, 50, 140, 80));
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(image), PMRect(100, 50, 140, 80));
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    InterfacePtr<IHierarchy> layer(fLayer, IID_IHIERARCHY);
    EXPECT_EQ(layer->GetChildCount(), 0) << "frame and image are one step";
}

TEST_F(LinksTest, ImportMakesUnplacedItemsAndSharesOneResourcePerFile)
{
    const IDFile file = WriteFile("shared.bmp", ImageFiles::BMP(16, 8));
    UIDRef made[2];
    // The same file is imported twice. Each import gives an item and a link of its own, while the
    // second one reuses the resource made by the first.
    for (UIDRef& item : made) {
        InterfacePtr<ICommand> import(LinkUtils::CreateImportResourceCmd(DB(), LinkUtils::FileToURI(file)));
        ASSERT_EQ(CmdUtils::ProcessCommand(import), kSuccess);
        ASSERT_EQ(import->GetItemListReference().Length(), 1);
        item = import->GetItemListReference().GetRef(0);
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        EXPECT_FALSE(hierarchy->GetParentUID().IsValid()) << "not placed";
        EXPECT_EQ(PixelsOf(item), PMRect(0, 0, 16, 8));
    }
    EXPECT_EQ(Manager()->GetLinkCount(), 2);
    ASSERT_EQ(Manager()->GetResourceCount(), 1);
    UIDList links(DB());
    Manager()->GetLinksOfResource(Manager()->GetNthResourceUID(0), &links);
    EXPECT_EQ(links.Length(), 2);

    // Text becomes a story of its own, not linked.
    const IDFile text = WriteFile("notes.txt", ImageFiles::Bytes{'o', 'n', 'e', '\r', '\n', 't', 'w', 'o'});
    InterfacePtr<ICommand> import(LinkUtils::CreateImportResourceCmd(DB(), LinkUtils::FileToURI(text)));
    ASSERT_EQ(CmdUtils::ProcessCommand(import), kSuccess);
    InterfacePtr<ITextModel> story(import->GetItemListReference().GetRef(0), IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    // The file's "\r\n" becomes a single "\r", and the story ends with a "\r" that the file does
    // not have, so the seven other characters make 8 in all.
    EXPECT_EQ(story->GetText(0, story->TotalLength()).GetUTF8String(), "one\rtwo\r");
    // Still the two links of the images: the text import added none.
    EXPECT_EQ(Manager()->GetLinkCount(), 2);
}

TEST_F(LinksTest, ImportFailuresSayWhy)
{
    const UIDRef frame = Frame(PMRect(0, 0, 100, 100));
    struct Case {
        const char* name;
        URI uri;
        ErrorCode expected;
    };
    const IDFile binary =
        WriteFile("data.bin", ImageFiles::Bytes{0x00, 0x01, 0x02, 0x03, 0xFF, 0x00, 0x10, 0x20, 0x30, 0x40});
    // The expected codes separate a source that cannot be reached as a local file from one that is
    // there but that no provider recognises.
    const Case cases[] = {
        {"no such file", LinkUtils::FileToURI(IDFile(fSandbox / "gone.png")), kImportResourceMissingError},
        {"not a file", URI("https://example.com/a.png"), kImportResourceMissingError},
        {"nobody reads it", LinkUtils::FileToURI(binary), kImportNoProviderError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<ICommand> place(LinkUtils::CreateImportAndPlaceCmd(frame, c.uri));
        // forget() gives up the pointer's reference, so Run takes over the command and it is not
        // released twice.
        EXPECT_EQ(Run(place.forget()), c.expected);
    }
    const IDFile text = WriteFile("plain.txt", ImageFiles::Bytes{'h', 'i'});
    // A provider does read this file, so the error is the general kFailure and not
    // kImportNoProviderError.
    EXPECT_EQ(Run(LinkUtils::CreateImportAndPlaceCmd(frame, LinkUtils::FileToURI(text))), kFailure)
        << "text is not placed in a graphic frame";
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    EXPECT_EQ(hierarchy->GetChildCount(), 0);
    EXPECT_EQ(Manager()->GetResourceCount(), 0);
    // The failed commands left no undo steps; the one counted here was made by Frame at the start.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), 1) << "only the frame";
}

TEST_F(LinksTest, URIUtilitiesTurnFilesIntoURIsAndBack)
{
    Utils<IURIUtils> utils;
    ASSERT_TRUE(utils);
    URI uri;
    ASSERT_TRUE(utils->IDFileToURI(IDFile("/tmp/a b/c#d.png"), uri));
    // The space becomes %20, and the # becomes %23 because a bare # would begin the fragment. The
    // slashes stay, as they separate the parts of the path.
    EXPECT_EQ(uri.GetURI(), "file:///tmp/a%20b/c%23d.png");
    IDFile back;
    ASSERT_TRUE(utils->URIToIDFile(uri, back));
    EXPECT_EQ(back, IDFile("/tmp/a b/c#d.png"));
    // A URI of another scheme names no local file, and an empty IDFile gives no URI; both calls
    // report this by returning false.
    EXPECT_FALSE(utils->URIToIDFile(URI("http://host/c.png"), back));
    EXPECT_FALSE(utils->IDFileToURI(IDFile(), uri));
}

TEST_F(LinksTest, URIsNamingOneResourceNormalizeAlike)
{
    Utils<IURIUtils> utils;
    // Scheme and host become lower case, but the path and user name keep theirs. A scheme's
    // default port is dropped (80 for http) and 8080 stays. An empty path becomes "/". Escapes of
    // plain characters are decoded, %61 to a, while %2f stays escaped as %2F, since a decoded
    // slash could change the meaning. Dot segments are resolved: /a/./b/../c gives /a/c.
    const struct {
        const char* fWritten;
        const char* fNormal;
    } cases[] = {
        {"HTTP://Images.Example.COM/a.png", "http://images.example.com/a.png"},
        {"http://h:80/a.png", "http://h/a.png"},
        {"https://h:443/a.png", "https://h/a.png"},
        {"http://h:8080/a.png", "http://h:8080/a.png"},
        {"http://h", "http://h/"},
        {"http://h/%7euser/%61.png?q=%2f#%41", "http://h/~user/a.png?q=%2F#A"},
        {"http://h/a/./b/../c%20d.png", "http://h/a/c%20d.png"},
        {"http://User@H/x", "http://User@h/x"},
        {"file:///tmp/A.png", "file:///tmp/A.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utils->NormalizeURI(URI(c.fWritten)).GetURI(), c.fNormal) << c.fWritten;
}
