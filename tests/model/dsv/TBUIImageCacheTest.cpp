// Image previews: made by the import providers into a marked buffer and trimmed to what they
// painted, PNG files decoded by the host's provider, and drawn with their placeholders and
// overlays on a recording port.

#include "../project/TBTestProjects.h"
#include "LocalHTTPServer.h"
#include "ModelHostTest.h"
#include "SubjectRecorder.h"

#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "TBID.h"
#include "TBUIImageCache.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "drawing/AGMImageRecord.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "links/IImportPreview.h"
#include "links/IImportProvider.h"
#include "links/LinksIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "session/IdlePump.h"
#include "session/SessionIDs.h"
#include "testing/HeadlessHost.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A provider of the test's own for streams that start with "PAINT": it paints the band
// gBand (left, top, width, height) of the buffer, each pixel (x, y, 7).
struct PaintBand {
    uint32 fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
};
// Shared between the test and the provider: ImageCacheTest::Paint sets it just before asking for a
// preview, and BandPreview reads it while that preview is made.
PaintBand gBand;

// Looks at the first five bytes and goes back to where the stream stood, so the next reader finds
// it unmoved. A stream shorter than five bytes, such as the four of "none" in a later test, is
// refused by the count alone.
bool IsPaintStream(IPMStream* stream)
{
    char head[5] = {};
    const int64 start = stream->GetPosition();
    const int32 read = stream->XferBytes(head, 5);
    stream->Seek(start, IPMStream::kSeekFromStart);
    return read == 5 && std::memcmp(head, "PAINT", 5) == 0;
}

class BandProvider : public CPMUnknown<IImportProvider> {
public:
    explicit BandProvider(IPMUnknown* boss) : CPMUnknown<IImportProvider>(boss) {}
    int32 CanImportThisStream(IPMStream* stream) override { return IsPaintStream(stream) ? kCanImport : kCannotImport; }
    PMString GetFormatName(IPMStream*) override { return PMString("band"); }
    // The tests want previews and no placed items, so a real import is answered with a failure.
    ErrorCode ImportThis(IDataBase*, IPMStream*, K2::UIFlags, UIDRef*, bool16*) override { return kFailure; }
};

class BandPreview : public CPMUnknown<IImportPreview> {
public:
    explicit BandPreview(IPMUnknown* boss) : CPMUnknown<IImportPreview>(boss) {}
    // Writes the band and nothing else, leaving the other pixels as the cache marked them, which
    // is how the cache can tell what was painted. The buffer's width and height are ignored, so
    // the band has to lie within the size the test asks for.
    ErrorCode GetPreview(IPMStream*, uint8* pixels, uint32 bytesPerRow, uint32, uint32, bool16, uint32*,
                         uint32*) override
    {
        for (uint32 y = gBand.fTop; y < gBand.fTop + gBand.fHeight; ++y)
            for (uint32 x = gBand.fLeft; x < gBand.fLeft + gBand.fWidth; ++x) {
                // Three bytes a pixel, with rows bytesPerRow apart: the first pixel of the band
                // {10, 20, 30, 5} lies at 20 * bytesPerRow + 30.
                uint8* pixel = pixels + y * bytesPerRow + x * 3;
                pixel[0] = static_cast<uint8>(x);
                pixel[1] = static_cast<uint8>(y);
                pixel[2] = 7;
            }
        return kSuccess;
    }
};

// The head of the list named by the two TZ_DEFINE_IMPLEMENTATION_ lines below. Being local to the
// function, it is initialised before its first use, whatever the order in which file-level objects
// are set up.
InterfaceFactory*& ImageCacheTestFactories()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kImageCacheTestPluginID{0x7E60};
constexpr ClassID kBandProviderBoss{0x7E61};
constexpr ImplementationID kBandProviderImpl{0x7E62};
constexpr ImplementationID kBandPreviewImpl{0x7E63};

const PlugInResources& ImageCacheTestResources()
{
    // The service entry offers the boss as an import provider. Provider and preview share the
    // boss, so the preview interface can be queried from the provider that accepted the stream.
    static const PlugInResources resources{kImageCacheTestPluginID,
                                           "image-cache-test",
                                           {{kBandProviderBoss,
                                             kInvalidClass,
                                             {{IID_IK2SERVICEPROVIDER, kImportProviderServiceImpl},
                                              {IID_IIMPORTPROVIDER, kBandProviderImpl},
                                              {IID_IIMPORTPREVIEW, kBandPreviewImpl}}}},
                                           {},
                                           {},
                                           {}};
    return resources;
}

PlugIn* ImageCacheTestPlugIn()
{
    static PlugIn plugIn(&ImageCacheTestResources, &ImageCacheTestFactories);
    return &plugIn;
}

}  // namespace

// The unnamed namespace is closed around these two lines and opened again below; within one source
// file it is the same namespace, so the classes stay visible here.
TZ_DEFINE_IMPLEMENTATION_(ImageCacheTestFactories, BandProvider, kBandProviderImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(ImageCacheTestFactories, BandPreview, kBandPreviewImpl, nullptr)

namespace {

class ImageCacheTest : public ModelHostTest {
protected:
    ImageCacheTest() : ModelHostTest("imagecache") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {ImageCacheTestPlugIn()}; }

    // A preview of the band painted into a buffer of size x size.
    int32 Paint(TBUIImageCache& cache, PaintBand band, uint32 size)
    {
        // The band has to be in place before CreatePreview, which calls the provider before it
        // returns.
        gBand = band;
        IPMStream* stream = StreamUtil::CreateMemoryStreamRead(std::vector<uint8>{'P', 'A', 'I', 'N', 'T'});
        const int32 result = cache.CreatePreview(stream, size, size);
        // The test owns the stream it created and gives it back once the preview has been made
        // from it.
        stream->Release();
        return result;
    }

    // The recording port's paints as text: operation, opacity, mode, then the path.
    static std::string Paints(IGraphicsPort* port, const char* only = nullptr)
    {
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        std::string out;
        for (const IDisplayList::Paint& paint : list->GetPaints()) {
            // Compares the whole operation name, so asking for "fill" leaves out "fillrect" and
            // the two can be counted apart.
            if (only && paint.fOperation != only) continue;
            char state[128];
            // The %g format drops trailing zeros, so an opacity of one half reads o0.5 and a full
            // one o1; the expected strings rely on this spelling.
            std::snprintf(state, sizeof state, " o%g m%d rgb%g,%g,%g w%g", paint.fOpacity, paint.fDrawingMode,
                          paint.fRed, paint.fGreen, paint.fBlue, paint.fLineWidth);
            out += paint.fOperation + state + ":";
            for (const std::string& element : paint.fPath) out += " " + element;
            out += "\n";
        }
        return out;
    }

    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t count = 0;
        // Searches for a plain substring, so a count of "fill" in unfiltered text would take in
        // "fillrect" as well. Callers narrow the text with Paints or search for a colour.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }
};

TEST_F(ImageCacheTest, PreviewsAreTrimmedToWhatTheProviderPainted)
{
    struct Case {
        const char* fName;
        PaintBand fBand;
        uint32 fSize;
        int32 fWidth, fHeight;
        // Kept apart from the preview's size because the two differ when nothing was painted: the
        // preview is then 0 x 0 while the record keeps the whole 120 x 120 buffer.
        int16 fRecordWidth, fRecordHeight;
    };
    const Case cases[] = {
        {"top-left part", {0, 0, 60, 40}, 120, 60, 40, 60, 40},
        {"a band across the middle", {0, 15, 80, 50}, 80, 80, 50, 80, 50},
        {"a block inside", {10, 20, 30, 5}, 64, 30, 5, 30, 5},
        {"the whole buffer", {0, 0, 120, 120}, 120, 120, 120, 120, 120},
        {"nothing painted", {0, 0, 0, 0}, 120, 0, 0, 120, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        TBUIImageCache cache(0);
        ASSERT_EQ(Paint(cache, c.fBand, c.fSize), 0);
        ASSERT_TRUE(cache.IsCached());
        EXPECT_EQ(cache.GetPreviewWidth(), c.fWidth);
        EXPECT_EQ(cache.GetPreviewHeight(), c.fHeight);
        const AGMImageRecord* record = cache.GetImageRecord();
        // The image starts at the origin, so the third and fourth bounds are its width and height.
        EXPECT_EQ(record->bounds[2], c.fRecordWidth);
        EXPECT_EQ(record->bounds[3], c.fRecordHeight);
        EXPECT_EQ(record->byteWidth, 3 * c.fRecordWidth);
        if (c.fWidth == 0) continue;
        // Rows are packed at the new length: every pixel is the painted one of its place.
        const auto* pixels = static_cast<const uint8*>(record->baseAddr);
        // The step of one less than the side visits the first and last row, and likewise the first
        // and last column: 0 and 39 for a height of 40. A case with a side of 1 would make the
        // step 0 and the loop endless, so painted cases need sides of at least 2.
        for (int32 y = 0; y < c.fHeight; y += c.fHeight - 1)
            for (int32 x = 0; x < c.fWidth; x += c.fWidth - 1) {
                const uint8* pixel = pixels + y * record->byteWidth + x * 3;
                // The provider wrote buffer coordinates, so they tell where a pixel came from. For
                // the block inside, the trimmed corner (0, 0) holds 10 and 20, and the opposite
                // corner (29, 4) holds 39 and 24.
                EXPECT_EQ(pixel[0], c.fBand.fLeft + x);
                EXPECT_EQ(pixel[1], c.fBand.fTop + y);
                EXPECT_EQ(pixel[2], 7);
            }
    }
}

TEST_F(ImageCacheTest, BuffersKeepTheirSidesWithinBoundsAndUnreadableStreamsGiveNoPreview)
{
    TBUIImageCache cache(0);
    // A side of 0 is raised to 1 and an oversized one cut to the maximum. 1u << 31 is also the
    // smallest value that no longer fits a signed 32-bit integer.
    ASSERT_TRUE(cache.AllocateBuffers(0, 1u << 31));
    EXPECT_EQ(cache.GetImageRecord()->bounds[2], 1);
    EXPECT_EQ(cache.GetImageRecord()->bounds[3], TBUIImageCache::kMaxPreviewSize);
    // The side asked for is far above the maximum, yet the preview succeeds in the reduced buffer
    // and is trimmed to the single painted pixel.
    EXPECT_EQ(Paint(cache, {0, 0, 1, 1}, 100000), 0);
    EXPECT_EQ(cache.GetPreviewWidth(), 1);

    IPMStream* stream = StreamUtil::CreateMemoryStreamRead(std::vector<uint8>{'n', 'o', 'n', 'e'});
    EXPECT_EQ(cache.CreatePreview(stream, 80, 80), 1);
    stream->Release();
    // The cache still held the one-pixel preview from above, so this also shows that a failed
    // request drops the earlier preview instead of leaving it on show.
    EXPECT_FALSE(cache.IsCached());
    EXPECT_EQ(cache.Cache(IDFile(fSandbox / "missing.png"), 80), 1);
}

// A 300 x 150 PNG of pixels (x, y, x + y) bytes, read back through the host's provider.
TEST_F(ImageCacheTest, PNGFilesArePreviewedFromTheirPixelsKeepingTheirProportions)
{
    // Wider than 256, so the bytes wrap: the pixel at x = 299 holds 43 in red. The sides are in
    // the ratio two to one, which the preview has to keep.
    const uint32 width = 300, height = 150;
    std::vector<uint8> rgb(size_t{width} * height * 3);
    for (uint32 y = 0; y < height; ++y)
        for (uint32 x = 0; x < width; ++x) {
            uint8* pixel = rgb.data() + (size_t{y} * width + x) * 3;
            pixel[0] = static_cast<uint8>(x);
            pixel[1] = static_cast<uint8>(y);
            pixel[2] = static_cast<uint8>(x + y);
        }
    const std::filesystem::path file = fSandbox / "wide.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed without gaps, as they are in rgb.
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr));

    // libpng's own decode, scaled by the nearest pixel as the preview is.
    png_image back{};
    back.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&back, file.c_str()));
    // Set after the header has been read, since reading it fills in the file's own format, and
    // before PNG_IMAGE_SIZE, which works the buffer size out from this field.
    back.format = PNG_FORMAT_RGB;
    std::vector<uint8> decoded(PNG_IMAGE_SIZE(back));
    ASSERT_TRUE(png_image_finish_read(&back, nullptr, decoded.data(), 0, nullptr));

    TBUIImageCache cache(0);
    // The 80 is the longer side of the result: 300 x 150 scales to 80 x 40.
    ASSERT_EQ(cache.Cache(IDFile(file), 80), 0);
    ASSERT_EQ(cache.GetPreviewWidth(), 80);
    ASSERT_EQ(cache.GetPreviewHeight(), 40);
    const AGMImageRecord* record = cache.GetImageRecord();
    const auto* pixels = static_cast<const uint8*>(record->baseAddr);
    int32 differing = 0;
    for (uint32 y = 0; y < 40; ++y)
        for (uint32 x = 0; x < 80; ++x) {
            // Samples at the middle of the preview pixel, at 3.75 source pixels a step: x = 0
            // gives 1.875 and so column 1, x = 79 gives 298.125 and so column 298. Sampling at the
            // left edge would pick other columns.
            const uint32 sx = static_cast<uint32>((x + 0.5) * width / 80);
            const uint32 sy = static_cast<uint32>((y + 0.5) * height / 40);
            // Mismatches are counted rather than reported one by one, so a wrong scaling gives one
            // failure and not up to 3200.
            if (std::memcmp(pixels + y * record->byteWidth + x * 3, decoded.data() + (size_t{sy} * width + sx) * 3, 3))
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(ImageCacheTest, CellsWithoutPreviewShowTheirPlaceholder)
{
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    ASSERT_TRUE(port);

    // 40 x 60 points: the placeholder gets 39 x 58, of one column and two rows of cells.
    TBUIImageCache cache(0);
    // The placeholder runs from (11, 21) to (50, 79). A cell of the pattern is two squares by two
    // with the diagonal pair filled, so one column and two rows give four squares of 39 / 2 = 19.5
    // by 58 / 4 = 14.5.
    cache.Draw(port, PMRect(10, 20, 50, 80), 0, 0);
    const std::string squares = Paints(port, "fillrect");
    EXPECT_EQ(squares,
              "fillrect o0.1 m0 rgb0,0,0 w1: M 11 21 L 30.5 21 L 30.5 35.5 L 11 35.5 Z\n"
              "fillrect o0.1 m0 rgb0,0,0 w1: M 30.5 35.5 L 50 35.5 L 50 50 L 30.5 50 Z\n"
              "fillrect o0.1 m0 rgb0,0,0 w1: M 11 50 L 30.5 50 L 30.5 64.5 L 11 64.5 Z\n"
              "fillrect o0.1 m0 rgb0,0,0 w1: M 30.5 64.5 L 50 64.5 L 50 79 L 30.5 79 Z\n");
    EXPECT_NE(Paints(port, "stroke").find("stroke o0.5 m0 rgb0,0,0 w1: M 11 21 L 50 21 L 50 79 L 11 79 Z"),
              std::string::npos);

    // A rectangle of its own: 2 x 3 cells with squares of 10 x 10.
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    list->Clear();
    // Six cells of 20 x 20 with two filled squares in each make the twelve expected; the last of
    // them ends exactly in the rectangle's corner at (40, 60).
    TBUIImageCache::FillThumbWithCheckerBoard(port, PMRect(0, 0, 40, 60));
    EXPECT_EQ(Count(Paints(port, "fillrect"), "fillrect"), 12u);
    EXPECT_NE(Paints(port, "fillrect").find("M 30 50 L 40 50 L 40 60 L 30 60 Z"), std::string::npos);

    // A URL image not downloaded yet: four grey chevrons, the lower ones fading.
    list->Clear();
    TBUIImageCache url(0);
    // No address is given, so nothing is queued: being marked as a URL image is enough to change
    // the placeholder.
    url.SetIsURL(1);
    url.Draw(port, PMRect(0, 0, 80, 80), 0, 0);
    const std::string chevrons = Paints(port, "fill");
    EXPECT_EQ(Count(chevrons, "rgb0.5,0.5,0.5"), 4u);
    EXPECT_EQ(Count(Paints(port, "fillrect"), "fillrect"), 0u);
    EXPECT_NE(chevrons.find("fill o0.5 m0 rgb0.5,0.5,0.5 w1: M 20.75 40 "), std::string::npos) << chevrons;
    // A failed download: the checkerboard again.
    list->Clear();
    // Sets the state by hand, which shows the drawing without a server; URLPreviewTest reaches the
    // same checkerboard through a request that really fails.
    url.SetDownloadState(TBUIImageCache::kDownloadUnavailable);
    url.Draw(port, PMRect(0, 0, 80, 80), 0, 0);
    EXPECT_EQ(Count(Paints(port, "fillrect"), "fillrect"), 18u) << "3 x 3 cells on 79 x 78";
}

TEST_F(ImageCacheTest, MarksDimCrossAndBadgeTheCellAndPreviewsAreCentred)
{
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
    TBUIImageCache cache(0);
    ASSERT_EQ(Paint(cache, {0, 0, 60, 40}, 120), 0);
    cache.SetFrameColor(0.25, 0.5, 1);

    // A preview of 60 x 40 in a cell of 120 x 120 at (100, 200).
    cache.SetMark(3);
    cache.Draw(port, PMRect(100, 200, 220, 320), 0, 1);
    std::string paints = Paints(port);
    // Centred in the cell: 100 + (120 - 60) / 2 = 130 across and 200 + (120 - 40) / 2 = 240 down.
    EXPECT_NE(paints.find("image o1 m0 rgb0,0,0 w1: 60 x 40 at 130 240"), std::string::npos) << paints;
    // Dimmed, crossed in mode 2, a plus badge on the cell's top-left corner.
    EXPECT_NE(paints.find("fill o0.5 m0 rgb0,0,0 w1: M 130 240 L 190 240 L 190 280 L 130 280 Z"), std::string::npos);
    EXPECT_NE(paints.find("stroke o0.5 m2 rgb0,0,0 w2: M 130 240 L 190 280 M 190 240 L 130 280"), std::string::npos);
    // The badge is centred on the cell's corner (100, 200), not on the preview's: its outline
    // starts 6 to the left of that point, and the bars of the plus reach 3 to either side.
    EXPECT_NE(paints.find("fill o0.5 m2 rgb0,0,0 w1: M 94 200 C"), std::string::npos);
    EXPECT_NE(paints.find("stroke o0.5 m2 rgb1,1,1 w1: M 97 200 L 103 200 M 100 197 L 100 203"), std::string::npos);
    // The cross and the badge are painted in mode 2, so the port's mode has to be put back, or
    // whatever is drawn next on the same port would be painted in it too.
    EXPECT_EQ(mode->GetDrawingMode(), 0);
    // The frame colour is set but must not appear while the cell is not highlighted.
    EXPECT_EQ(Count(paints, "rgb0.25,0.5,1"), 0u);

    // Mark 4, highlighted: no dimming, the frame colour's strong outline, a minus badge.
    list->Clear();
    cache.SetMark(4);
    cache.Draw(port, PMRect(100, 200, 220, 320), 1, 1);
    paints = Paints(port);
    EXPECT_EQ(Count(paints, "fill o0.5"), 0u);
    EXPECT_NE(paints.find("stroke o1 m0 rgb0.25,0.5,1 w2: M 130 240 L 190 240 L 190 280 L 130 280 Z"),
              std::string::npos)
        << paints;
    // The line break in the expected text closes the path after one bar; a plus, with its second
    // bar, would not match. The badge is at full opacity here, against one half without the
    // highlight.
    EXPECT_NE(paints.find("stroke o1 m2 rgb1,1,1 w1: M 97 200 L 103 200\n"), std::string::npos);
    EXPECT_EQ(mode->GetDrawingMode(), 0);

    // Without overlays only the preview.
    list->Clear();
    cache.Draw(port, PMRect(100, 200, 220, 320), 1, 0);
    // Compares the entire output, so mark 4 and the highlight, both still in force, must leave no
    // trace once overlays are off.
    EXPECT_EQ(Paints(port), "image o1 m0 rgb0,0,0 w1: 60 x 40 at 130 240\n");
}

// A PNG of width x height as bytes.
std::string ImageCachePNG(uint32 width, uint32 height)
{
    std::vector<uint8> rgb(size_t{width} * height * 3, 0x40);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Called without a buffer, libpng just works out the size the file needs; the second call
    // writes into a string of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
    // The second call leaves the number of bytes written in size, so the string is cut to exactly
    // the file.
    bytes.resize(size);
    return bytes;
}

class URLPreviewTest : public ImageCacheTest {
protected:
    // Runs idle slices until the downloads queued so far have ended.
    void RunDownloads()
    {
        while (IdlePump::CountPosts() > 0) fHost->RunIdle();
        // Runs even when no post was waiting, so a call gives the host at least one idle slice.
        fHost->RunIdle();
    }

    // A member of the fixture, so each test starts with its own server and an empty request log,
    // and the server outlives TearDown. Any address other than /wide.png serves as a missing
    // asset.
    LocalHTTPServer fServer{{{"/wide.png", ImageCachePNG(300, 150)}}};
};

TEST_F(URLPreviewTest, AddressesAreFetchedAtALaterIdleSliceAndPreviewedThen)
{
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    TBUIImageCache cache(1);
    cache.SetIsURL(1);
    cache.CachePreview(PMString(fServer.URL("/wide.png").c_str()), 80);
    cache.Draw(port, PMRect(0, 0, 80, 80), 0, 0);
    // Asking queues the download and drawing shows the placeholder; neither may wait for the
    // network, and the empty log proves that no request went out.
    EXPECT_TRUE(fServer.Requests().empty()) << "nothing fetched while asking or drawing";
    EXPECT_FALSE(cache.IsCached());
    EXPECT_EQ(Count(Paints(port, "fill"), "rgb0.5,0.5,0.5"), 4u) << "the chevrons meanwhile";

    RunDownloads();
    ASSERT_EQ(fServer.Requests().size(), 1u);
    EXPECT_EQ(cache.GetDownloadState(), 2);
    ASSERT_TRUE(cache.IsCached());
    EXPECT_EQ(cache.GetPreviewWidth(), 80);
    EXPECT_EQ(cache.GetPreviewHeight(), 40);

    // A second cache of the same address takes the kept asset at once.
    TBUIImageCache again(1);
    // Asks for another size, 40 instead of 80, so what is shared is the downloaded asset and not
    // the finished preview. No idle slice runs before the check, and the request count stays at
    // one.
    again.CachePreview(PMString(fServer.URL("/wide.png").c_str()), 40);
    EXPECT_EQ(again.GetPreviewWidth(), 40);
    EXPECT_EQ(fServer.Requests().size(), 1u);
}

TEST_F(URLPreviewTest, MissingAssetsKeepThePlaceholderAndReleasedCachesAreLeftAlone)
{
    TBUIImageCache missing(1);
    missing.SetIsURL(1);
    missing.CachePreview(PMString(fServer.URL("/missing.png").c_str()), 80);
    auto* released = new TBUIImageCache(1);
    released->AddRef();
    released->CachePreview(PMString(fServer.URL("/wide.png").c_str()), 80);
    // Gives back the reference taken above while the download is still queued, so its end must not
    // touch this cache; the pointer is not used after this line.
    released->Release();
    RunDownloads();
    // One request for each address: the download of the released cache is still carried out,
    // without a cache to deliver to.
    EXPECT_EQ(fServer.Requests().size(), 2u);
    EXPECT_EQ(missing.GetDownloadState(), 3);
    EXPECT_FALSE(missing.IsCached());
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    missing.Draw(port, PMRect(0, 0, 80, 80), 0, 0);
    EXPECT_EQ(Count(Paints(port, "fillrect"), "fillrect"), 18u) << "the checkerboard";

    // A later request of the missing address tries again.
    missing.CachePreview(PMString(fServer.URL("/missing.png").c_str()), 80);
    RunDownloads();
    // Unlike a fetched asset, a failure is not kept, so asking again costs a third request.
    EXPECT_EQ(fServer.Requests().size(), 3u);
}

TEST_F(URLPreviewTest, AProjectsImageHasItsPanelsRedrawnOnceWhenItsDownloadEnds)
{
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Remote"), kTBCombinedProjectBoss), IID_ITBPROJECT);
    ASSERT_TRUE(project);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    // Set up after the project was opened, so messages sent by the opening are not among those
    // counted below.
    SubjectRecorder panels(subject, IID_ITBPANELUPDATEPROTOCOL);

    TBUIImageCache cache(1);
    cache.SetIsURL(1);
    // Takes the project as well as the address, and it is this call that has the panels told when
    // the image arrives.
    cache.CacheURI(project, PMString(fServer.URL("/wide.png").c_str()), 80);
    EXPECT_TRUE(fServer.Requests().empty());
    RunDownloads();
    // Lets any work still waiting finish before the count, so a second message arriving late would
    // be caught as well.
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(cache.GetPreviewWidth(), 80);
    // With no message the panels would keep showing the chevrons; more than one would redraw them
    // again for the same image.
    EXPECT_EQ(panels.fHeard.size(), 1u);
}

}  // namespace
