// Link states read from the files, and what the user does with links: update, embed,
// relink, restore, delete the linked image. Every change is a step of its own.

#include "LinksFixture.h"

#include "layout/PageItemCommandUtils.h"
#include "links/IRestoreLinkCmdData.h"
#include "links/NameInfo.h"
#include "text/ItemCopyUtils.h"

#include <fstream>
#include <functional>
#include <iterator>

// Places one PNG image in a frame before each test and keeps the frame, file, image and link for
// the tests to change. State is asked anew each time, so it follows what was just done to the file
// on disk, to the link or to its resource. The tests update, embed, relink, restore, delete and
// copy, and undo most of these changes to see that link, resource and pixel size return together.
// A last test uses the plain links fixture for an image whose source is a web URI.
class LinkStateTest : public LinksTest {
protected:
    void SetUp() override
    {
        // The base class comes first, as Frame and Place need the document that it sets up.
        LinksTest::SetUp();
        fFrame = Frame(PMRect(0, 0, 300, 300));
        fFile = WriteFile("picture.png", ImageFiles::PNG(100, 50));
        fImage = Place(fFrame, fFile);
        ASSERT_TRUE(fImage.GetDataBase());
        fLink = LinkOf(fImage);
        ASSERT_TRUE(fLink);
    }
    void TearDown() override
    {
        // The link belongs to the document, so its reference is dropped before the base class
        // takes the document down.
        fLink.reset();
        LinksTest::TearDown();
    }
    ILinkFacade::LinkState State() const { return Utils<ILinkFacade>()->GetLinkState(fLink); }
    // Reads the state through the link's IDataLink interface, as a second view beside the
    // facade's. A link without that interface counts as missing.
    IDataLink::StateType DataLinkState() const
    {
        InterfacePtr<IDataLink> data(fLink, IID_IDATALINK);
        return data ? data->GetCurrentState() : IDataLink::kMissing;
    }
    // Goes through the link on each call, so after a relink it returns the new resource and not
    // the one seen before.
    InterfacePtr<ILinkResource> Resource() const
    {
        return InterfacePtr<ILinkResource>(Manager()->QueryResource(fLink->GetResource()));
    }

    UIDRef fFrame;
    IDFile fFile;
    UIDRef fImage;
    InterfacePtr<ILink> fLink;
};

TEST_F(LinkStateTest, StatesFollowTheFileAndAnUpdateTakesItsNewSize)
{
    EXPECT_EQ(State(), ILinkFacade::kNormal);
    ImageFiles::Write(fFile.GetPath(), ImageFiles::PNG(200, 50, 5669));  // 144 ppi, and longer
    // No command has run since the file was rewritten; the state comes from comparing the file
    // with the stamp recorded for the link.
    EXPECT_EQ(State(), ILinkFacade::kOutOfDate);
    EXPECT_EQ(DataLinkState(), IDataLink::kOutOfDate);

    UIDList links(DB());
    links.Append(::GetUID(fLink));
    ASSERT_EQ(Utils<ILinkFacade>()->UpdateLinks(links), kSuccess);
    EXPECT_EQ(State(), ILinkFacade::kNormal);
    // The stored pixel size changes only with the update, not when the file does.
    EXPECT_EQ(PixelsOf(fImage), PMRect(0, 0, 200, 50));
    const PMRect bounds = PageItemUtils::GetPasteboardBounds(fImage);
    EXPECT_EQ(bounds.LeftTop(), PMPoint(0, 0)) << "the top-left corner stays";
    // The file gives its resolution as 5669 pixels per metre, which is 143.99 ppi. The width is
    // then 200 * 72 / 143.99, or about 100.005 points, hence the tolerance.
    EXPECT_NEAR(bounds.Width().GetValue(), 100.0, 0.01);

    // The undo restores the document but not the file, which is still the new one, so the link is
    // out of date again.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(PixelsOf(fImage), PMRect(0, 0, 100, 50));
    EXPECT_EQ(State(), ILinkFacade::kOutOfDate) << "the old stamp is back";

    std::filesystem::remove(fFile.GetPath());
    EXPECT_EQ(State(), ILinkFacade::kMissing);
    EXPECT_EQ(DataLinkState(), IDataLink::kMissing);
    // With the file gone there are no bytes to take in, so the link can be neither embedded nor
    // updated.
    EXPECT_FALSE(Utils<ILinkFacade>()->CanEmbedLink(fLink));
    EXPECT_NE(Utils<ILinkFacade>()->UpdateLinks(links), kSuccess);
    // Clears the error that the failed update may have left, so that it does not reach the
    // teardown.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(LinkStateTest, AnEmbeddedLinkKeepsTheFilesBytes)
{
    Utils<ILinkFacade> facade;
    ASSERT_TRUE(facade->CanEmbedLink(fLink));
    ASSERT_EQ(facade->EmbedLink(fLink), kSuccess);
    EXPECT_EQ(State(), ILinkFacade::kEmbedded);
    EXPECT_EQ(DataLinkState(), IDataLink::kEmbedded);
    // The resource holds the file as it was, byte for byte, and not the decoded pixels.
    EXPECT_EQ(Resource()->GetEmbeddedData(), ImageFiles::PNG(100, 50));
    EXPECT_FALSE(facade->CanEmbedLink(fLink)) << "once is enough";
    // An embedded link is no longer measured against its file, so removing the file does not turn
    // it into a missing one.
    std::filesystem::remove(fFile.GetPath());
    EXPECT_EQ(State(), ILinkFacade::kEmbedded) << "the file is no longer needed";

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // The undo drops the embedded bytes, so the file counts again, and it was removed in the
    // meantime.
    EXPECT_EQ(State(), ILinkFacade::kMissing);
    EXPECT_TRUE(Resource()->GetEmbeddedData().empty());
}

TEST_F(LinkStateTest, RelinkFollowsTheNewFileAndDropsTheUnusedResource)
{
    Utils<ILinkFacade> facade;
    const IDFile other = WriteFile("other.jpg", ImageFiles::JPEG(40, 60));
    // Text files can be imported, but here the link belongs to an image, so only an image will do
    // as its new target.
    const IDFile text = WriteFile("other.txt", ImageFiles::Bytes{'x'});
    EXPECT_FALSE(facade->CanRelinkLink(fLink, LinkUtils::FileToURI(text))) << "text is no image to link";
    EXPECT_FALSE(facade->CanRelinkLink(fLink, LinkUtils::FileToURI(IDFile(fSandbox / "none.png"))));
    ASSERT_TRUE(facade->CanRelinkLink(fLink, LinkUtils::FileToURI(other)));
    // Noted before the relink, because the resource is deleted as soon as no link uses it.
    const UID oldResource = fLink->GetResource();
    ASSERT_EQ(facade->RelinkLink(fLink, LinkUtils::FileToURI(other)), kSuccess);
    // The link is moved to another resource; the old one is not rewritten to name the new file,
    // which would also move other links that share it.
    EXPECT_NE(fLink->GetResource(), oldResource);
    ASSERT_EQ(Manager()->GetResourceCount(), 1);
    EXPECT_FALSE(DB()->IsValidUID(oldResource));
    EXPECT_EQ(Resource()->GetFormatName().GetUTF8String(), "JPEG");
    EXPECT_EQ(PixelsOf(fImage), PMRect(0, 0, 40, 60));
    EXPECT_EQ(CmdUtils::GetUndoStepName(DB()).GetUTF8String(), "Relink");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // The undo brings the deleted resource back under its old UID, so the link's reference to it
    // fits again.
    EXPECT_EQ(fLink->GetResource(), oldResource);
    EXPECT_EQ(PixelsOf(fImage), PMRect(0, 0, 100, 50));
}

TEST_F(LinkStateTest, RestoreLinkPointsTheLinkAtAFileAgain)
{
    std::filesystem::remove(fFile.GetPath());
    ASSERT_EQ(State(), ILinkFacade::kMissing);
    const IDFile found = WriteFile("found again.gif", ImageFiles::GIF(10, 20));
    // The restore command is given the link, the file, a format name, a stamp and a state. With 0
    // for the stamp the link reads as normal afterwards.
    InterfacePtr<ICommand> restore(LinkUtils::CreateRestoreLinkCmd(
        ::GetUIDRef(fLink), NameInfo(found), PMString("Graphics Interchange"), 0, IDataLink::kNormal));
    InterfacePtr<IRestoreLinkCmdData> data(restore, IID_IRESTORELINKCMDDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetLink(), ::GetUID(fLink));
    ASSERT_EQ(CmdUtils::ProcessCommand(restore), kSuccess);
    EXPECT_EQ(State(), ILinkFacade::kNormal);
    // The format name is stored as the caller gave it and not worked out from the file.
    EXPECT_EQ(Resource()->GetFormatName().GetUTF8String(), "Graphics Interchange");
    InterfacePtr<IDataLink> dataLink(fLink, IID_IDATALINK);
    EXPECT_EQ(dataLink->GetNameInfo().GetName().GetUTF8String(), "found again.gif");
    // Restoring also takes the pixel size of the file found, as an update would.
    EXPECT_EQ(PixelsOf(fImage), PMRect(0, 0, 10, 20));

    // A recorded stamp other than the file's: the link reads as out of date. Restoring the
    // resource itself, embedded, moves every link of it.
    EXPECT_EQ(Run(LinkUtils::CreateRestoreLinkCmd(::GetUIDRef(fLink), NameInfo(found), PMString(), 1000)), kSuccess);
    EXPECT_EQ(State(), ILinkFacade::kOutOfDate);
    // The command also accepts a resource in place of a link; this one is reached through the link
    // but handed over by itself.
    const UIDRef resource(DB(), fLink->GetResource());
    EXPECT_EQ(Run(LinkUtils::CreateRestoreLinkCmd(resource, NameInfo(found), PMString(), 0, IDataLink::kEmbedded)),
              kSuccess);
    EXPECT_EQ(State(), ILinkFacade::kEmbedded);
    // The file named here does not exist, so there is nothing to point the resource at.
    EXPECT_EQ(Run(LinkUtils::CreateRestoreLinkCmd(resource, NameInfo(IDFile(fSandbox / "lost.png")), PMString())),
              kFailure);
}

TEST_F(LinkStateTest, DeletingTheImageTakesItsLinkAndResourceAlong)
{
    // Both UIDs are noted beforehand, since after the deletion the objects can no longer be asked
    // for them.
    const UID resource = fLink->GetResource();
    const UID link = ::GetUID(fLink);
    fLink.reset();
    // Only the frame is named; the image inside goes with it, and the link and then the unused
    // resource follow.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(fFrame))), kSuccess);
    EXPECT_EQ(Manager()->GetLinkCount(), 0);
    EXPECT_EQ(Manager()->GetResourceCount(), 0);
    EXPECT_FALSE(DB()->IsValidUID(resource));
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(LinkUtils::GetLinkOf(fImage), link);
    // Found by the file's URI, the resource has the same UID as before the deletion.
    EXPECT_EQ(Manager()->FindResource(LinkUtils::FileToURI(fFile)), resource);
}

// The links of a resource, in the order made, after each change that moves a link to another
// resource or takes it away, and after each undo and redo of it.
TEST_F(LinkStateTest, TheLinksOfAResourceFollowRelinksDeletionsAndUndo)
{
    // With the image from SetUp this makes three links to one file. The resource is shared, so a
    // change to one link must leave the other two in place.
    const UIDRef second = Frame(PMRect(0, 400, 300, 700));
    const UIDRef third = Frame(PMRect(400, 0, 700, 300));
    InterfacePtr<ILink> middle = LinkOf(Place(second, fFile));
    InterfacePtr<ILink> last = LinkOf(Place(third, fFile));
    ASSERT_TRUE(middle && last);
    const UID shared = fLink->GetResource();
    ASSERT_EQ(middle->GetResource(), shared);
    const URI otherURI = LinkUtils::FileToURI(WriteFile("other.png", ImageFiles::PNG(10, 10)));
    // The UIDs are turned into text so that a whole list can be compared at once: a, b and c in
    // the order the links were made.
    const std::string a = std::to_string(::GetUID(fLink).Get()), b = std::to_string(::GetUID(middle).Get()),
                      c = std::to_string(::GetUID(last).Get());
    // Gives the UIDs of a URI's links as text parted by spaces. The resource is looked up on each
    // call, as the steps create and remove it; with no such resource the result is an empty
    // string.
    const auto linksOf = [&](const URI& uri) {
        UIDList links(DB());
        Manager()->GetLinksOfResource(Manager()->FindResource(uri), &links);
        std::string out;
        for (int32 i = 0; i < links.Length(); ++i) out += (i ? " " : "") + std::to_string(links[i].Get());
        return out;
    };
    const URI sharedURI = LinkUtils::FileToURI(fFile);
    // Each step starts from what the one before it left, so their order matters. After an undo the
    // middle link has to stand between the other two again and not at the end. The second undo
    // brings all three links back before the first image is deleted.
    const struct Step {
        const char* name;
        std::function<ErrorCode()> run;
        std::string shared, other;
    } steps[] = {
        {"the middle one relinked", [&] { return Utils<ILinkFacade>()->RelinkLink(middle, otherURI); }, a + " " + c, b},
        {"undo", [&] { return CmdUtils::Undo(DB()); }, a + " " + b + " " + c, ""},
        {"redo", [&] { return CmdUtils::Redo(DB()); }, a + " " + c, b},
        {"undo again", [&] { return CmdUtils::Undo(DB()); }, a + " " + b + " " + c, ""},
        {"the first image deleted", [&] { return Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(fFrame))); },
         b + " " + c, ""},
        {"undo of the deletion", [&] { return CmdUtils::Undo(DB()); }, a + " " + b + " " + c, ""},
    };
    EXPECT_EQ(linksOf(sharedURI), a + " " + b + " " + c);
    for (const Step& step : steps) {
        // Stops at the first step that fails, because the later expectations would no longer fit
        // the document.
        ASSERT_EQ(step.run(), kSuccess) << step.name;
        EXPECT_EQ(linksOf(sharedURI), step.shared) << step.name;
        EXPECT_EQ(linksOf(otherURI), step.other) << step.name;
    }
}

TEST_F(LinkStateTest, CopiedImagesKeepTheirLinks)
{
    InterfacePtr<ICommand> duplicate(ItemCopyUtils::CreateDuplicateCmd(UIDList(fFrame)));
    ASSERT_EQ(CmdUtils::ProcessCommand(duplicate), kSuccess);
    // The command's item list holds the new frame, so the copied image has to be fetched from
    // inside it.
    const UIDRef copy = FrameUtils::GetGraphicContent(duplicate->GetItemListReference().GetRef(0));
    ASSERT_TRUE(copy.GetDataBase());
    ASSERT_NE(copy, fImage);
    InterfacePtr<ILink> copied = LinkOf(copy);
    ASSERT_TRUE(copied);
    // The copy has a link of its own, which points to the same resource as the original.
    EXPECT_EQ(copied->GetResource(), fLink->GetResource()) << "one document, one resource";
    EXPECT_EQ(Manager()->GetLinkCount(), 2);

    // Into another document: a resource of the same file there.
    const UIDRef other = DocumentBuilder().Build();
    InterfacePtr<IPageList> pages(other, IID_IPAGELIST);
    // The first page of the other document supplies the parent for the pasted frame.
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(other.GetDataBase(), pages->GetNthPageUID(0)));
    InterfacePtr<ICommand> paste(ItemCopyUtils::CreatePasteCmd(UIDList(fFrame), layer));
    ASSERT_EQ(CmdUtils::ProcessCommand(paste), kSuccess);
    const UIDRef pasted = FrameUtils::GetGraphicContent(paste->GetItemListReference().GetRef(0));
    // A UID has meaning only within its own database, so the pasted image's link is looked up in
    // the other document's.
    InterfacePtr<ILink> there(other.GetDataBase(), LinkUtils::GetLinkOf(pasted), IID_ILINK);
    ASSERT_TRUE(there);
    InterfacePtr<ILinkManager> otherManager(other, IID_ILINKMANAGER);
    InterfacePtr<ILinkResource> resource(otherManager->QueryResource(there->GetResource()));
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->GetURI(), LinkUtils::FileToURI(fFile));
    // The link reads as normal at once, so the pasted image does not need an update first.
    EXPECT_EQ(Utils<ILinkFacade>()->GetLinkState(there), ILinkFacade::kNormal);
    EXPECT_EQ(PixelsOf(pasted), PMRect(0, 0, 100, 50));
}

TEST_F(LinksTest, AURLLinkedImageKeepsItsURIAndTakesItsStateFromItsScheme)
{
    const UIDRef frame = Frame(PMRect(0, 0, 300, 300));
    // The local file supplies the pixels, while the link records the web URI it stands for.
    const IDFile fetched = WriteFile("fetched.png", ImageFiles::PNG(30, 20));
    const URI uri("http://images.example/a.png");
    const UIDRef image = LinkUtils::PlaceURI(frame, uri, fetched);
    ASSERT_TRUE(image.GetDataBase());
    EXPECT_EQ(PixelsOf(image), PMRect(0, 0, 30, 20));
    InterfacePtr<ILink> link = LinkOf(image);
    ASSERT_TRUE(link);
    InterfacePtr<ILinkResource> resource(Manager()->QueryResource(link->GetResource()));
    EXPECT_EQ(resource->GetURI(), uri);
    Utils<ILinkFacade> facade;
    EXPECT_EQ(facade->GetLinkState(link), ILinkFacade::kInaccessible) << "until its scheme was asked";
    // The state is set by hand here. For a URI that is not a file it is taken from the resource
    // and not from the disk.
    resource->SetAccessState(ILinkResource::kOutOfDate);
    EXPECT_EQ(facade->GetLinkState(link), ILinkFacade::kOutOfDate);

    // Without a readable local file nothing is placed, and the returned reference has no database.
    EXPECT_FALSE(LinkUtils::PlaceURI(frame, URI("http://images.example/b.png"), IDFile(fSandbox / "none.png"))
                     .GetDataBase());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // A single undo takes back the first placement, so neither the access state nor the failed
    // second attempt counted as a step.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Manager()->GetLinkCount(), 0);
    EXPECT_EQ(Manager()->GetResourceCount(), 0);
}
