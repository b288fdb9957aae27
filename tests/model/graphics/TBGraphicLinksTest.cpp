// The link and hyperlink services of placed graphics: states read through the host's link
// facade, relinking and updating as undoable steps, a frame's hyperlink changed only when it
// differs, an empty frame made a graphic frame.

#include "ModelHostTest.h"
#include "TBGraphicUtils.h"

#include "../../host/base/ImageFiles.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/URI.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameType.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "links/LinkUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

namespace {

// Runs every test on a fresh document holding one empty 200 by 200 frame. SetUp fills fDocument,
// fLayer and fFrame in that order, as each is made from the one before. Tests write their image
// files under fSandbox, place them, and read the link back through Path().
class TBGraphicLinksTest : public ModelHostTest {
protected:
    TBGraphicLinksTest() : ModelHostTest("graphiclinks") {}

    void SetUp() override
    {
        // A fatal failure in the base returns from the base's function alone; the wrapper ends
        // this SetUp too.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        fFrame = FrameUtils::CreateSpline(fLayer, PMRect(0, 0, 200, 200));
        ASSERT_TRUE(fFrame.GetDataBase());
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    IDFile Image(const char* name, uint32 width) const
    {
        ImageFiles::Write(fSandbox / name, ImageFiles::PNG(width, 10));
        return IDFile(fSandbox / name);
    }
    // The "(none)" text makes a failed lookup show up in a comparison instead of passing for an
    // empty path.
    std::string Path() const
    {
        PMString path;
        return TBGraphicUtils::GetGraphicPath(fFrame, path) ? path.GetUTF8String() : "(none)";
    }

    UIDRef fDocument;
    UIDRef fLayer;
    UIDRef fFrame;
};

TEST_F(TBGraphicLinksTest, LinkStatesRelinkAndUpdateFollowTheFiles)
{
    // Both flags start opposite to the answers expected below, so a call that fills nothing in is
    // caught.
    bool16 upToDate = kFalse;
    bool16 outOfDate = kTrue;
    EXPECT_NE(TBGraphicUtils::IsLinkAvailableAndUpToDate(fFrame, upToDate), kSuccess) << "nothing placed";
    const IDFile first = Image("first.png", 20);
    ASSERT_TRUE(TBGraphicUtils::ImportGraphic(fFrame, first, 0, nullptr));
    UIDRef graphic;
    // The link calls that follow are given the placed graphic, not the frame around it.
    ASSERT_TRUE(TBGraphicUtils::GetContentUIDRef(fFrame, graphic));
    ASSERT_EQ(TBGraphicUtils::IsLinkAvailableAndUpToDate(graphic, upToDate), kSuccess);
    ASSERT_EQ(TBGraphicUtils::IsLinkOutOfDate(graphic, outOfDate), kSuccess);
    EXPECT_TRUE(upToDate);
    EXPECT_FALSE(outOfDate);
    EXPECT_FALSE(TBGraphicUtils::IsSnippetImport(graphic));

    // Rewriting the file 30 pixels wide instead of 20 makes the link stale without touching the
    // document.
    ImageFiles::Write(first.GetPath(), ImageFiles::PNG(30, 10));
    TBGraphicUtils::IsLinkAvailableAndUpToDate(graphic, upToDate);
    TBGraphicUtils::IsLinkOutOfDate(graphic, outOfDate);
    EXPECT_FALSE(upToDate);
    EXPECT_TRUE(outOfDate);
    ASSERT_TRUE(TBGraphicUtils::UpdateLink(graphic));
    TBGraphicUtils::IsLinkOutOfDate(graphic, outOfDate);
    EXPECT_FALSE(outOfDate);

    const IDFile second = Image("second.png", 40);
    ASSERT_TRUE(TBGraphicUtils::RelinkGraphic(graphic, second));
    EXPECT_EQ(Path(), FileUtils::SysFileToPMString(second).GetUTF8String());
    // A refused relink must leave no error code and no undo step, because the Undo below has to
    // take back the relink to second.png.
    EXPECT_FALSE(TBGraphicUtils::RelinkGraphic(graphic, IDFile(fSandbox / "none.png")));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Path(), FileUtils::SysFileToPMString(first).GetUTF8String());

    // After the undo the link names first.png again, so removing that file makes the link missing.
    std::filesystem::remove(first.GetPath());
    EXPECT_TRUE(TBGraphicUtils::UpdateLink(graphic)) << "answered whether or not the file is there";
    bool16 available = kTrue, missing = kFalse, embedded = kTrue;
    WideString name;
    URI uri;
    ASSERT_EQ(TBGraphicUtils::GetURILinkStatus(graphic, available, outOfDate, missing, embedded, name, uri), kSuccess);
    EXPECT_FALSE(available);
    EXPECT_TRUE(missing);
    // The link still names the file it has lost.
    EXPECT_EQ(uri, LinkUtils::FileToURI(first));
}

TEST_F(TBGraphicLinksTest, AFramesHyperlinkChangesOnlyWhenItDiffers)
{
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    EXPECT_FALSE(TBGraphicUtils::RemoveHyperlink(fFrame)) << "it linked nowhere";
    EXPECT_TRUE(TBGraphicUtils::InsertHyperlink(fFrame, PMString("https://shop.example/1")));
    EXPECT_FALSE(TBGraphicUtils::InsertHyperlink(fFrame, PMString("https://shop.example/1")));
    EXPECT_TRUE(TBGraphicUtils::InsertHyperlink(fFrame, PMString("https://shop.example/2")));
    // Of the three inserts the repeated address adds no step, and neither does the removal that
    // found nothing: two steps in all.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 2);
    EXPECT_TRUE(TBGraphicUtils::RemoveHyperlink(fFrame));
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(fFrame), "");
    PMString message;
    // The layer is no frame, so it is refused and the reason comes back in the message.
    EXPECT_FALSE(TBGraphicUtils::InsertHyperlink(fLayer, PMString("https://x"), &message));
    EXPECT_FALSE(message.IsEmpty());

    InterfacePtr<IFrameType> type(fFrame, IID_IFRAMETYPE);
    TBGraphicUtils::ConvertFrameToGraphicContentType(fFrame);
    // The interface was queried before the conversion and shows the new type without a second
    // query.
    EXPECT_EQ(type->GetFrameType(), IFrameType::kEmptyGraphicFrame);
}

}  // namespace
