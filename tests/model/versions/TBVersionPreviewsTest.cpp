// The versions panel's pictures of containers: a real frame drawn at the preferences' preview
// size, a placeholder's from its banked PNG, each with its badge kind; a new picture releases
// the old one; a frame gone has none.

#include "VersionRecordsFixture.h"

#include "ITBPreferences.h"
#include "ITBUtils.h"
#include "TBUIImageCache.h"
#include "TBVersionFrameReinstator.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/PageItemCommandUtils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Every test starts from one real frame on DE's layer, tagged with DE1's slot and already known to
// the refreshed version data as a container.
class PreviewsTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        Add({"DE1", "Lampe", "DE", "1", "1"});
        // The version has to be in the list before the layers are made, because
        // CreateLayersForAllVersions works from that list and MoveToLayer below needs the DE
        // layer.
        fVersions->AppendVersion(ITBVersionData::Version(PMString("DE"), kTrue, kTrue, kFalse));
        ASSERT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
        fFrame = FrameUtils::CreateSpline(layer, PMRect(36, 36, 336, 236));
        ASSERT_EQ(Utils<ITBLayoutUtils>()->MoveToLayer(fFrame, PMString("DE"), nullptr), kSuccess);
        // The tag is the slot's name, the record's last two values joined: "1" and "1" give
        // "1::::1". It must be set before Refresh, which reads it to tie the frame to its slot.
        InterfacePtr<IScriptLabel>(fFrame, IID_ISCRIPTLABEL)->SetTag(PMString("TBVersionSlotTag"), PMString("1::::1"));
        Refresh();
        ASSERT_EQ(Error(), "");
        ASSERT_TRUE(fVersions->FindContainer(fFrame));
    }
    void TearDown() override
    {
        // The preferences belong to the session and not to the test's document, so a size left
        // here would carry over into later tests.
        Preferences()->SetPreviewSize(0);
        VersionRecordsTest::TearDown();
    }
    static InterfacePtr<ITBPreferences> Preferences()
    {
        return InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>());
    }
    static std::string Size(const TBUIImageCache* cache)
    {
        return cache ? std::to_string(cache->GetPreviewWidth()) + "x" + std::to_string(cache->GetPreviewHeight())
                     : "none";
    }

    UIDRef fFrame;
};

TEST_F(PreviewsTest, ARealFramesPictureFitsThePreviewSizeAndReplacesTheLastOne)
{
    TBContainerData* container = Data()->FindContainer(fFrame);
    // Each setting fixes the width and the height follows, rounded down: 120 * 200 / 300 = 80, 160
    // * 200 / 300 = 106.67 gives 106, and 80 * 200 / 300 = 53.33 gives 53. Setting 0 draws at the
    // same size as setting 3.
    struct Case {
        int16 setting;
        const char* size;
    };
    // The frame is 300 by 200 points: its picture keeps that shape.
    for (const Case& c : {Case{1, "120x80"}, Case{2, "160x106"}, Case{3, "80x53"}, Case{0, "80x53"}}) {
        Preferences()->SetPreviewSize(c.setting);
        ASSERT_EQ(container->CreatePreview(*Data()), 0) << c.setting;
        EXPECT_EQ(Size(container->fPreview), c.size) << c.setting;
        EXPECT_EQ(container->fPreview->GetMark(), 4) << "a real container without an override";
    }

    TBUIImageCache* first = container->fPreview;
    // The extra reference keeps the first picture alive after the container drops it. Without it
    // the count below would be read from freed memory, and the new picture could even get the same
    // address.
    first->AddRef();
    ASSERT_EQ(container->CreatePreview(*Data()), 0);
    EXPECT_NE(container->fPreview, first);
    EXPECT_EQ(first->GetRefCount(), 1) << "the container let go of its first picture";
    first->Release();
    EXPECT_EQ(fVersions->GetContainerPreview(container), container->fPreview) << "kept while there is one";

    InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(fFrame)));
    ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    // A real container whose frame is gone returns 1 and also clears the picture it still held, so
    // the panel cannot go on showing a deleted frame.
    EXPECT_EQ(container->CreatePreview(*Data()), 1);
    EXPECT_FALSE(container->fPreview);
}

TEST_F(PreviewsTest, APlaceholdersPictureIsItsBankedPNGMarkedByOverrideThenDeletion)
{
    VersionFrameCollection bank;
    bank.StoreFrameIfNeeeded(fFrame, 1);
    ASSERT_EQ(bank.fFrames.size(), 1u);
    const VersionFramePtr banked = bank.fFrames[0];
    ASSERT_FALSE(banked->fPreview.empty());
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's file.
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tz-preview-" + std::to_string(::getpid()) + ".png");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before pngcheck reads it.
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(banked->fPreview.data()),
               static_cast<std::streamsize>(banked->fPreview.size()));
    // The pngcheck tool must be on the path: a missing tool gives a non-zero result just as a
    // damaged picture does.
    EXPECT_EQ(std::system(("pngcheck -q " + png.string() + " > /dev/null").c_str()), 0);
    std::filesystem::remove(png);

    auto* placeholder =
        new PlaceHolderContainerData(PMString("Frame"), VersionSlot(PMString("FR"), PMString("1::::1")), 1);
    TBRefCountedList<TBContainerData> keep;
    keep.Append(placeholder);
    // The reinstator gets the same shared frame that the test holds, so clearing the banked
    // picture further down reaches the placeholder too.
    placeholder->fReinstator = std::make_shared<VersionFrameReinstator>(
        PMString("FR"), std::make_shared<VersionFrameCollection>(), banked, nullptr);
    struct Case {
        bool16 override;
        bool16 deleted;
        int32 kind;
    };
    // A plain placeholder is marked 1, an override 2 and a deleted one 3. With both flags set the
    // override wins, hence 2 in the last case; 4 is the mark of the real container in the test
    // above.
    for (const Case& c :
         {Case{kFalse, kFalse, 1}, Case{kTrue, kFalse, 2}, Case{kFalse, kTrue, 3}, Case{kTrue, kTrue, 2}}) {
        placeholder->fIsOverride = c.override;
        placeholder->fIsDeleted = c.deleted;
        ASSERT_EQ(placeholder->CreatePreview(*Data()), 0);
        ASSERT_TRUE(placeholder->fPreview);
        EXPECT_EQ(placeholder->fPreview->GetMark(), c.kind) << c.override << c.deleted;
        EXPECT_EQ(Size(placeholder->fPreview), "80x53");
    }
    // Nothing banked to show: no picture, and that is no error.
    banked->fPreview.clear();
    // The container still holds the last round's picture here. The call must drop it and yet
    // return 0, unlike the vanished frame above, which gives 1.
    EXPECT_EQ(placeholder->CreatePreview(*Data()), 0);
    EXPECT_FALSE(placeholder->fPreview);
}

}  // namespace
