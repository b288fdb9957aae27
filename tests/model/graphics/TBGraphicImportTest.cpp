// Placing files, URIs and snippets into graphic frames: what the frame holds afterwards,
// what a failure leaves, the snippet label that stands in for a link, and undo.

#include "LocalHTTPServer.h"
#include "ModelHostTest.h"
#include "TBGraphicUtils.h"

#include "../../host/base/ImageFiles.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "base/URI.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/ITransform.h"
#include "layout/ITransformFacade.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformTypes.h"
#include "links/ILinkManager.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <fstream>

namespace {

// Places image files, snippets and URIs into frames and checks the frame's content, its link and
// the undo history afterwards. Image and Snippet write real files into the sandbox, and the URI
// tests serve bytes from a local server, so imports run from the source to the placed item. Dump
// is the measure for failures and undo: a text taken before the call has to match the one after
// it. Any setup that touches the document must therefore come before that first dump. Content,
// Path, XScale and Resources each read one aspect of the result.
class TBGraphicImportTest : public ModelHostTest {
protected:
    TBGraphicImportTest() : ModelHostTest("graphicimport") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        fFrame = Frame(PMRect(0, 0, 200, 100));
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    UIDRef Frame(const PMRect& bounds) const { return FrameUtils::CreateSpline(fLayer, bounds); }
    IDFile Image(const char* name, uint32 width, uint32 height = 10) const
    {
        // An existing file of the same name is written over, which is how a placed picture can be
        // changed behind its link.
        ImageFiles::Write(fSandbox / name, ImageFiles::PNG(width, height));
        return IDFile(fSandbox / name);
    }
    UIDRef Content(const UIDRef& frame) const
    {
        UIDRef content;
        // An empty frame gives the null reference, so a comparison with a real item fails plainly.
        return TBGraphicUtils::GetContentUIDRef(frame, content) ? content : UIDRef::gNull;
    }
    std::string Path(const UIDRef& frame) const
    {
        PMString path;
        // The placeholder text keeps a frame without a path from matching any real path.
        return TBGraphicUtils::GetGraphicPath(frame, path) ? path.GetUTF8String() : "(none)";
    }
    int32 Resources() const
    {
        InterfacePtr<ILinkManager> manager(fDocument, IID_ILINKMANAGER);
        // The count covers the whole document and not one frame, so it shows whether two frames
        // share a resource.
        return manager->GetResourceCount();
    }
    PMReal XScale(const UIDRef& item) const
    {
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        return transform->GetInnerToParentMatrix().GetXScale();
    }
    // A snippet file of `count` frames, each 30 points wide, side by side.
    IDFile Snippet(const char* name, int32 count) const
    {
        UIDList items(DB());
        // Frames start 40 apart and are 30 wide: 300 to 330, 340 to 370, 380 to 410. That is to
        // the right of the fixture's frame, which ends at 200.
        for (int32 i = 0; i < count; ++i) items.Append(Frame(PMRect(300 + 40 * i, 0, 330 + 40 * i, 30)).GetUID());
        const IDFile file(fSandbox / name);
        InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamWrite(file.GetPath()));
        // EXPECT is used and not ASSERT, because ASSERT cannot return from a function that yields
        // a value.
        EXPECT_EQ(Utils<ISnippetExport>()->ExportToStream(stream.get(), items), kSuccess);
        // Closed before the file is handed back, so that an import finds the snippet complete.
        stream->Close();
        // The exported frames are deleted once they are written; what the document holds later
        // came from the import. This must follow the export, which reads them.
        InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss, items));
        EXPECT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
        return file;
    }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }

    UIDRef fDocument;
    UIDRef fLayer;
    UIDRef fFrame;
};

TEST_F(TBGraphicImportTest, AnImportReplacesTheContentAndAFailedOneLeavesTheFrameAsItWas)
{
    const IDFile first = Image("first.png", 20);
    const IDFile second = Image("second.png", 40);
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, first, 0, nullptr), 1);
    // The first call passes a file and this one a path as text, so both ways of calling are
    // covered.
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, FileUtils::SysFileToPMString(second), 0, nullptr), 1);
    EXPECT_EQ(Path(fFrame), FileUtils::SysFileToPMString(second).GetUTF8String());
    InterfacePtr<IHierarchy> frame(fFrame, IID_IHIERARCHY);
    EXPECT_EQ(frame->GetChildCount(), 1) << "the first picture went";

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the import opens it.
    std::ofstream(fSandbox / "notes.txt") << "plain text\n";
    const std::string before = Dump();
    const struct {
        const char* what;
        IDFile file;
    } failures[] = {{"a text file", IDFile(fSandbox / "notes.txt")}, {"no file", IDFile(fSandbox / "none.png")}};
    for (const auto& failure : failures) {
        // The fit flag is set here, so a failed import must not go on to fit the old picture
        // either.
        EXPECT_EQ(TBGraphicUtils::ImportGraphic(fFrame, failure.file, 1, nullptr), 0) << failure.what;
        EXPECT_EQ(Dump(), before) << failure.what;
        // A leftover global error would mix one failure with the next and with whatever runs
        // later.
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess) << failure.what;
    }
    // An empty path is refused with 0, the same answer as for a file that cannot be placed.
    EXPECT_EQ(TBGraphicUtils::ImportGraphic(fFrame, PMString(), 0, nullptr), 0);
}

TEST_F(TBGraphicImportTest, APictureTheDocumentShowsThroughAnAvailableLinkIsCopied)
{
    const IDFile shirt = Image("shirt.png", 100, 50);
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, shirt, 0, nullptr), 1);
    const UIDRef placed = Content(fFrame);
    // Halving the placed image marks it: a fresh import has a scale of 1.0, so 0.5 in another
    // frame can only come from copying this item.
    ASSERT_EQ(Utils<ITransformFacade>()->TransformItems(UIDList(placed), Transform::PasteboardCoordinates(),
                                                        Transform::TransformOrigin(),
                                                        Transform::TransformValue::ScaleBy(0.5, 0.5)),
              kSuccess);

    const UIDRef other = Frame(PMRect(0, 200, 200, 300));
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(other, shirt, 0, nullptr), 1);
    EXPECT_EQ(XScale(Content(other)), 0.5) << "the placed image was copied, scale and all";
    EXPECT_EQ(Resources(), 1) << "no second link resource";
    EXPECT_EQ(Path(other), Path(fFrame));

    // An out-of-date link is no source: the file is imported anew.
    ImageFiles::Write(shirt.GetPath(), ImageFiles::PNG(100, 60));
    // The file was rewritten with a height of 60, so its link no longer matches it. Copying would
    // bring back the old picture at scale 0.5; the 1.0 shows a new import.
    const UIDRef third = Frame(PMRect(0, 400, 200, 500));
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(third, shirt, 0, nullptr), 1);
    EXPECT_EQ(XScale(Content(third)), 1.0);
}

TEST_F(TBGraphicImportTest, AnImportIsOneUndoStepThatUndoesByteForByte)
{
    // A picture is placed first, so that undo has to bring back replaced content and not just
    // empty the frame.
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, Image("first.png", 20), 0, nullptr), 1);
    const std::string before = Dump();
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    // The fit flag makes this import do the most work: removing the old picture, placing the new
    // one and scaling it all have to share one step.
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, Image("wide.png", 400, 100), 1, nullptr), 1);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    // Without this check, an import that changed nothing would also pass the comparison after the
    // undo.
    EXPECT_NE(Dump(), before);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBGraphicImportTest, TheFitFlagFitsProportionallyAndCentres)
{
    // 400 x 100 into 200 x 100: half size, 25 points from the top.
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, Image("wide.png", 400, 100), 1, nullptr), 1);
    PMReal x, y;
    ASSERT_EQ(TBGraphicUtils::GetImageOffsets(fFrame, Content(fFrame), x, y), 1);
    // The width decides, as 200 / 400 = 0.5 is less than 100 / 100 = 1. The image becomes 50 high,
    // which leaves (100 - 50) / 2 = 25 above it.
    EXPECT_EQ(XScale(Content(fFrame)), 0.5);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 25.0);
}

TEST_F(TBGraphicImportTest, ARecordedRotationTurnsTheImageAboutItsTopLeftCorner)
{
    const IDFile tall = Image("tall.png", 40, 20);
    // The rotation is kept beside the image, in a file with the full image name plus a suffix,
    // here tall.png.rotation. It has to be there before the import.
    std::ofstream(tall.GetPath().string() + ".rotation") << 90;
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, tall, 0, nullptr), 1);
    InterfacePtr<ITransform> transform(Content(fFrame), IID_ITRANSFORM);
    InterfacePtr<IGeometry> geometry(Content(fFrame), IID_IGEOMETRY);
    EXPECT_EQ(transform->GetInnerToParentMatrix().GetRotationAngle(), 90.0);
    // Turned by 90 degrees, the 40 by 20 image takes up a box 20 wide, so width and height change
    // places.
    EXPECT_EQ(geometry->GetPathBoundingBox(transform->GetInnerToParentMatrix()).Width(), 20.0);
    PMReal x, y;
    ASSERT_EQ(TBGraphicUtils::GetImageOffsets(fFrame, Content(fFrame), x, y), 1);
    EXPECT_EQ(PMPoint(x, y), PMPoint(0, 0));
}

TEST_F(TBGraphicImportTest, ASnippetIsPlacedAsOneLabelledItemThatFollowsItsFile)
{
    const IDFile several = Snippet("several.snippet", 3);
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, several, 0, nullptr), 1);
    const UIDRef group = Content(fFrame);
    // A frame holds one content item, so the three frames of the snippet are wrapped in a group.
    ASSERT_EQ(DB()->GetClass(group.GetUID()), kGroupItemBoss);
    InterfacePtr<IHierarchy> members(group, IID_IHIERARCHY);
    EXPECT_EQ(members->GetChildCount(), 3);
    EXPECT_TRUE(TBGraphicUtils::IsSnippetImport(fFrame));
    TBSnippetLinkData link;
    // The link data is read from the placed item and not from the frame around it.
    ASSERT_EQ(TBGraphicUtils::ReadSnippetLinkData(group, link), 1);
    EXPECT_EQ(link.fPath, FileUtils::SysFileToPMString(several));
    EXPECT_EQ(Path(fFrame), FileUtils::SysFileToPMString(several).GetUTF8String());

    // The flags start out opposite to what is expected, so a call that sets nothing does not pass.
    bool16 upToDate = kFalse, outOfDate = kTrue, missing = kTrue;
    ASSERT_EQ(TBGraphicUtils::GetLinkStatus(fFrame, upToDate, outOfDate, missing), kSuccess);
    EXPECT_TRUE(upToDate);
    EXPECT_FALSE(outOfDate);
    // The file's time is moved on while its bytes stay the same, so the status follows the time
    // and not the content. Five seconds is more than a coarse file clock could hide.
    std::filesystem::last_write_time(several.GetPath(),
                                     std::filesystem::last_write_time(several.GetPath()) + std::chrono::seconds(5));
    ASSERT_EQ(TBGraphicUtils::GetLinkStatus(fFrame, upToDate, outOfDate, missing), kSuccess);
    EXPECT_FALSE(upToDate);
    EXPECT_TRUE(outOfDate);
    EXPECT_FALSE(missing);
    std::filesystem::remove(several.GetPath());
    ASSERT_EQ(TBGraphicUtils::GetLinkStatus(fFrame, upToDate, outOfDate, missing), kSuccess);
    EXPECT_TRUE(missing);
    // A missing file counts as out of date as well, so code that asks about outOfDate alone cannot
    // tell the two cases apart.
    EXPECT_TRUE(outOfDate);
    EXPECT_EQ(TBGraphicUtils::UpdateLink(fFrame), 0);
    // The new image does exist, yet relinking is refused: the frame shows a snippet, which has a
    // label and no link to redirect.
    EXPECT_EQ(TBGraphicUtils::RelinkGraphic(fFrame, Image("any.png", 10)), 0);

    // One item is placed as it is.
    const UIDRef other = Frame(PMRect(0, 200, 200, 300));
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(other, Snippet("one.snippet", 1), 0, nullptr), 1);
    EXPECT_EQ(DB()->GetClass(Content(other).GetUID()), kSplineItemBoss);
    // Without a group the label sits on the spline itself, and the frame is still recognised as a
    // snippet import.
    EXPECT_TRUE(TBGraphicUtils::IsSnippetImport(other));
}

TEST_F(TBGraphicImportTest, AURIImportAnsweredNotFoundKeepsTheOldPicture)
{
    const std::vector<uint8> png = ImageFiles::PNG(30, 15);
    // The server knows a single path, so any other name on the same port is answered as not found.
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/p/cap.png", std::string(png.begin(), png.end())}});
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, Image("shirt.png", 20), 0, nullptr), 1);
    const UIDRef old = Content(fFrame);
    const std::string before = Dump();

    const std::string missing = "tbhttp://127.0.0.1:" + std::to_string(server.Port()) + "/p/none.png";
    EXPECT_EQ(TBGraphicUtils::ImportURIImage(fFrame, PMString(missing.c_str())), 0);
    // The same UID shows that the old item was never taken out, not that an equal one was put
    // back.
    EXPECT_EQ(Content(fFrame), old);
    EXPECT_EQ(Dump(), before);

    const std::string live = "tbhttp://127.0.0.1:" + std::to_string(server.Port()) + "/p/cap.png";
    ASSERT_EQ(TBGraphicUtils::ImportURIImage(fFrame, PMString(live.c_str())), 1);
    bool16 upToDate = kFalse, outOfDate = kTrue, missingFlag = kTrue, reachable = kFalse;
    WideString name;
    URI uri;
    ASSERT_EQ(TBGraphicUtils::GetURILinkStatus(fFrame, upToDate, outOfDate, missingFlag, reachable, name, uri),
              kSuccess);
    // The link keeps the URI as it was passed in, including the tbhttp scheme.
    EXPECT_EQ(uri.GetURI(), live);
    EXPECT_FALSE(missingFlag);
}

// A URI whose import yields two items (a snippet of two frames) places nothing and leaves the
// document as it was, the items the import brought taken back.
TEST_F(TBGraphicImportTest, AURIImportYieldingTwoItemsFailsAndChangesNothing)
{
    // A file import would group these two frames as it does above, whereas a URI import accepts
    // exactly one item.
    const IDFile pair = Snippet("pair.snippet", 2);
    std::ifstream in(pair.GetPath(), std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/p/pair.snippet", bytes}});
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, Image("shirt.png", 20), 0, nullptr), 1);
    // Taken after Snippet has created and deleted its frames and after the picture is placed, so
    // any difference comes from the URI import.
    const std::string before = Dump();

    const std::string url = "tbhttp://127.0.0.1:" + std::to_string(server.Port()) + "/p/pair.snippet";
    PMString message;
    EXPECT_EQ(TBGraphicUtils::ImportURIImage(fFrame, PMString(url.c_str()), &message), 0);
    // The message is checked because a failed download would also give 0; this text shows that the
    // number of items was the cause.
    EXPECT_NE(message.GetUTF8String().find("no single image"), std::string::npos) << message.GetUTF8String();
    EXPECT_EQ(Dump(), before);
}

}  // namespace
