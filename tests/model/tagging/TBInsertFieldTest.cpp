// The tag toolbox places one field at a range: as marked and counted content, or as its
// content alone without a marker left behind.

#include "PlacedFieldFixture.h"

#include "ITBTagUtils.h"
#include "TBPictureOptions.h"
#include "TBError.h"
#include "../../host/base/ImageFiles.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

class TBInsertFieldTest : public PlacedFieldFixture {
protected:
    TBInsertFieldTest() : PlacedFieldFixture("insertfield") {}

    int32 InsertField(int32 record, const char* field, const RangeData& range)
    {
        return Utils<ITBTagUtils>()->InsertField(fStory.get(), range, fProject.get(), Record(record),
                                                 Record(record)->GetFieldByName(PMString(field)), nullptr);
    }
};

TEST_F(TBInsertFieldTest, PlacesAMarkedFieldOverTheRangeAndCountsIt)
{
    EXPECT_EQ(InsertField(0, "Name", RangeData(1, 2)), 0);
    EXPECT_EQ(Drawn(), "a[Lamp]");
    EXPECT_EQ(Placed(0, "Name"), 1);

    Switches(kTrue, kFalse);
    EXPECT_EQ(InsertField(1, "Price", RangeData(0, 0)), 0);
    EXPECT_EQ(Drawn(), "[99]a[Lamp]") << "tracking off: marked, not counted";
    EXPECT_EQ(Placed(1, "Price"), 0);
}

// Name lists three pictures (10, 20 and 30 pixels wide) placed as inlines.
class TBInsertInlineImageFieldTest : public TBInsertFieldTest {
protected:
    void HostStarted() override
    {
        TBInsertFieldTest::HostStarted();
        const std::filesystem::path images = fSandbox / "Images";
        std::filesystem::create_directories(images);
        for (const auto& [name, width] : {std::pair{"a.png", 10}, std::pair{"b.png", 20}, std::pair{"c.png", 30}})
            ImageFiles::Write(images / name, ImageFiles::PNG(width, 10));
        TBPictureOptions options;
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(images.string()));
        options.SetInsertAsInline(kTrue);
        Definition("Name")->SetPictureOptions(options);
        Content("a.png\rb.png\rc.png");
    }
    void Content(const char* text)
    {
        ITBField* name = Record(0)->GetFieldByName(PMString("Name"));
        name->SetContent_Raw(PMString(text));
        name->SetFormattedContentAsOK(PMString(text));
    }
    void Options(const std::function<void(TBPictureOptions&)>& change)
    {
        TBPictureOptions options = Definition("Name")->GetPictureOptions();
        change(options);
        Definition("Name")->SetPictureOptions(options);
    }
    // The inlines of the story in text order: the anchor's index, its offset when it has
    // one, and the pixel width of the image in its frame ("empty" for none).
    std::string Inlines() const
    {
        std::vector<std::string> anchors;
        std::vector<std::string> images;
        const auto word = [](const std::string& line, size_t at) { return line.substr(at, line.find(' ', at) - at); };
        std::istringstream lines(Dump());
        for (std::string line; std::getline(lines, line);) {
            if (const size_t index = line.find(" index "); line.find("inline ") != std::string::npos) {
                const size_t offset = line.find(" offset ");
                std::string anchor = word(line, index + 7);
                if (offset != std::string::npos) anchor.append("@").append(line, offset + 8);
                anchors.push_back(anchor);
                images.emplace_back("empty");
            } else if (const size_t pixels = line.find(" pixels "); pixels != std::string::npos && !images.empty()) {
                images.back() = word(line, pixels + 8);
            }
        }
        std::string out;
        for (size_t i = 0; i < anchors.size(); ++i) out.append(i ? " " : "").append(anchors[i]).append(":").append(images[i]);
        return out;
    }
};

TEST_F(TBInsertInlineImageFieldTest, EachImageBecomesAnInlineInListOrderBetweenTheMarkers)
{
    ASSERT_EQ(InsertField(0, "Name", RangeData(1, 2)), 0);
    EXPECT_EQ(Drawn(), "a[\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC]") << "the range's old text goes first";
    EXPECT_EQ(Inlines(), "2:10 3:20 4:30");
    EXPECT_EQ(Placed(0, "Name"), 1);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "ab");
    EXPECT_EQ(Inlines(), "");
    EXPECT_EQ(Placed(0, "Name"), 0);
}

TEST_F(TBInsertInlineImageFieldTest, UntaggedInlinesHaveNoMarkersAndNoCount)
{
    Definition("Name")->GetTextOptionsPtr()->SetTagged(kFalse);
    Options([](TBPictureOptions& o) { o.SetInlineYOffset(PMString("Price")); });
    ASSERT_EQ(InsertField(0, "Name", RangeData(1, 1)), 0);
    EXPECT_EQ(Drawn(), "a\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC"
                       "b");
    EXPECT_EQ(Inlines(), "1@0 10:10 2@0 10:20 3@0 10:30") << "the Price field's 10 points lower each inline";
    EXPECT_EQ(Placed(0, "Name"), 0);
}

TEST_F(TBInsertInlineImageFieldTest, AnImageThatIsNotFoundLeavesItsFrameEmpty)
{
    Content("a.png\rgone.png");
    ASSERT_EQ(InsertField(0, "Name", RangeData(2, 2)), 0);
    EXPECT_EQ(Drawn(), "ab[\xEF\xBF\xBC\xEF\xBF\xBC]");
    EXPECT_EQ(Inlines(), "3:10 4:empty");
}

// A failure leaves nothing of the insertion behind, the deleted text included.
TEST_F(TBInsertInlineImageFieldTest, AFailedInsertionIsUndoneWhole)
{
    const struct {
        const char* fName;
        std::function<void(TBPictureOptions&)> fChange;
        const char* fMessage;
    } cases[] = {
        {"offset field missing", [](TBPictureOptions& o) { o.SetInlineYOffset(PMString("Depth")); },
         "The field \"Depth\" was not found."},
        {"object style missing", [](TBPictureOptions& o) { o.SetInlineObjectStyle(PMString("Boxes:Framed")); },
         "The object style \"Boxes:Framed\" named by the field \"Name\" was not found."},
    };
    for (const auto& c : cases) {
        Options(c.fChange);
        std::string message;
        try {
            InsertField(0, "Name", RangeData(0, 2));
        } catch (const TBError& error) {
            message = error.GetErrorText().GetUTF8String();
        }
        EXPECT_EQ(message, c.fMessage) << c.fName;
        EXPECT_EQ(Drawn(), "ab") << c.fName;
        EXPECT_EQ(Inlines(), "") << c.fName;
        EXPECT_EQ(Placed(0, "Name"), 0) << c.fName;
        Options([](TBPictureOptions& o) {
            o.SetInlineYOffset(PMString());
            o.SetInlineObjectStyle(PMString());
        });
    }
}

TEST_F(TBInsertFieldTest, ContentForAFieldGoesInWithoutAMarker)
{
    EXPECT_TRUE(Utils<ITBTagUtils>()->InsertContentForField(fProject.get(), Record(0),
                                                            Record(0)->GetFieldByName(PMString("Name")), fStory.get(),
                                                            1, 0));
    EXPECT_EQ(Drawn(), "aLampb");
    EXPECT_EQ(Text(), "aLampb<000D>") << "no U+FEFF left behind";
    EXPECT_EQ(Placed(0, "Name"), 0);
}

}  // namespace
