// The layout draw pass: what a spread puts on a port, and the PDF export commands that write
// its pages.

#include "DrawingTest.h"
#include "TestPicture.h"

#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "drawing/IOutputPages.h"
#include "drawing/IPDFExportPrefs.h"
#include "drawing/IPDFExportResult.h"
#include "drawing/IPDFExportStyleList.h"
#include "drawing/LayoutDrawing.h"
#include "drawing/PDFExportTesting.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IObjectStyle.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "layout/ISwatchList.h"
#include "layout/LayerCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "links/LinkUtils.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <fstream>

namespace {

// A PNG of one colour.
void WritePNG(const std::filesystem::path& file, uint32 width, uint32 height, uint8 r, uint8 g, uint8 b)
{
    std::vector<uint8> pixels;
    for (uint32 i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b});
    // Zeroed because libpng's simplified interface expects the unused fields, its opaque pointer
    // among them, to be null before the call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed, width * 3 bytes each. A failed
    // assertion returns from this function but not from the test that called it.
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));
}

// Writes a JPEG of one colour, compressed in memory first and then saved in one piece. The
// compression is lossy, so a test has to compare the decoded colour with some tolerance.
void WriteJPEG(const std::filesystem::path& file, uint32 width, uint32 height, uint8 r, uint8 g, uint8 b)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before the compressor is created, since that call
    // already reports through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the memory itself and stores its address and
    // length in these two variables.
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so they come after it, and the quality comes
    // after them because they would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The rows are alike, so one is built and handed over height times.
    std::vector<uint8> row;
    for (uint32 x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last data and sets the final values of bytes and size, so the file can
    // be written only after it.
    jpeg_finish_compress(&info);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // The buffer belongs to the caller: destroying the compressor does not release it.
    free(bytes);
    jpeg_destroy_compress(&info);
}

// A 40 x 20 point EPS: a black bar across its left half.
constexpr const char* kEPS =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n%%EndComments\n0 0 20 20 rectfill\nshowpage\n%%EOF\n";

// Replaces whatever the file held, so it also serves to damage a file that is already placed. The
// stream is a temporary, flushed and closed by the end of the statement.
void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// Reads the count from the tool's "Pages:" line; the 6 skips that label and atoi skips the blanks
// after it. Without such a line, as for a file the tool cannot read, the answer is -1, which
// matches no expected count.
int PDFPages(const std::filesystem::path& file)
{
    const std::string info = RunTool("pdfinfo '" + file.string() + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Helpers for building a document and reading back what was painted. A test has to set fDocument
// before it calls Layer, Spread or PlaceInFrame, because these look the page or spread up in it.
class LayoutDrawingTest : public DrawingTest {
protected:
    // Names no layer to GetPageItemParent and so takes its default; a test that wants an item on
    // another layer passes that layer's UID itself.
    UIDRef Layer(int32 page = 0) const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(page)));
    }
    UIDRef Spread(int32 index = 0) const
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        return UIDRef(fDocument.GetDataBase(), spreads->GetNthSpreadUID(index));
    }
    // Holds the command for the length of the call, so a test can pass one straight from the
    // function that makes it. An assertion that fails here ends this helper and marks the test as
    // failed, but the test itself goes on.
    static void Process(ICommand* made)
    {
        InterfacePtr<ICommand> command(made);
        ASSERT_TRUE(command);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // Returns the placed image, not the frame around it. Drawing problems name the image's UID, so
    // this is the reference to compare them with.
    UIDRef PlaceInFrame(const PMRect& bounds, const std::filesystem::path& file)
    {
        const UIDRef frame = FrameUtils::CreateSpline(Layer(), bounds);
        const UIDRef image = LinkUtils::PlaceFile(frame, IDFile(file));
        EXPECT_TRUE(image.GetDataBase()) << file;
        return image;
    }
    // The paints of one operation, in order.
    std::vector<IDisplayList::Paint> Paints(const std::string& operation) const
    {
        // Copies the matching records, so the result does not change when the display list is
        // cleared for another draw.
        std::vector<IDisplayList::Paint> found;
        for (const IDisplayList::Paint& paint : List()->GetPaints())
            if (paint.fOperation == operation) found.push_back(paint);
        return found;
    }

    UIDRef fDocument;
};

TEST_F(LayoutDrawingTest, ASpreadDrawsFramesTextAndImagesWhereTheLayoutPutsThem)
{
    DocumentBuilder builder;
    fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 100), "Oak Desk Lamp\t$49.90").Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    InterfacePtr<ICommand> red(
        SwatchUtils::CreateNewSwatchCmd(fDocument.GetDataBase(), PMString("Red"), {ISwatch::kRGB, {255, 0, 0}}));
    ASSERT_EQ(CmdUtils::ProcessCommand(red), kSuccess);
    // The frame gets both a fill and a stroke, while the picture frames below get neither. That is
    // why exactly one paint of each kind is expected.
    const UIDRef box = FrameUtils::CreateSpline(Layer(), PMRect(36, 200, 136, 300));
    // The new swatch's UID comes from the item list of the command that made it, which is why that
    // command was processed first and is still held.
    Process(ObjectStyleUtils::CreateSetFillSwatchCmd(UIDList(box), red->GetItemList()->GetRef(0).GetUID()));
    Process(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(UIDList(box), 2));
    WritePNG(fSandbox / "blue.png", 4, 2, 0, 0, 255);
    WriteJPEG(fSandbox / "green.jpg", 8, 8, 0, 255, 0);
    const UIDRef blue = PlaceInFrame(PMRect(200, 200, 300, 300), fSandbox / "blue.png");
    PlaceInFrame(PMRect(200, 400, 300, 500), fSandbox / "green.jpg");

    LayoutDrawing::DrawSession session;
    LayoutDrawing::DrawSpread(Spread(), fPort, session);
    EXPECT_TRUE(session.GetProblems().empty());

    const auto fills = Paints("fill");
    ASSERT_EQ(fills.size(), 1u);
    // The corners come out at the layout's own coordinates, clockwise from the top left, since
    // nothing scales or moves the spread on this port.
    EXPECT_EQ(fills[0].fPath, (std::vector<std::string>{"M 36 200", "L 136 200", "L 136 300", "L 36 300", "Z"}));
    EXPECT_EQ(fills[0].fRed, 1.0);
    EXPECT_EQ(fills[0].fGreen, 0.0);
    const auto strokes = Paints("stroke");
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].fLineWidth, 2.0);

    // Two runs, split at the tab, each starting where the composer put its first character.
    InterfacePtr<IFrameListCompanion> composed(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
    K2Vector<PMRect> boxes;
    // The story's 20 characters are 13 for "Oak Desk Lamp", one tab at index 13, and 6 for
    // "$49.90" from index 14. The second run must therefore start at the left edge of box 14.
    composed->GetCharBounds(0, 20, &boxes);
    ASSERT_EQ(boxes.size(), 20u);
    const auto texts = Paints("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].fText, "Oak Desk Lamp");
    EXPECT_EQ(texts[1].fText, "$49.90");
    EXPECT_EQ(texts[0].fX, ToDouble(boxes[0].Left()));
    EXPECT_EQ(texts[1].fX, ToDouble(boxes[14].Left()));
    EXPECT_EQ(texts[0].fFontSize, 12.0);
    // The text's y is its baseline, so it lies strictly between the top and the bottom of the
    // character's box.
    EXPECT_LT(texts[0].fY, ToDouble(boxes[0].Bottom()));
    EXPECT_GT(texts[0].fY, ToDouble(boxes[0].Top()));

    // Each image's pixels, decoded, spread over its item's box.
    const auto images = Paints("image");
    // The images come in the order they were placed, so index 0 is the PNG and index 1 the JPEG.
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(images[0].fPixels && images[1].fPixels);
    EXPECT_EQ(images[0].fPixels->fWidth, 4);
    // A pixel holds alpha, red, green and blue from the high byte down. PNG is lossless, so blue
    // can be compared exactly.
    EXPECT_EQ(images[0].fPixels->fARGB[0], 0xFF0000FFu) << "opaque blue";
    EXPECT_EQ(images[1].fPixels->fWidth, 8);
    // The image is 8 pixels wide, so index 27 is row 3, column 3, well inside. Green need only be
    // above 240 and red below 16, because JPEG does not keep the exact values.
    const uint32 green = images[1].fPixels->fARGB[27];
    EXPECT_GT(green >> 8 & 0xFF, 240u);
    EXPECT_LT(green >> 16 & 0xFF, 16u);
    // The picture is expected at the bounds of the image item itself, which need not be those of
    // the frame that holds it.
    const PMRect placed = PageItemUtils::GetPasteboardBounds(blue);
    EXPECT_EQ(images[0].fPath, (std::vector<std::string>{"4 x 2 at " + DisplayListNumber(ToDouble(placed.Left())) +
                                                         " " + DisplayListNumber(ToDouble(placed.Top()))}));
}

// What is hidden, by its layer or on its own, is not drawn (an export per layer relies on it).
TEST_F(LayoutDrawingTest, HiddenLayersAndItemsAreLeftOut)
{
    fDocument = DocumentBuilder().Pages(1).Build();
    Utils<IGraphicAttributeUtils> strokes;
    // Each frame is given a stroke so that it leaves a paint to look for: a bare frame draws
    // nothing. The left edges differ, at 0, 20 and 40, so the first path element tells which frame
    // was drawn.
    const auto stroked = [&](const UIDRef& parent, const PMRect& bounds) {
        const UIDRef item = FrameUtils::CreateSpline(parent, bounds);
        Process(strokes->CreateStrokeWeightCmd(UIDList(item), 1));
        return item;
    };
    stroked(Layer(), PMRect(0, 0, 10, 10));
    const UIDRef hidden = stroked(Layer(), PMRect(20, 0, 30, 10));
    // This frame is hidden on its own while its layer stays visible, which is one of the two ways
    // to be left out. The other, a hidden layer, comes at the end.
    ASSERT_EQ(Utils<IPageItemVisibilityFacade>()->Hide(UIDList(hidden)), kSuccess);
    InterfacePtr<ICommand> layer(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Version B")));
    ASSERT_EQ(CmdUtils::ProcessCommand(layer), kSuccess);
    const UIDRef versionB = layer->GetItemList()->GetRef(0);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    // Placed on the same page but under the new layer, by giving that layer's UID.
    stroked(
        PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)), versionB.GetUID()),
        PMRect(40, 0, 50, 10));

    const auto drawnStrokes = [&] {
        // The port goes on recording from one draw to the next, so the list is emptied first;
        // otherwise the second result would still hold the strokes of the first.
        List()->Clear();
        LayoutDrawing::DrawSession session;
        LayoutDrawing::DrawSpread(Spread(), fPort, session);
        std::vector<std::string> lefts;
        for (const IDisplayList::Paint& paint : Paints("stroke")) lefts.push_back(paint.fPath[0]);
        return lefts;
    };
    EXPECT_EQ(drawnStrokes(), (std::vector<std::string>{"M 0 0", "M 40 0"}));
    // kFalse hides the layer. The frame at 40 is not hidden itself, so its absence afterwards
    // comes from the layer alone.
    Process(LayerCommandUtils::CreateShowLayerCmd(UIDList(versionB), kFalse));
    EXPECT_EQ(drawnStrokes(), (std::vector<std::string>{"M 0 0"}));
}

// A damaged PNG, a JPEG cut short, a damaged EPS and a missing file each become a crossed box
// and a problem naming the item, while a sound EPS is drawn by Ghostscript.
TEST_F(LayoutDrawingTest, ContentThatCannotBeDrawnBecomesANamedPlaceholder)
{
    fDocument = DocumentBuilder().Pages(1).Build();
    WritePNG(fSandbox / "broken.png", 10, 10, 0, 0, 0);
    WriteText(fSandbox / "bar.eps", kEPS);
    WriteText(fSandbox / "broken.eps", kEPS);
    WritePNG(fSandbox / "gone.png", 10, 10, 0, 0, 0);
    WriteJPEG(fSandbox / "cut.jpg", 64, 64, 0, 0, 255);
    // The files have to be sound at this point, because placing reads them. The order of placing
    // is also the order in which the problems are expected later, with the sound EPS missing from
    // that list.
    const UIDRef broken = PlaceInFrame(PMRect(0, 0, 50, 50), fSandbox / "broken.png");
    const UIDRef cut = PlaceInFrame(PMRect(400, 0, 450, 50), fSandbox / "cut.jpg");
    const UIDRef bar = PlaceInFrame(PMRect(100, 0, 140, 20), fSandbox / "bar.eps");
    const UIDRef brokenEPS = PlaceInFrame(PMRect(200, 0, 250, 50), fSandbox / "broken.eps");
    const UIDRef gone = PlaceInFrame(PMRect(300, 0, 350, 50), fSandbox / "gone.png");
    ASSERT_TRUE(broken.GetDataBase() && bar.GetDataBase() && brokenEPS.GetDataBase() && gone.GetDataBase() &&
                cut.GetDataBase());
    // Damaged after placing, as a file on a server goes bad.
    std::filesystem::resize_file(fSandbox / "broken.png", 40);
    // The 40 bytes kept of the PNG cover its signature and header chunk, 8 + 25 = 33, but no
    // pixels. The JPEG loses its last 8 bytes, the end marker among them; libjpeg merely warns of
    // that and fills in the rest, so the drawing code has to take the warning as damage.
    std::filesystem::resize_file(fSandbox / "cut.jpg", std::filesystem::file_size(fSandbox / "cut.jpg") - 8);
    // The header and bounding box stay valid while the program has a misspelt operator and
    // unclosed braces, so the failure comes when Ghostscript runs it.
    WriteText(fSandbox / "broken.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n0 0 20 20 rectfil {{\n");
    std::filesystem::remove(fSandbox / "gone.png");

    LayoutDrawing::DrawSession session;
    LayoutDrawing::DrawSpread(Spread(), fPort, session);

    std::vector<std::string> problems;
    for (const LayoutDrawing::Problem& problem : session.GetProblems()) problems.push_back(problem.fText);
    // An assertion rather than an expectation, since the loop below indexes the first four
    // problems.
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
    const struct {
        UIDRef fItem;
        const char* fWhy;
    } expected[] = {{broken, "the PNG cannot be read"},
                    {cut, "the JPEG is damaged (Premature end of JPEG file)"},
                    {brokenEPS, "Ghostscript cannot draw the EPS"},
                    {gone, "cannot be read"}};
    // Each problem has to carry the item's UID as a value, repeat it in its text, and give the
    // reason that belongs to that kind of damage.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(session.GetProblems()[i].fItem, expected[i].fItem.GetUID());
        EXPECT_NE(problems[i].find("image uid " + std::to_string(expected[i].fItem.GetUID().Get())), std::string::npos)
            << problems[i];
        EXPECT_NE(problems[i].find(expected[i].fWhy), std::string::npos) << problems[i];
    }
    // A placeholder is a grey box with a red outline and cross.
    const auto boxes = Paints("fillrect");
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].fPath[0], "M 0 0");
    // The outline and the cross are one stroke, so four placeholders make four strokes and not
    // eight.
    EXPECT_EQ(Paints("stroke").size(), 4u);
    const auto images = Paints("image");
    ASSERT_EQ(images.size(), 1u) << "only the sound EPS";
    ASSERT_TRUE(images[0].fPixels);
    const auto& pixels = *images[0].fPixels;
    // The bounding box is 40 by 20, so the picture is twice as wide as high at whatever resolution
    // it was rendered; the 1 allows for rounding to whole pixels.
    EXPECT_NEAR(pixels.fWidth, 2 * pixels.fHeight, 1) << "its bounding box's shape";
    // Both samples lie in the top row, at a quarter and three quarters of the width. The bar fills
    // x from 0 to 20 over the full height, so any row would show it. The mask drops the alpha
    // byte.
    EXPECT_EQ(pixels.fARGB[pixels.fWidth / 4] & 0xFFFFFF, 0u) << "the black bar on the left";
    EXPECT_EQ(pixels.fARGB[pixels.fWidth * 3 / 4] & 0xFFFFFF, 0xFFFFFFu) << "white on the right";
}

class PDFExportTest : public LayoutDrawingTest {
protected:
    // The presets are the workspace's.
    void SetUp() override
    {
        // The base set-up comes first, because it starts the host and makes the sandbox that the
        // workspace file goes into.
        LayoutDrawingTest::SetUp();
        ASSERT_EQ(GetExecutionContextSession()->OpenWorkspace(fSandbox / "Workspace.tzdb"), kSuccess);
    }

    // The export command for the document's pages into `file`; with a preset's name, 0x2505
    // with its settings, otherwise 0x25E8.
    InterfacePtr<ICommand> ExportCommand(const std::filesystem::path& file, const char* preset = nullptr)
    {
        // The boss decides which interfaces are filled below: the prefs are queried only for the
        // command that takes a preset.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(preset ? kPDFExportCmdBoss : kPDFExportNoPresetCmdBoss));
        InterfacePtr<IOutputPages> pages(command, IID_IOUTPUTPAGES);
        InterfacePtr<IFileData> target(command, IID_IFILEDATA);
        EXPECT_TRUE(pages && target);
        // The list is emptied and given its database before the pages go in.
        pages->Clear();
        pages->SetMasterDataBase(fDocument.GetDataBase());
        bool spreads = false;
        if (preset) {
            InterfacePtr<IPDFExportStyleList> presets(QuerySessionPreferences<IPDFExportStyleList>());
            InterfacePtr<IPDFExportPrefs> prefs(command, IID_IPDFEXPORTPREFS);
            EXPECT_TRUE(presets && prefs);
            // Copies the preset's settings into the command's own prefs. Whether the pages are
            // grouped is then read from that copy, so it agrees with what the command will use.
            EXPECT_TRUE(presets->GetNthStylePrefs(presets->FindStyle(PMString(preset)), prefs));
            spreads = prefs->GetPDFExReaderSpreads() == 1;
        }
        pages->InitializeFrom(LayoutDrawing::GetAllPages(fDocument), spreads);
        target->Set(IDFile(file));
        return command;
    }
};

TEST_F(PDFExportTest, ThePagesAreWrittenAsPagesOrAsTheSpreadsOfAPreset)
{
    // Four pages, two to a spread. The text is on page index 2, the third page and the first of
    // the second spread.
    fDocument = DocumentBuilder().Pages(4, 2).TextFrame(2, PMRect(36, 36, 300, 100), "Linen Cushion").Build();
    InterfacePtr<IPDFExportStyleList> presets(QuerySessionPreferences<IPDFExportStyleList>());
    ASSERT_TRUE(presets);
    std::vector<std::string> names;
    for (int32 i = 0; i < presets->GetNumStyles(); ++i) {
        PMString name;
        ASSERT_TRUE(presets->GetNthStyleName(i, &name));
        names.push_back(name.GetUTF8String());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"[High Quality Print]", "[Press Quality]", "[Smallest File Size]",
                                               "[Reader Spreads]"}));
    // The indices run from 0, so the number of styles is the first index that must be refused.
    PMString none;
    EXPECT_FALSE(presets->GetNthStyleName(names.size(), &none));

    const struct {
        const char* fPreset;
        int fPages;
    } cases[] = {{"[Reader Spreads]", 2}, {"[High Quality Print]", 4}, {nullptr, 4}};
    // Each case writes to the same file. The order matters: the last one exports single pages, and
    // the text check after the loop needs a third page, which the two-page file of the reader
    // spreads does not have.
    for (const auto& c : cases) {
        const std::filesystem::path file = fSandbox / "out.pdf";
        InterfacePtr<ICommand> command = ExportCommand(file, c.fPreset);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess) << (c.fPreset ? c.fPreset : "no preset");
        EXPECT_EQ(PDFPages(file), c.fPages) << (c.fPreset ? c.fPreset : "no preset");
        InterfacePtr<IPDFExportResult> result(command, IID_IPDFEXPORTRESULT);
        EXPECT_EQ(result->GetPageCount(), c.fPages);
        EXPECT_TRUE(result->GetWarnings().empty());
    }
    EXPECT_NE(RunTool("pdftotext -f 3 -l 3 '" + (fSandbox / "out.pdf").string() + "' -").find("Linen Cushion"),
              std::string::npos)
        << "the third page's text, on the second spread";
}

TEST_F(PDFExportTest, AnExportWithoutPagesOrAWritableFileFailsAndSaysWhy)
{
    fDocument = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ICommand> empty = ExportCommand(fSandbox / "empty.pdf");
    // Replaces the page that ExportCommand put in with an empty list that still names the
    // document's database, so the lack of pages is the one thing wrong.
    InterfacePtr<IOutputPages>(empty, IID_IOUTPUTPAGES)->InitializeFrom(UIDList(fDocument.GetDataBase()), kFalse);
    EXPECT_NE(CmdUtils::ProcessCommand(empty), kSuccess);
    EXPECT_NE(ErrorUtils::PMGetGlobalErrorString().GetUTF8String().find("no pages"), std::string::npos);
    // The error is global, so it is cleared once its text has been read; otherwise it would still
    // be set for the next command.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "empty.pdf"));

    // The folder does not exist, so no file can be created there.
    InterfacePtr<ICommand> nowhere = ExportCommand(fSandbox / "no folder" / "out.pdf");
    EXPECT_NE(CmdUtils::ProcessCommand(nowhere), kSuccess);
    EXPECT_NE(ErrorUtils::PMGetGlobalErrorString().GetUTF8String().find("could not be written"), std::string::npos)
        << ErrorUtils::PMGetGlobalErrorString().GetUTF8String();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// A write that fails at any point (the first bytes, the middle, the last) fails the export with
// the system's reason; the PDF that was there stays whole and nothing is left beside it.
TEST_F(PDFExportTest, AWriteThatFailsKeepsThePDFThatWasThere)
{
    fDocument = DocumentBuilder().Pages(3).TextFrame(0, PMRect(36, 36, 300, 100), "Linen Cushion").Build();
    const std::filesystem::path file = fSandbox / "kept.pdf";
    ASSERT_EQ(CmdUtils::ProcessCommand(ExportCommand(file)), kSuccess);
    const auto whole = std::filesystem::file_size(file);
    // The budgets stop the write before the first byte, after 100 bytes, halfway, and one byte
    // short of the end. The last one relies on the same document exporting to the same length
    // again.
    for (int64 budget : {int64(0), int64(100), static_cast<int64>(whole / 2), static_cast<int64>(whole - 1)}) {
        PDFExportTesting::FailWritesAfter(budget);
        EXPECT_NE(CmdUtils::ProcessCommand(ExportCommand(file)), kSuccess) << budget;
        // A budget of -1 ends the simulated failure, before the checks below and the next round.
        PDFExportTesting::FailWritesAfter(-1);
        // The text is copied before the error code is reset on the next line.
        const std::string why = ErrorUtils::PMGetGlobalErrorString().GetUTF8String();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        EXPECT_NE(why.find(file.string() + " could not be written: No space left on device"), std::string::npos)
            << budget << ": " << why;
        EXPECT_EQ(std::filesystem::file_size(file), whole) << budget;
        EXPECT_EQ(PDFPages(file), 3) << budget;
        std::vector<std::string> left;
        // A temporary file left by the failed export would show up as a second name. The
        // comparison covers the whole sandbox, so this test must not put other files there.
        for (const auto& entry : std::filesystem::directory_iterator(fSandbox))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"kept.pdf"}) << budget;
    }
}

// The export goes on past content it cannot draw, and says which item failed.
TEST_F(PDFExportTest, AnExportWithADamagedImageCompletesAndNamesTheItem)
{
    fDocument = DocumentBuilder().Pages(1).TextFrame(0, PMRect(36, 300, 300, 400), "Ceramic Mug").Build();
    WritePNG(fSandbox / "mug.png", 10, 10, 0, 0, 0);
    const UIDRef image = PlaceInFrame(PMRect(36, 36, 136, 136), fSandbox / "mug.png");
    // 30 bytes end inside the PNG's header chunk, which runs to byte 33. The file is cut after
    // placing, so it is the export that meets the damage.
    std::filesystem::resize_file(fSandbox / "mug.png", 30);
    InterfacePtr<ICommand> command = ExportCommand(fSandbox / "mug.pdf");
    // Set before processing, because the command decides by this flag whether it may show the user
    // an alert.
    InterfacePtr<IIntData>(command, IID_IUIFLAGDATA)->Set(K2::kFullUI);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    InterfacePtr<IPDFExportResult> result(command, IID_IPDFEXPORTRESULT);
    ASSERT_EQ(result->GetWarnings().size(), 1u);
    EXPECT_NE(result->GetWarnings()[0].GetUTF8String().find("image uid " + std::to_string(image.GetUID().Get())),
              std::string::npos);
    // The page is still written, and the text beside the damaged picture with it, so one bad item
    // does not cost the rest of the page.
    EXPECT_EQ(PDFPages(fSandbox / "mug.pdf"), 1);
    EXPECT_NE(RunTool("pdftotext '" + (fSandbox / "mug.pdf").string() + "' -").find("Ceramic Mug"), std::string::npos);
    // With the user interface allowed, the user is told too.
    EXPECT_NE(HeadlessUser::Get().Dump().find("not everything could be drawn"), std::string::npos)
        << HeadlessUser::Get().Dump();
}

}  // namespace
