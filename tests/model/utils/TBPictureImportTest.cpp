// Images put into frames by the utility service: Data Matrix symbols decoded back with
// dmtxread, field pictures placed from files, URL images fetched from a local server.

#include "ModelHostTest.h"

#include "../../host/base/ImageFiles.h"

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBImageURLCaching.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBUtils.h"
#include "LocalHTTPServer.h"
#include "TBBMPWriter.h"
#include "TBField.h"
#include "TBPictureOptions.h"
#include "TBProjectProductField.h"
#include "TBRecord.h"
#include "TBUIImageCache.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IImagePixelBounds.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/ILinkResource.h"
#include "links/LinkUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A small PNG file of `width` x `height` pixels.
std::string PNGBytes(uint32 width, uint32 height)
{
    const ImageFiles::Bytes png = ImageFiles::PNG(width, height);
    // Built from a range, so the zero bytes a PNG holds are kept; building from a plain char
    // pointer would stop at the first of them.
    return std::string(png.begin(), png.end());
}

// An older file of the same name is replaced whole. The folder must already exist, since an
// ofstream creates only the file.
void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, just like an empty file, so tests about a
// file's absence ask std::filesystem::exists instead.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What dmtxread finds in the image file, or "" when it finds nothing.
std::string DecodeDataMatrix(const std::filesystem::path& image)
{
    // The quotes keep a path with spaces a single argument for the shell.
    const std::string command = "dmtxread '" + image.string() + "' 2>/dev/null";
    // pclose runs on every way out and waits for dmtxread to end. Its exit status is not looked
    // at: a symbol not found shows only as empty output. A popen that failed leaves a null
    // pointer, for which no deleter is called.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string text;
    // The count fread returns says how much to append, not a terminator, so a symbol holding
    // "ABC\0DEF" comes back with all 7 bytes. A read of 0 ends the loop.
    std::array<char, 256> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), read);
    return text;
}

}  // namespace

// Fixture that gives each test a workspace folder, a document and a parent for new frames. The
// data source, record and field come only with MakeRecord, so the Data Matrix tests do without
// them. The fixture holds one reference to the record and gives it back in DropRecord.
class TBPictureImportTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp would only return from that function; the macro
        // makes this one stop too, before it uses a host that is not there.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // URL images are cached in the data source's image folder in the workspace.
        std::filesystem::create_directories(fSandbox / "Workspace");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
        fHost->RunIdle();
        fDocument = DocumentBuilder().Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        ASSERT_TRUE(pages);
        // Looked up once from the first page; Frame() puts each new frame under this parent.
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        ASSERT_TRUE(fLayer.GetDataBase());
    }

    // The record and the project are let go before the base class tears down. Left to the
    // fixture's destructor, fProject would be released only after TearDown had finished.
    void TearDown() override
    {
        DropRecord();
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // Only fRecord carries a reference of the fixture. The field and its definition are borrowed
    // through it, so their pointers are cleared along with it and must not be used afterwards.
    // With no record held the call changes nothing, which lets MakeRecord and TearDown both call
    // it freely.
    void DropRecord()
    {
        if (fRecord) fRecord->Release();
        fRecord = nullptr;
        fField = nullptr;
        fDefinition = nullptr;
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    // Every call creates another frame, 200 x 200 points (72 to 272 both ways), so a test that
    // needs the same frame again has to keep the result.
    UIDRef Frame() const { return FrameUtils::CreateSpline(fLayer, PMRect(72, 72, 272, 272)); }

    IDFile WritePNG(const std::string& name, uint32 width, uint32 height) const
    {
        WriteFile(fSandbox / name, PNGBytes(width, height));
        return IDFile(fSandbox / name);
    }

    PMRect PixelsOf(const UIDRef& image) const
    {
        InterfacePtr<IImagePixelBounds> pixels(image, IID_IIMAGEPIXELBOUNDS);
        // An item without pixel bounds gives a default rectangle, so the caller's comparison fails
        // instead of a null pointer being used.
        return pixels ? pixels->GetPixelBounds() : PMRect();
    }

    // Goes from the content to its link's UID, then to the link, and asks the facade for the
    // state. kMissing also stands for content without a link, so the tests compare only with
    // kEmbedded and kNormal.
    ILinkFacade::LinkState LinkStateOf(const UIDRef& content) const
    {
        InterfacePtr<ILink> link(DB(), LinkUtils::GetLinkOf(content), IID_ILINK);
        Utils<ILinkFacade> facade;
        if (!link || !facade) return ILinkFacade::kMissing;
        return facade->GetLinkState(link.get());
    }

    // What the symbol embedded as the content's image decodes to.
    std::string DecodeEmbedded(const UIDRef& content) const
    {
        InterfacePtr<ILink> link(DB(), LinkUtils::GetLinkOf(content), IID_ILINK);
        // The second step of the chain: the link names its resource by UID, and the resource holds
        // the image bytes. Without a link the pointer stays null and the check below answers.
        InterfacePtr<ILinkResource> resource(
            link ? InterfacePtr<ILinkResource>(DB(), link->GetResource(), IID_ILINKRESOURCE)
                 : InterfacePtr<ILinkResource>());
        // Returned as text so that a failed comparison prints the reason; no test encodes this
        // sentence.
        if (!resource) return "no embedded image";
        const std::vector<uint8>& bytes = resource->GetEmbeddedData();
        // One name for all calls: each symbol overwrites the one before, so the file must be
        // decoded before the next call.
        const auto file = fSandbox / "embedded.bmp";
        WriteFile(file, std::string(bytes.begin(), bytes.end()));
        return DecodeDataMatrix(file);
    }
    // The symbols' files the imports left in the application's data folder.
    int32 SymbolFilesLeft() const
    {
        IDFile folder;
        EXPECT_TRUE(FileUtils::GetAppRoamingDataFolder(folder));
        int32 count = 0;
        std::error_code ignored;
        // With an error_code the iterator of a folder that cannot be opened starts at its end
        // instead of throwing, which counts as 0. The rfind from position 0 is a test for the
        // prefix, so "DataMatrix" further along in a name does not count. Subfolders are not
        // entered.
        for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath(), ignored))
            if (entry.path().filename().string().rfind("DataMatrix", 0) == 0) ++count;
        return count;
    }

    std::filesystem::path RoamingFile(const char* name) const
    {
        IDFile folder;
        EXPECT_TRUE(FileUtils::GetAppRoamingDataFolder(folder));
        return folder.GetPath() / name;
    }

    // Data source "Products" with record "A1" whose field "Picture" holds `content`; the
    // field's pictures are located by URL when `byURL`, else in folders.
    void MakeRecord(const std::string& content, bool byURL = true)
    {
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Products"), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        // A test may call MakeRecord again for another picture. The former record goes here, and
        // everything built from the old fRecord or fField must be built anew.
        DropRecord();
        fDefinition = Utils<ITBClassFactory>()->NewFieldDefinition();
        fDefinition->SetName(PMString("Picture"));
        TBPictureOptions options;
        options.SetLocationType(byURL ? TBPictureOptions::kLocationURL : TBPictureOptions::kLocationFolder);
        // A file is looked for in the field's image folder: the content names it there.
        std::string named = content;
        if (!byURL) {
            // For "/tmp/x/shirt.png" the image folder becomes "/tmp/x" and the field's content
            // "shirt.png". A URL stays whole as the content.
            const std::filesystem::path path(content);
            options.SetImagePath(PMString(path.parent_path().string().c_str()));
            named = path.filename().string();
        }
        fDefinition->SetPictureOptions(options);
        fRecord = new TBRecord("A1");
        // The fixture's own reference, the one DropRecord releases.
        fRecord->AddRef();
        // The content is data, a URL or a file name, so it is marked as not to be translated.
        fField = new TBField("Picture", PMString(named, PMString::kDontTranslateDuringCall));
        fField->SetFieldDefinition(fDefinition);
        fRecord->AddField(fField);
    }

    // Imports the record's URL picture into a new frame, which must leave the frame empty (a
    // picture not found is no failure of the import); the text of the one alert that reports it.
    std::string FailedURLImportAlert()
    {
        // Counts the alerts recorded in the whole test so far, so it suits one failing import per
        // test, with no alert raised before it.
        const UIDRef frame = Frame();
        EXPECT_TRUE(Utils<ITBUtils>()->ImportPicture(frame, fProject.get(), fRecord, fField, kFalse));
        EXPECT_FALSE(FrameUtils::GetGraphicContent(frame).GetDataBase());
        const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        EXPECT_EQ(alerts.size(), 1u);
        // EXPECT_EQ does not stop the function, so an empty record must be caught here before the
        // first alert is read.
        return alerts.empty() ? std::string() : alerts[0].fText.GetUTF8String();
    }

    UIDRef fDocument;
    UIDRef fLayer;
    InterfacePtr<ITBProject> fProject;
    TBRecord* fRecord = nullptr;                // one reference held
    TBField* fField = nullptr;                  // the record's
    ITBFieldDefinition* fDefinition = nullptr;  // the field's
};

TEST(TBBMPWriterTest, WritesAnEightBitGreyBitmapBottomRowFirstWithPaddedRows)
{
    const auto file = std::filesystem::temp_directory_path() / "tz-bmpwriter.bmp";
    TBBMPWriter bitmap(3, 2);
    // The three pixels are chosen to show the layout: opposite corners tell the row order and the
    // column order apart, and the one at x = 3 lies just past a width of 3.
    bitmap.SetPixel(0, 0, 255);  // top-left
    bitmap.SetPixel(2, 1, 7);    // bottom-right
    bitmap.SetPixel(3, 0, 9);    // outside: ignored
    ASSERT_TRUE(bitmap.Write(IDFile(file)));
    const std::string bytes = ReadFile(file);
    // Removed as soon as it is read, so a failed check leaves nothing behind, and the check for
    // existence further down can only be about the 0 x 5 bitmap.
    std::filesystem::remove(file);

    // File header, info header and a palette of 256 entries of 4 bytes, 1078 bytes together. The
    // two rows of 3 pixels take 4 bytes each, which makes a file of 1086 bytes.
    const size_t dataOffset = 14 + 40 + 1024;
    ASSERT_EQ(bytes.size(), dataOffset + 2 * 4);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(uint8(bytes[28]), 8);  // bits per pixel
    // The offset is stored with its low byte first: 1078 is 0x436, so byte 10 holds 0x36.
    EXPECT_EQ(uint8(bytes[10]), dataOffset & 0xFF);
    // Entry 200 starts at 54 + 800 = 854 and has 200 (0xC8) for all three colours. The length is
    // given because the entry ends in a zero byte.
    EXPECT_EQ(bytes.substr(54 + 4 * 200, 4), std::string("\xC8\xC8\xC8\x00", 4));  // grey palette
    // Bottom row first, each padded to four bytes.
    EXPECT_EQ(bytes.substr(dataOffset), std::string("\x00\x00\x07\x00\xFF\x00\x00\x00", 8));

    // A bitmap without pixels is refused before a file is created.
    EXPECT_FALSE(TBBMPWriter(0, 5).Write(IDFile(file)));
    EXPECT_FALSE(std::filesystem::exists(file));
    // A full disk is a failure, not a bitmap.
    EXPECT_FALSE(bitmap.Write(IDFile("/dev/full")));
}

TEST_F(TBPictureImportTest, DataMatrixReplacesTheFrameContentByAnEmbeddedSymbolThatDecodes)
{
    const UIDRef frame = Frame();
    // The frame starts out filled, so the test can tell replacing the content from adding to it.
    const UIDRef old = LinkUtils::PlaceFile(frame, WritePNG("old.png", 40, 30));
    ASSERT_TRUE(old.GetDataBase());

    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    std::string data("HELLO");
    std::string error;
    ASSERT_TRUE(utils->ImportDataMatrix(data, frame, error)) << error;
    EXPECT_EQ(error, "");

    const UIDRef content = FrameUtils::GetGraphicContent(frame);
    ASSERT_TRUE(content.GetDataBase());
    EXPECT_NE(content.GetUID(), old.GetUID());
    // The old picture is deleted from the database, not merely taken out of the frame.
    EXPECT_FALSE(DB()->IsValidUID(old.GetUID()));
    EXPECT_EQ(LinkStateOf(content), ILinkFacade::kEmbedded);

    EXPECT_EQ(DecodeEmbedded(content), "HELLO");
    EXPECT_EQ(SymbolFilesLeft(), 0) << "the symbol's file goes once it is embedded";
    EXPECT_GT(PixelsOf(content).Width(), PMReal(0));
}

TEST_F(TBPictureImportTest, DataMatrixEncodesEveryByteAndEachSymbolItsOwn)
{
    Utils<ITBUtils> utils;
    // Plain ASCII, two bytes above 127, a zero byte in the middle and a zero byte alone. The last
    // two need explicit lengths, as a literal alone would end at its first zero.
    const std::string cases[] = {"ABC123", "\xC3\xA9", std::string("ABC\0DEF", 7), std::string("\0", 1)};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::string data = text;
        std::string error;
        // A fresh frame for each text, so what is decoded below can only be the symbol of this
        // round.
        const UIDRef frame = Frame();
        ASSERT_TRUE(utils->ImportDataMatrix(data, frame, error)) << error;
        EXPECT_EQ(DecodeEmbedded(FrameUtils::GetGraphicContent(frame)), text);
    }
    EXPECT_EQ(SymbolFilesLeft(), 0);
}

TEST_F(TBPictureImportTest, DataMatrixOfNothingFailsWithTheEncoderTextAndKeepsTheFormerContent)
{
    const UIDRef frame = Frame();
    const UIDRef old = LinkUtils::PlaceFile(frame, WritePNG("old.png", 40, 30));
    ASSERT_TRUE(old.GetDataBase());
    // Counted after the old picture is placed, so its own step is in the number and any further
    // step would come from the failed import.
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    Utils<ITBUtils> utils;
    std::string empty;
    std::string error;
    EXPECT_FALSE(utils->ImportDataMatrix(empty, frame, error));
    EXPECT_EQ(error, "dmtxEncodeCreate failed");
    // The very same item, not an equal one made again: the encoder has to fail before the frame is
    // touched.
    EXPECT_EQ(FrameUtils::GetGraphicContent(frame), old);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
    // The failure is told by the result and the text alone; the global error code stays clear.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(SymbolFilesLeft(), 0);
}

TEST_F(TBPictureImportTest, PictureOfALocalFileIsPlacedWithItsPixelSizeAndUndoes)
{
    MakeRecord(WritePNG("shirt.png", 640, 480).GetPath().string(), false);
    const UIDRef frame = Frame();
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils->ImportPicture(frame, fProject.get(), fRecord, fField, kTrue));

    const UIDRef content = FrameUtils::GetGraphicContent(frame);
    ASSERT_TRUE(content.GetDataBase());
    // The bounds are in pixels of the file, whatever the size of the frame, which is 200 x 200
    // points.
    EXPECT_EQ(PixelsOf(content), PMRect(0, 0, 640, 480));
    // A picture from a file stays linked to it, unlike a Data Matrix symbol, which is embedded.
    EXPECT_EQ(LinkStateOf(content), ILinkFacade::kNormal);
    // No URL: no download session, so no progress bar was shown.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kProgress).empty());

    // One undo is enough to empty the frame again.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_FALSE(FrameUtils::GetGraphicContent(frame).GetDataBase());
}

TEST_F(TBPictureImportTest, PictureOfAMissingFileFailsAndLeavesTheFrameAsItWas)
{
    // MakeRecord splits this into the sandbox, which exists, and a name that was never written, so
    // only the file is missing.
    MakeRecord((fSandbox / "nowhere.png").string(), false);
    const UIDRef frame = Frame();
    Utils<ITBUtils> utils;
    // The import goes through and reports the picture not found; the frame stays empty.
    EXPECT_TRUE(utils->ImportPicture(frame, fProject.get(), fRecord, fField, kFalse));
    EXPECT_FALSE(FrameUtils::GetGraphicContent(frame).GetDataBase());
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBPictureImportTest, URLPictureIsDownloadedFromTheServerThenPlaced)
{
    // The server comes before the record because the field's content is a URL that the server
    // object makes.
    LocalHTTPServer server({{"/img/lamp.png", PNGBytes(300, 200)}});
    MakeRecord(server.URL("/img/lamp.png"));
    const UIDRef frame = Frame();
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils->ImportPicture(frame, fProject.get(), fRecord, fField, kTrue));

    const UIDRef content = FrameUtils::GetGraphicContent(frame);
    ASSERT_TRUE(content.GetDataBase());
    EXPECT_EQ(PixelsOf(content), PMRect(0, 0, 300, 200));
    const auto progress = HeadlessUser::Get().GetRecord(UserEventKind::kProgress);
    // An assertion, since front() and back() below may not be called on an empty record.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().fAction, "open");
    EXPECT_EQ(progress.front().fText.GetUTF8String(), "Downloading image");
    EXPECT_EQ(progress.back().fAction, "close");
    Utils<ITBImageURLCaching> cache;
    // The cache is asked for the path of this project, field and URL, so the test does not depend
    // on how cached files are named.
    const IDFile cached =
        cache->GetCachePathFromURL(fProject.get(), fField, PMString(server.URL("/img/lamp.png").c_str()));
    EXPECT_EQ(ReadFile(cached.GetPath()), PNGBytes(300, 200));
    EXPECT_EQ(cached.GetPath().extension(), ".png");
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "nothing failed, nothing to report";
}

TEST_F(TBPictureImportTest, FailedURLDownloadIsReportedWithItsErrorTextAndNothingIsPlaced)
{
    // The server has no paths at all, so the URL is well formed but leads to no image.
    LocalHTTPServer server({});
    MakeRecord(server.URL("/img/gone.png"));
    const std::string text = FailedURLImportAlert();
    EXPECT_EQ(text, "No images were downloaded.\n1 images could not be downloaded.");
}

// The size limit of image downloads is a setting of the store; a larger image is reported
// and nothing of it is cached or placed.
TEST_F(TBPictureImportTest, URLPictureLargerThanTheSettingIsReportedAndNotCached)
{
    // The zero bytes alone make 1 MB and the PNG in front takes the file over it, while the whole
    // stays under 2 MB. So a setting of 1 must refuse it and a setting of 2 must let it through.
    const std::string big = PNGBytes(300, 200) + std::string(1024 * 1024, '\0');
    LocalHTTPServer server({{"/img/big.png", big}});
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    store->SetKeyValue(PMString("Maximum Image Download Size(MB)"), PMString("1"), PMString("Tabrova"), kFalse);
    MakeRecord(server.URL("/img/big.png"));
    const std::string text = FailedURLImportAlert();
    EXPECT_EQ(text, "No images were downloaded.\n1 images could not be downloaded.");
    Utils<ITBImageURLCaching> cache;
    const IDFile cached =
        cache->GetCachePathFromURL(fProject.get(), fField, PMString(server.URL("/img/big.png").c_str()));
    EXPECT_FALSE(std::filesystem::exists(cached.GetPath()));
    // Looks at the whole cache folder, because a part of the download kept under another name
    // would escape the check above.
    EXPECT_TRUE(std::filesystem::is_empty(cached.GetPath().parent_path())) << "no part file left";

    // Raised, the same image comes down whole.
    store->SetKeyValue(PMString("Maximum Image Download Size(MB)"), PMString("2"), PMString("Tabrova"), kFalse);
    // The same field and the same cache path as before: an earlier refusal must not keep the image
    // from being fetched once the setting allows it.
    EXPECT_TRUE(Utils<ITBUtils>()->ImportPicture(Frame(), fProject.get(), fRecord, fField, kFalse));
    EXPECT_EQ(ReadFile(cached.GetPath()), big);
}

TEST_F(TBPictureImportTest, DownloadURLBasedImageFetchesSilentlyOnlyForURLFields)
{
    LocalHTTPServer server({{"/a.png", PNGBytes(10, 10)}});
    Utils<ITBUtils> utils;
    // A field located by folder answers false, and so does a missing project below; neither gets
    // as far as a download.
    MakeRecord((fSandbox / "local.png").string(), false);
    EXPECT_FALSE(utils->DownloadURLBasedImage(fProject.get(), fRecord, fField, nullptr));
    MakeRecord(server.URL("/a.png"));
    EXPECT_FALSE(utils->DownloadURLBasedImage(nullptr, fRecord, fField, nullptr));

    // The text given stands for the field's content.
    PMString other(server.URL("/missing.png").c_str());
    // True even though the server has no such path: the result does not tell whether the image
    // arrived. Whoever needs to know must look in the cache.
    EXPECT_TRUE(utils->DownloadURLBasedImage(fProject.get(), fRecord, fField, &other));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "failures are not reported";
    // Without a text the field's own content counts, here the URL of "/a.png", which is looked for
    // in the cache below.
    EXPECT_TRUE(utils->DownloadURLBasedImage(fProject.get(), fRecord, fField, nullptr));
    Utils<ITBImageURLCaching> cache;
    EXPECT_TRUE(std::filesystem::exists(
        cache->GetCachePathFromURL(fProject.get(), fField, PMString(server.URL("/a.png").c_str())).GetPath()));
}

// A panel preview of an image not found yet downloads it unless the setting says no; a
// missing setting counts as yes.
TEST_F(TBPictureImportTest, PreviewsDownloadMissingImagesUnlessSwitchedOff)
{
    const ImageFiles::Bytes jpeg = ImageFiles::JPEG(20, 10);
    const std::string bytes(jpeg.begin(), jpeg.end());
    LocalHTTPServer server({{"/a.jpg", bytes}, {"/b.jpg", bytes}});
    MakeRecord(server.URL("/a.jpg"));
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    const TBProjectProductField reference(fProject.get(), fRecord, fField);
    // Each call uses a new TBUIImageCache, so its answer cannot come from an earlier call. The
    // lambda keeps to the reference built above and is not to be used once MakeRecord has replaced
    // the record.
    const auto preview = [&](int16 allowDownload) {
        TBUIImageCache cache(1);
        cache.SetImageText(fField->GetFormattedContent());
        cache.Cache(reference, 80, allowDownload);
        return cache.IsCached()
                   ? std::to_string(cache.GetPreviewWidth()) + "x" + std::to_string(cache.GetPreviewHeight())
                   : std::string("none");
    };

    // This has to come before the call that may download: afterwards the image would be there and
    // the preview would need no request.
    EXPECT_EQ(preview(0), "none");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(preview(1), "20x10");
    EXPECT_EQ(server.Requests().size(), 1u);

    store->SetKeyValue(PMString("DownloadImagePreviews"), PMString("false"), PMString("Tabrova"), kFalse);
    // Another URL, since "/a.jpg" has been fetched by now and could be shown without any download.
    MakeRecord(server.URL("/b.jpg"));
    const TBProjectProductField other(fProject.get(), fRecord, fField);
    TBUIImageCache cache(1);
    cache.SetImageText(fField->GetFormattedContent());
    // The caller allows the download, but the setting of "false" wins.
    cache.Cache(other, 80, 1);
    EXPECT_FALSE(cache.IsCached());
    // Still the one request for "/a.jpg".
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(TBPictureImportTest, AnEmptyCachedImageIsFetchedAgainAndAWholeOneIsKept)
{
    LocalHTTPServer server({{"/empty.png", PNGBytes(10, 10)}, {"/whole.png", PNGBytes(20, 20)}});
    MakeRecord(server.URL("/empty.png"));
    Utils<ITBUtils> utils;
    Utils<ITBImageURLCaching> cache;
    const auto cached = [&](const char* path) {
        return cache->GetCachePathFromURL(fProject.get(), fField, PMString(server.URL(path).c_str())).GetPath();
    };
    // Nothing has been downloaded yet, so the folder is made here; WriteFile would not create it.
    std::filesystem::create_directories(cached("/empty.png").parent_path());
    WriteFile(cached("/empty.png"), "");
    // Neither empty nor what the server offers under this path, so a second download would show as
    // changed bytes.
    WriteFile(cached("/whole.png"), "kept");

    ASSERT_TRUE(utils->DownloadURLBasedImage(fProject.get(), fRecord, fField, nullptr));
    EXPECT_EQ(ReadFile(cached("/empty.png")), PNGBytes(10, 10));
    PMString whole(server.URL("/whole.png").c_str());
    // The field still names "/empty.png"; the text passed in its place sends this call to the
    // other image.
    ASSERT_TRUE(utils->DownloadURLBasedImage(fProject.get(), fRecord, fField, &whole));
    EXPECT_EQ(ReadFile(cached("/whole.png")), "kept");
}
