// Images held as base64 in a field's content: placed once per content, labelled with the
// content's digest, replaced in place when the content changes, and kept when it is no image.

#include "GeneratedImageFrameTest.h"
#include "ITBBase64ImageImport.h"
#include "ITBBase64Utils.h"

#include "../../host/base/ImageFiles.h"

#include "base/IDFile.h"
#include "layout/IHierarchy.h"

#include <cstdio>
#include <fstream>

namespace {

// Places, updates and checks base64 images on one frame fed by one field, then reads the outcome
// from the image's labels, the document dump, the undo count and the set of files. SetPicture
// changes the field and leaves the frame alone, which opens the gap that NeedsUpdating reports
// until an import or update closes it. Digest works out the expected label with an outside tool,
// so the code under test is not checked against itself. Content stays in the field until it is set
// again, so the order of the SetPicture and SetData calls decides what a later check compares.
constexpr const char* kDigestKey = "0x53500kTBSHA256ScriptLabelKey";

class TBBase64ImageImportTest : public GeneratedImageFrameTest {
protected:
    TBBase64ImageImportTest() : GeneratedImageFrameTest("base64images") {}
    static Utils<ITBBase64ImageImport> Images() { return Utils<ITBBase64ImageImport>(); }

    // The height is fixed at 10, so a different width is what makes two pictures, and so their
    // base64 text and digests, differ.
    void SetPicture(uint32 width)
    {
        const ImageFiles::Bytes bytes = ImageFiles::PNG(width, 10);
        char* text = nullptr;
        const int64 length =
            Utils<ITBBase64Utils>()->Encode(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &text);
        // Encode hands over a buffer that the caller must release with std::free, so the text is
        // copied into a string first.
        SetData(std::string(text, static_cast<size_t>(length)));
        std::free(text);
    }
    // What sha256sum makes of the field's content.
    std::string Digest() const
    {
        const std::filesystem::path file = fSandbox / "content.txt";
        // The temporary stream closes at the end of this statement, so the whole content is on
        // disk before sha256sum reads it.
        std::ofstream(file, std::ios::binary) << fField->GetFormattedContent().GetUTF8String();
        std::string out;
        if (FILE* pipe = popen(("sha256sum '" + file.string() + "'").c_str(), "r")) {
            char buffer[128];
            if (std::fgets(buffer, sizeof buffer, pipe)) out = buffer;
            pclose(pipe);
        }
        std::filesystem::remove(file);
        // The output line starts with 64 hex digits, followed by the file name. If the command
        // gave nothing, the result is an empty string and the comparison with the label fails.
        return out.substr(0, 64);
    }
};

TEST_F(TBBase64ImageImportTest, TheSameContentLeavesOneImageAndAChangeReplacesItInPlace)
{
    SetPicture(20);
    const std::set<std::string> files = Files();
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    ASSERT_EQ(Images()->ImportImage(fFrame, fField), 0);
    ASSERT_EQ(Images()->ImportImage(fFrame, fField), 0);
    // The two calls add two steps between them: equal content is not skipped, yet the frame ends
    // with one child.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 2);
    EXPECT_EQ(InterfacePtr<IHierarchy>(fFrame, IID_IHIERARCHY)->GetChildCount(), 1);
    EXPECT_EQ(Label("0x53500kTBContentDescriptionScriptLabelKey"), "base64image");
    EXPECT_EQ(Label(kDigestKey), Digest());
    EXPECT_EQ(Images()->NeedsUpdating(fFrame, fField), 0);
    EXPECT_EQ(Files(), files) << "no decoded file left behind";
    const UID image = Content().GetUID();
    const std::string placed = Dump();

    std::string content = fField->GetFormattedContent().GetUTF8String();
    // One character in the middle is swapped for another of the base64 alphabet, so the length
    // stays the same and the content surely differs.
    content[content.size() / 2] = content[content.size() / 2] == 'A' ? 'B' : 'A';
    SetData(content);
    EXPECT_EQ(Images()->NeedsUpdating(fFrame, fField), 1);
    SetPicture(40);
    EXPECT_EQ(Images()->NeedsUpdating(fFrame, fField), 1);
    ASSERT_EQ(Images()->UpdateImage(fFrame, fField), 0);
    EXPECT_EQ(Content().GetUID(), image) << "the item stays";
    EXPECT_EQ(Label(kDigestKey), Digest());
    EXPECT_EQ(Images()->NeedsUpdating(fFrame, fField), 0);
    // Undo takes back the update alone, since setting the field adds no step. Image and digest
    // label must therefore have changed in the same step.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), placed) << "one step";

    // Content that is no base64: the image stays as it was.
    for (const char* bad : {"%%% not base64 %%%", ""}) {
        SetData(bad);
        EXPECT_EQ(Images()->ImportImage(fFrame, fField), kTBBase64DecodeError) << bad;
        EXPECT_EQ(Images()->UpdateImage(fFrame, fField), kTBBase64DecodeError) << bad;
        EXPECT_EQ(Dump(), placed);
    }
    EXPECT_EQ(Files(), files);
}

// A disk that fills while the decoded image is written: the frame keeps its image and the
// import says why, whether it places anew or replaces in place.
TEST_F(TBBase64ImageImportTest, AnImageWrittenShortIsNotPlaced)
{
    SetPicture(20);
    ASSERT_EQ(Images()->ImportImage(fFrame, fField), 0);
    const std::string placed = Dump();
    const std::set<std::string> files = Files();
    // Counted before the new picture is set, so the later checks cover the field change as well as
    // the failed call.
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    SetPicture(40);
    for (const bool update : {false, true}) {
        int32 result = kSuccess;
        {
            // The limit ends with this inner block, so the dump and the file listing below run
            // without it.
            FileSizeLimit full(40);
            ASSERT_TRUE(full.Armed());
            result = update ? Images()->UpdateImage(fFrame, fField) : Images()->ImportImage(fFrame, fField);
        }
        EXPECT_EQ(result, kTBBarcodeEPSFileError) << (update ? "update" : "import");
        EXPECT_EQ(Dump(), placed);
        EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
        EXPECT_EQ(Files(), files) << "the cut file goes";
    }
    // The field holds the picture of width 40 and the frame still the one of width 20, so the
    // failures must not have moved the digest label on.
    EXPECT_EQ(Images()->NeedsUpdating(fFrame, fField), 1);
}

TEST_F(TBBase64ImageImportTest, OnlyImagesOfBase64ContentAreJudged)
{
    SetPicture(20);
    // An update does not fall back to placing a first image; an empty frame gets its own error
    // code.
    EXPECT_EQ(Images()->UpdateImage(fFrame, fField), kTBBase64NothingToUpdateError);
    EXPECT_EQ(Images()->IsInError(fFrame, fField), 1) << "nothing shown";
    ImageFiles::Write(fSandbox / "photo.png", ImageFiles::PNG(30, 30));
    ASSERT_TRUE(TBGraphicUtils::ImportGraphic(fFrame, IDFile(fSandbox / "photo.png"), 0, nullptr));
    EXPECT_EQ(Images()->IsInError(fFrame, fField), 0) << "a picture from a folder";
    EXPECT_EQ(Images()->NeedsUpdating(fFrame, nullptr), 0);
    ASSERT_EQ(Images()->ImportImage(fFrame, fField), 0);
    // Asked about the frame itself the answer is 0, because the labels sit on its child.
    EXPECT_EQ(Images()->IsImageFrame(fFrame), 0) << "the labels are the image's";
    const UIDRef second = FrameUtils::CreateSpline(fLayer, PMRect(0, 0, 10, 10));
    InterfacePtr<IHierarchy>(fFrame, IID_IHIERARCHY)->AddChild(second.GetUID(), 1);
    EXPECT_EQ(Images()->IsInError(fFrame, fField), 1) << "two items";
}

}  // namespace
