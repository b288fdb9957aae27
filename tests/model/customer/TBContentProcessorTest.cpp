// The content processor of the file spider's boss: the selective import of a spider's file
// list and the customer import from numbered range folders, over the front document.

#include "PictureFolderFixture.h"

#include "ITBContentProcessor.h"

#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModel.h"

namespace {

class TBContentProcessorTest : public PictureFolderFixture {
protected:
    InterfacePtr<ITBContentProcessor> Processor() const
    {
        return InterfacePtr<ITBContentProcessor>(
            static_cast<ITBContentProcessor*>(CreateObject(kTBFileSpiderBoss, IID_ITBCONTENTPROCESSOR)));
    }
};

// The customer import through the boss: frames filled from the range folders, the field
// placed in text and its markers as they were.
TEST_F(TBContentProcessorTest, TheCustomerImportFillsFramesAndLeavesTextAlone)
{
    PictureField("4711", "jpg");
    Picture("4000-4999/4711_2.jpg");
    const std::vector<UIDRef> frames = Frames(3, {0, 1, 2});
    Place(fStory, 0, "TB-100", "Image");
    const std::string story = DocumentDumper::DumpStory(fStory);
    ASSERT_NE(story.find("<FEFF>"), std::string::npos) << story;

    InterfacePtr<ITBContentProcessor> processor(Processor());
    ASSERT_TRUE(processor);
    processor->SetPageRange(2, 3);
    processor->Process_Wexmoor(Tree());
    EXPECT_EQ(PlacedAll(frames), "none 4711_2.jpg 4711_2.jpg");
    EXPECT_EQ(DocumentDumper::DumpStory(fStory), story);
}

// The spider's list: the selective import, with the partial-name flag as set, on every
// page when the range was never set or has a number below 1; an empty list changes nothing.
TEST_F(TBContentProcessorTest, AFileListRunsTheSelectiveImport)
{
    PictureField("ABC123", "png");
    Picture("X-ABC123-front.png");
    const K2Vector<IDFile> files = {IDFile(fSandbox / "Tree" / "X-ABC123-front.png")};

    struct Case {
        int32 first, last;
        int16 partial;
        const char* placed;
    } const cases[] = {{-2, -2, 1, "X-ABC123-front.png X-ABC123-front.png X-ABC123-front.png"},
                       {0, 5, 1, "X-ABC123-front.png X-ABC123-front.png X-ABC123-front.png"},
                       {2, 2, 1, "none X-ABC123-front.png none"},
                       {-2, -2, 0, "none none none"}};
    for (const Case& c : cases) {
        const std::vector<UIDRef> frames = Frames(3, {0, 1, 2});
        InterfacePtr<ITBContentProcessor> processor(Processor());
        if (c.first != -2) processor->SetPageRange(c.first, c.last);
        processor->SetPartialNameMatch(c.partial);
        processor->ProcessTaggedFrames(files);
        EXPECT_EQ(PlacedAll(frames), c.placed) << c.first << "-" << c.last << " partial " << c.partial;
    }

    Frames(3, {0, 1, 2});
    const std::string before = DocumentDumper::Dump(fDocument);
    InterfacePtr<ITBContentProcessor> processor(Processor());
    processor->SetPartialNameMatch(1);
    processor->ProcessTaggedFrames(K2Vector<IDFile>());
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// With no document open both operations return and the folders stay as they were.
TEST_F(TBContentProcessorTest, WithoutADocumentNothingChanges)
{
    PictureField("4711", "jpg");
    Picture("4000-4999/4711.jpg");
    ASSERT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
    InterfacePtr<ITBContentProcessor> processor(Processor());
    processor->Process_Wexmoor(Tree());
    processor->ProcessTaggedFrames({IDFile(fSandbox / "Tree" / "4000-4999" / "4711.jpg")});
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(fSandbox / "Tree" / "4000-4999" / "4711.jpg"));
}

}  // namespace
