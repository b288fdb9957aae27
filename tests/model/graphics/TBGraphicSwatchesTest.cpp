// Swatches found by name or made from a colour value, QR codes as frame content, and the
// painted area of a drawn image.

#include "ModelHostTest.h"
#include "TBGraphicUtils.h"

#include "../../host/base/ImageFiles.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "drawing/AGMImageRecord.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/IQRCodeData.h"
#include "layout/ISwatchList.h"
#include "layout/PageItemUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Marks the text as not to be translated, so swatch names and code texts are used as typed.
PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Gives each test a document with one empty 100 by 100 frame, plus helpers that read results back
// from the document: Count and Components for swatches, Content for what the frame holds, and Dump
// for the whole. They go through fDocument, so a test that reopens the document has to store the
// new reference there.
class TBGraphicSwatchesTest : public ModelHostTest {
protected:
    TBGraphicSwatchesTest() : ModelHostTest("swatches") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        fFrame = FrameUtils::CreateSpline(fLayer, PMRect(0, 0, 100, 100));
        ASSERT_TRUE(fFrame.GetDataBase());
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }
    int32 Count() const { return InterfacePtr<ISwatchList>(SwatchUtils::QuerySwatchList(DB()))->GetSwatchCount(); }
    // An unknown swatch gives an empty vector, so checking the size also shows that the swatch
    // exists: three values for RGB, four for CMYK.
    std::vector<double> Components(UID swatch) const
    {
        InterfacePtr<ISwatch> found(DB(), swatch, IID_ISWATCH);
        return found ? found->GetComponents() : std::vector<double>();
    }
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    // The new swatch is the first item the command lists once it has run.
    UID Named(const char* name, const ISwatch::Color& color)
    {
        InterfacePtr<ICommand> make(SwatchUtils::CreateNewSwatchCmd(DB(), Text(name), color));
        EXPECT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
        return make->GetItemListReference().At(0);
    }
    UIDRef Content() const
    {
        UIDRef content;
        return TBGraphicUtils::GetContentUIDRef(fFrame, content) ? content : UIDRef::gNull;
    }

    UIDRef fDocument;
    UIDRef fLayer;
    UIDRef fFrame;
};

TEST_F(TBGraphicSwatchesTest, NamesFindSwatchesAndColourValuesMakeThemOnce)
{
    const UID red = Named("Red", {ISwatch::kRGB, {255, 0, 0}});
    const UID blue = Named("Blue", {ISwatch::kRGB, {0, 0, 255}});
    // "Blue" and "BLUE" differ only in case, which gives a lookup that ignores case two
    // candidates.
    const UID loud = Named("BLUE", {ISwatch::kRGB, {0, 0, 200}});
    EXPECT_EQ(TBGraphicUtils::AquireNamedSwatch(DB(), Text("rED")), red);
    EXPECT_EQ(TBGraphicUtils::AquireNamedSwatch(DB(), Text("blue")), loud) << "the last of several";
    // GetSwatchUID matches case exactly, so "Blue" finds its own swatch and "blue" finds none.
    EXPECT_EQ(TBGraphicUtils::GetSwatchUID(DB(), Text("Blue")), blue);
    EXPECT_EQ(TBGraphicUtils::GetSwatchUID(DB(), Text("blue")), kInvalidUID);
    // The second pass: the name a tinted swatch is shown by.
    InterfacePtr<ICommand> tint(SwatchUtils::CreateSetSwatchTintCmd(UIDRef(DB(), red), 50));
    ASSERT_EQ(CmdUtils::ProcessCommand(tint), kSuccess);
    // The tint of 50 makes "Red" show as "Red 50%". The lookup finds it by that name, again
    // ignoring case, and answers the same swatch.
    EXPECT_EQ(TBGraphicUtils::AquireNamedSwatch(DB(), Text("red 50%")), red);

    const std::string before = Dump();
    // Each is refused for its own reason: four hex digits instead of six, a capital C in front,
    // 250 above the 100 a component may have, a name no swatch has, digits that are not hex, and
    // no name at all.
    for (const char* refused : {"#FF80", "C0M100Y100K0", "c250m0y0k0", "Lilac", "#GG0000", ""})
        EXPECT_EQ(TBGraphicUtils::AquireNamedSwatch(DB(), Text(refused)), kInvalidUID) << refused;
    EXPECT_EQ(Dump(), before) << "nothing made";

    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    const UID orange = TBGraphicUtils::AquireNamedSwatch(DB(), Text("#FF8000"));
    ASSERT_TRUE(orange.IsValid());
    // Making the swatch is one undoable step.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    const std::vector<double> rgb = Components(orange);
    ASSERT_EQ(rgb.size(), 3u);
    EXPECT_EQ(PMReal(rgb[0]), PMReal(1));
    // Hex 80 is 128, and components run from 0 to 1, so the green part is 128 / 255, about 0.502.
    EXPECT_EQ(PMReal(rgb[1]), PMReal(128 / 255.0));
    EXPECT_EQ(PMReal(rgb[2]), PMReal(0));
    EXPECT_EQ(TBGraphicUtils::AquireNamedSwatch(DB(), Text("#ff8000")), orange);

    const UID magenta = TBGraphicUtils::AquireNamedSwatch(DB(), Text("c0m100y100k0"));
    // The percentages in the name become fractions: m100 is stored as 1.
    EXPECT_EQ(Components(magenta), (std::vector<double>{0, 1, 1, 0}));
    EXPECT_EQ(TBGraphicUtils::AquireNamedSwatch(DB(), Text("c0M100Y100K0")), magenta);
    // Red, Blue, BLUE, the orange and the magenta make five. The repeated requests added none.
    EXPECT_EQ(Count(), 5);

    // A colour the document has is not made again, whatever the name asked for.
    PMReal black(0);
    // The magenta comes back although "Other" was asked for, because the colour is compared before
    // a swatch is made.
    EXPECT_EQ(TBGraphicUtils::CreateNewCMYKSwatch(fDocument, Text("Other"), 0, 1, 1, black), UIDRef(DB(), magenta));
    EXPECT_EQ(TBGraphicUtils::CreateNewSwatch(fDocument, PMString(), 1, 128 / 255.0, 0), UIDRef(DB(), orange));
    const UIDRef green = TBGraphicUtils::CreateNewSwatch(fDocument, PMString(), 0, 1, 0);
    InterfacePtr<ISwatch> made(green, IID_ISWATCH);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), Text("#00ff00")) << "named after its value";
    // A component of 2 is outside 0 to 1, so no swatch is made and the count below stays at six
    // with the green.
    EXPECT_EQ(TBGraphicUtils::CreateNewSwatch(fDocument, Text("Too much"), 2, 0, 0).GetUID(), kInvalidUID);
    EXPECT_EQ(Count(), 6);

    // A tinted swatch is no swatch of the full colour.
    EXPECT_NE(TBGraphicUtils::CreateNewSwatch(fDocument, Text("Full red"), 1, 0, 0).GetUID(), red);
}

// The code's matrix drawn as a scanner would see it printed: black modules on white, four
// modules of quiet zone, and what zbarimg reads from it.
std::string ReadQRCode(const UIDRef& item, const std::filesystem::path& file)
{
    // Failures come back as marker texts, which then appear in the failed comparison of the
    // calling test.
    InterfacePtr<IQRCodeData> code(item, IID_IQRCODEDATA);
    if (!code) return "<no code>";
    constexpr int32 kScale = 4, kQuiet = 4;
    // The quiet zone is added on both sides before scaling: a code of 21 modules gives (21 + 8) *
    // 4 = 116 pixels a side.
    const int32 side = (code->GetSize() + 2 * kQuiet) * kScale;
    // All pixels start white, so the loop sets the dark modules and leaves the quiet zone as it
    // is.
    std::vector<uint8> pixels(static_cast<size_t>(side) * static_cast<size_t>(side), 0xFF);
    // Dividing by the scale and taking off the quiet zone turns a pixel into a module: pixel 16 is
    // module 0, pixel 0 is module -4. GetModule is therefore also asked about places outside the
    // matrix and has to answer false there.
    for (int32 y = 0; y < side; ++y)
        for (int32 x = 0; x < side; ++x)
            if (code->GetModule(x / kScale - kQuiet, y / kScale - kQuiet)) pixels[static_cast<size_t>(y * side + x)] = 0;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(side);
    image.height = static_cast<png_uint_32>(side);
    image.format = PNG_FORMAT_GRAY;
    // A row stride of 0 tells libpng that the rows lie one after the other without padding.
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr)) return "<not written>";
    std::string out;
    // With --raw the tool prints the decoded text without the name of the code type. If it cannot
    // run or reads no code, the output stays empty and the caller's comparison fails.
    if (FILE* pipe = popen(("zbarimg --quiet --raw '" + file.string() + "' 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // The line ends after the text have been cut off by now, so a plain text compares equal to
    // what was encoded.
    return out;
}

TEST_F(TBGraphicSwatchesTest, AQRCodeFillsTheFrameInItsSwatchAsOneStep)
{
    const UID red = Named("Red", {ISwatch::kRGB, {255, 0, 0}});
    ImageFiles::Write(fSandbox / "old.png", ImageFiles::PNG(20, 20));
    // A picture goes in first, so that the refused calls below can be seen to keep it and the
    // accepted one to replace it.
    ASSERT_TRUE(TBGraphicUtils::ImportGraphic(fFrame, IDFile(fSandbox / "old.png"), 0, nullptr));
    const std::string before = Dump();

    // No code of a kind there is none of: the old content stays.
    EXPECT_FALSE(TBGraphicUtils::GenerateQRCodeContent(fFrame, Text("TB-200"), Text("Red"),
                                                      static_cast<TBGraphicUtils::eContentType>(2)));
    EXPECT_FALSE(TBGraphicUtils::GenerateQRCodeContent(fFrame, PMString(), Text("Red"), TBGraphicUtils::kQRPlainText));
    EXPECT_EQ(Dump(), before);

    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    ASSERT_TRUE(TBGraphicUtils::GenerateQRCodeContent(fFrame, Text("TB-200"), Text("Red"), TBGraphicUtils::kQRPlainText));
    // Taking out the old picture and putting in the code count as one step together.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    InterfacePtr<IHierarchy> hierarchy(fFrame, IID_IHIERARCHY);
    // One child means that the old picture is gone and not lying beside the code.
    ASSERT_EQ(hierarchy->GetChildCount(), 1);
    InterfacePtr<IQRCodeData> code(Content(), IID_IQRCODEDATA);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->GetSwatch(), red);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(Content()), PageItemUtils::GetPasteboardBounds(fFrame));
    EXPECT_EQ(ReadQRCode(Content(), fSandbox / "code.png"), "TB-200");
    const std::string dump = Dump();
    EXPECT_NE(dump.find("swatch \"Red\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("#######"), std::string::npos) << "the matrix";

    // Saved and opened again, the code is the same.
    const IDFile file(fSandbox / "codes.tzd");
    // The UID is kept because it stays valid across saving, while the UIDRef holds the database
    // that closing gives up.
    const UID item = Content().GetUID();
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    // Opening stores the new document in fDocument, so DB() and Dump() below read the reopened
    // file.
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(ReadQRCode(UIDRef(DB(), item), fSandbox / "reopened.png"), "TB-200");
}

TEST_F(TBGraphicSwatchesTest, HyperlinksAndBusinessCardsBecomeCodes)
{
    ASSERT_TRUE(TBGraphicUtils::GenerateQRCodeContent(fFrame, Text("https://shop.example/TB-200"), PMString(),
                                                      TBGraphicUtils::kQRHyperlink));
    EXPECT_EQ(ReadQRCode(Content(), fSandbox / "link.png"), "https://shop.example/TB-200");
    // Without a swatch name the code keeps no swatch.
    EXPECT_EQ(InterfacePtr<IQRCodeData>(Content(), IID_IQRCODEDATA)->GetSwatch(), kInvalidUID) << "black";

    QRCodeUtils::BusinessCard card;
    card.fFirstName = Text("Ada");
    card.fLastName = Text("Quill");
    card.fEmail = Text("ada@shop.example");
    const int32 swatches = Count();
    // No swatch has this name yet, so the value is turned into one, as AquireNamedSwatch does for
    // a hex value.
    ASSERT_TRUE(TBGraphicUtils::GenerateQRCodeContent(fFrame, &card, Text("#008000")));
    EXPECT_EQ(Count(), swatches + 1) << "the colour name made its swatch";
    const std::string read = ReadQRCode(Content(), fSandbox / "card.png");
    // A vCard's N line puts the last name before the first, so the order is turned round from the
    // fields above.
    EXPECT_NE(read.find("N:Quill;Ada"), std::string::npos) << read;
    EXPECT_NE(read.find("EMAIL:ada@shop.example"), std::string::npos) << read;
    // A colour name that makes no swatch makes no code either.
    const std::string before = Dump();
    EXPECT_FALSE(TBGraphicUtils::GenerateQRCodeContent(fFrame, &card, Text("Lilac")));
    EXPECT_EQ(Dump(), before);
}

// Needs neither host nor document, as it works on pixels in memory alone.
TEST(TBNormalizeImageTest, ThePaintedAreaGivesTheSize)
{
    constexpr int32 kSide = 200;
    // Builds rows of three-byte pixels. A painted pixel is 9, 1, 2 and an empty one 0, 1, 2, so
    // the first byte alone tells them apart. The edges given are inclusive.
    const auto image = [](int32 left, int32 right, int32 top, int32 bottom) {
        std::vector<uint8> pixels;
        for (int32 y = 0; y < kSide; ++y)
            for (int32 x = 0; x < kSide; ++x) {
                const bool painted = x >= left && x <= right && y >= top && y <= bottom;
                pixels.insert(pixels.end(), {painted ? uint8(9) : uint8(0), uint8(1), uint8(2)});
            }
        return pixels;
    };
    // With inclusive edges the width is right - left + 1: 189 - 10 + 1 = 180, and the height 179 -
    // 20 + 1 = 160. In the last case left lies beyond right, so no pixel is painted and both sizes
    // are 0.
    const struct {
        int32 left, right, top, bottom;
        int16 width, height;
    } cases[] = {
        {10, 189, 20, 179, 180, 160},
        {0, 199, 0, 199, 200, 200},
        {50, 50, 7, 7, 1, 1},
        {1, 0, 1, 0, 0, 0},  // nothing painted
    };
    for (const auto& c : cases) {
        std::vector<uint8> pixels = image(c.left, c.right, c.top, c.bottom);
        AGMImageRecord record;
        // The bounds go in as the full 200 by 200 and come back as the painted size, starting from
        // 0.
        record.bounds[2] = kSide;
        record.bounds[3] = kSide;
        record.byteWidth = 3 * kSide;
        record.baseAddr = pixels.data();
        // The height is also the return value.
        EXPECT_EQ(NormalizeImage(&record, pixels.data()), c.height) << c.left;
        EXPECT_EQ(record.bounds[2], c.width);
        EXPECT_EQ(record.bounds[3], c.height);
        EXPECT_EQ(record.bounds[0], 0);
    }
    // Without a record the answer is 0, the same as for an image with nothing painted.
    EXPECT_EQ(NormalizeImage(nullptr, nullptr), 0);
}

}  // namespace
