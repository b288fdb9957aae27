// Image files of a list placed into the field frames whose content names them.

#include "../selection/SelectionSuiteFixture.h"

#include "ITBCommands.h"
#include "TBFrameProcessorManager.h"
#include "TBGraphicUtils.h"
#include "TBSelectiveImportTagProcessor.h"

#include "layout/IPageList.h"

namespace {

class TBSelectiveImportTagProcessorTest : public TBSelectionSuiteTest {
protected:
    // A picture file of the fixture's PNG bytes under `name` in the sandbox.
    IDFile Picture(const char* name) const
    {
        const std::filesystem::path images = fSandbox / "Images";
        std::filesystem::copy_file(images / "seed.png", fSandbox / name,
                                   std::filesystem::copy_options::overwrite_existing);
        return IDFile(fSandbox / name);
    }

    // A six-page document; an image frame tagged with `key`'s Image on each page given.
    std::vector<UIDRef> Frames(const std::vector<int32>& pageIndexes, const char* key)
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(6).TextFrame(0, PMRect(36, 36, 300, 100), "Text").Build();
        std::vector<UIDRef> frames;
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        for (const int32 index : pageIndexes) {
            const UIDRef layer =
                PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(index)));
            const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(36, 200, 236, 400));
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> tag(
                commands->QueryTBSetPageItemDataCmd(frame, PMString("Products"), PMString(key), PMString("Image"), 0));
            EXPECT_EQ(commands->ProcessCommand(tag), kSuccess);
            frames.push_back(frame);
        }
        return frames;
    }

    static std::string Placed(const UIDRef& frame)
    {
        PMString path;
        if (!TBGraphicUtils::GetGraphicPath(frame, path)) return "none";
        // The host's path form: the name after the last separator.
        const std::string text = path.GetUTF8String();
        return text.substr(text.find_last_of(":/") + 1);
    }
};

// ABC123 with extensions jpg;tif and files abc123.TIF, ABC123.jpg: the jpg, on pages 3 to
// 5 only; a second run changes nothing.
TEST_F(TBSelectiveImportTagProcessorTest, TheFirstExtensionThatNamesAFileDecidesWithinThePageRange)
{
    TBField* image = AddImageField("TB-100", "seed.png");
    image->SetContent(PMString("ABC123"), ITBField::kContentSourceDefault, Record("TB-100"));
    TBPictureOptions options = image->GetFieldDefinition()->GetPictureOptions();
    options.SetImageExtensions(PMString("jpg;tif"));
    image->GetFieldDefinition()->SetPictureOptions(options);
    Record("TB-100")->CreateRegularFieldsFormattedContent();
    // Of two files whose names differ in letter case only, the first listed is taken.
    const K2Vector<IDFile> files = {Picture("abc123.TIF"), Picture("ABC123.jpg"), Picture("abc123.JPG")};
    const std::vector<UIDRef> frames = Frames({0, 3}, "TB-100");
    std::filesystem::create_directories(fSandbox / "broken");

    const auto run = [&] {
        TBSelectiveImportTagProcessor processor(files, 3, 5, 0);
        TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
    };
    run();
    EXPECT_EQ(Placed(frames[0]), "none") << "page 1 is outside the range";
    EXPECT_EQ(Placed(frames[1]), "ABC123.jpg");
    InterfacePtr<ITBPageItemData> tag(frames[1], IID_ITBPAGEITEMDATA);
    EXPECT_TRUE(tag->GetSpiderImport());
    EXPECT_EQ(tag->GetError(), ITBPageItemData::kPageItemErrorMatches);
    const std::string once = DocumentDumper::Dump(fDocument);
    run();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), once);

    // A newer file that cannot be placed: the frame keeps its image and is marked.
    std::ofstream(fSandbox / "broken" / "abc123.jpg", std::ios::binary) << "not a picture";
    const K2Vector<IDFile> broken = {IDFile(fSandbox / "broken" / "abc123.jpg")};
    TBSelectiveImportTagProcessor again(broken, 3, 5, 0);
    TBFrameProcessorManager(fDocument).ProcessFrames(&again);
    EXPECT_EQ(Placed(frames[1]), "ABC123.jpg");
    EXPECT_EQ(tag->GetError(), ITBPageItemData::kPageItemErrorDiffers);
}

// An empty content names no file, even where any part of a name would do.
TEST_F(TBSelectiveImportTagProcessorTest, AnEmptyContentMatchesNothing)
{
    TBField* image = AddImageField("TB-200", "seed.png");
    image->SetContent(PMString(""), ITBField::kContentSourceDefault, Record("TB-200"));
    Record("TB-200")->CreateRegularFieldsFormattedContent();
    const K2Vector<IDFile> files = {Picture("X-ABC123-front.png")};
    const std::vector<UIDRef> frames = Frames({0}, "TB-200");
    TBSelectiveImportTagProcessor processor(files, -1, -1, 1);
    InterfacePtr<ITBPageItemData> tag(frames[0], IID_ITBPAGEITEMDATA);
    EXPECT_EQ(processor.FindAndImportPicture(frames[0], tag), 0);
    EXPECT_EQ(Placed(frames[0]), "none");
    for (const auto& [name, base] : {std::pair{".profile", ".profile"}, {"a.b.eps", "a.b"}, {"plain", "plain"}})
        EXPECT_EQ(TBSelectiveImportTagProcessor::RemoveExtension(PMString(name)).GetUTF8String(), base);
}

}  // namespace
