// The update pass over tagged picture frames: pictures imported, re-imported, relinked in
// place or updated as their files and records change, error flags as the pictures are
// found or not, hyperlinks changed alone, locked frames counted and left, show/hide actions
// of the pagination module carried out.

#include "PaginationModuleDouble.h"
#include "TaggedFrameDocument.h"
#include "../core/FilesHostFixture.h"

#include "../../host/base/ImageFiles.h"

#include "TBFrameProcessorManager.h"
#include "TBGraphicUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBUpdateSuite.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordList.h"
#include "ITBBase64Utils.h"
#include "ITBImageFieldImport.h"
#include "ITBTagUtils.h"
#include "objectmodel/Utils.h"
#include "LocalHTTPServer.h"

#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "layout/IPageItemVisibility.h"
#include "layout/IHierarchy.h"
#include "layout/ITransformFacade.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformTypes.h"
#include "links/ILinkFacade.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"
#include "testing/DocumentDumper.h"

#include <cstdlib>

namespace {

// Each test tags frames with a source, a record key and a field, runs Update and then looks at
// three things: the linked file, the error flag and the counts of that pass. Comparing the UID of
// the frame's content before and after tells a picture changed in place from one imported anew.
class TBUpdateDocumentFramesTest : public FilesHostFixture {
protected:
    // The pagination module is replaced by a double, loaded as a plug-in of the host, so that a
    // test can dictate its show and hide actions.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    // Shop's records: 1 "shirt.png", 2 empty, 3 "gone.png" (no such file), 4 "cap.png";
    // its pictures are looked for in the sandbox's Images folder, "missing.png" standing in
    // for one not found.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(SetWorkspace(fSandbox / "Workspace"));
        // Lets pending idle work run before the data source is made.
        fHost->RunIdle();

        fImages = fSandbox / "Images";
        std::filesystem::create_directories(fImages);
        // Every picture has a different width, 20, 40 and 5 pixels, so the size on the page is
        // enough to tell them apart.
        ImageFiles::Write(fImages / "shirt.png", ImageFiles::PNG(20, 10));
        ImageFiles::Write(fImages / "cap.png", ImageFiles::PNG(40, 10));
        ImageFiles::Write(fImages / "missing.png", ImageFiles::PNG(5, 5));
        fOptions.SetLocationType(TBPictureOptions::kLocationFolder);
        fOptions.SetImagePath(PMString(fImages.string().c_str()));
        fOptions.SetImageSubstitute(PMString((fImages / "missing.png").string().c_str()));
        // Off by default here, so a new file name leads to a fresh import; the tests of relinking
        // in place switch it on themselves.
        fOptions.SetUpdatesPreserveScaleAndAlign(kFalse);
        // Pictures are placed at their own size and place: the sizes tell which one shows.
        fOptions.SetImageScale(TBPictureOptions::kScaleNone);
        fOptions.SetImageAlign(TBPictureOptions::kAlignNone);
        // The position in the list gives the key: the first name belongs to record "1", the fourth
        // to record "4".
        fShop = TaggedFrameDocument::ImageSource("Shop", {"shirt.png", "", "gone.png", "cap.png"}, fOptions);
        ASSERT_TRUE(fShop);
        // Reaches the field definition through a record of fShop, so it can only follow the
        // creation of the source.
        Definition()->SetMissingImageContentIsError(kFalse);
        ASSERT_NO_FATAL_FAILURE(fDocument.Build());
    }
    void TearDown() override
    {
        // The reference is dropped before the base takes the host down, since the project lives in
        // that host.
        fShop = InterfacePtr<ITBProject>();
        FilesHostFixture::TearDown();
    }

    // Takes the record's position from 0, while the frames are tagged with keys from "1": Image(0)
    // is the picture of record "1". Field 1 is the picture field.
    ITBField* Image(int32 record) const
    {
        InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
        return records->GetAt(record)->GetFieldByIndex(1);
    }
    // The definition is shared by the records of the source, so a setting made through record 0
    // holds for the others too.
    ITBFieldDefinition* Definition() const { return Image(0)->GetFieldDefinition(); }
    void SetImage(int32 record, const char* name)
    {
        Image(record)->SetContent(PMString(name), ITBField::kContentSourceDefault, nullptr);
    }
    // Has to be called after a change to fOptions; until then the field goes on working with the
    // options it was given before.
    void SetOptions() { Definition()->SetPictureOptions(fOptions); }

    // One update pass over every frame of the document, as the run makes it.
    void Update()
    {
        // A fresh object for each pass, so the counts a test reads are those of the last Update
        // alone. The processor works on a plain pointer to it, and the member keeps it alive for
        // the test to read.
        fStats = std::make_unique<TBUpdateDocumentStats>();
        TBUpdateDocumentTagProcessor processor(fStats.get());
        TBFrameProcessorManager frames(fDocument.fDocument);
        frames.ProcessFrames(&processor);
    }

    // The file the frame's picture is linked to, by name; "-" for none.
    std::string Picture(const UIDRef& frame) const
    {
        PMString path;
        if (!TBGraphicUtils::GetGraphicPath(frame, path)) return "-";
        return FileUtils::PMStringToSysFile(path).GetPath().filename().string();
    }
    // The UID stays the same when the picture item is relinked or updated in place, and becomes
    // another when a picture is placed anew. An empty frame gives kInvalidUID.
    UID Content(const UIDRef& frame) const
    {
        UIDRef content;
        return TBGraphicUtils::GetContentUIDRef(frame, content) ? content.GetUID() : kInvalidUID;
    }
    // The width of the frame's picture on the page, in points (72 pixels an inch).
    static PMReal Width(const UIDRef& frame)
    {
        UIDRef content;
        // No width can be negative, so -1 cannot be mistaken for a real picture.
        if (!TBGraphicUtils::GetContentUIDRef(frame, content)) return -1;
        return PageItemUtils::GetPasteboardBounds(content).Width();
    }
    static PMReal Height(const UIDRef& frame)
    {
        UIDRef content;
        if (!TBGraphicUtils::GetContentUIDRef(frame, content)) return -1;
        return PageItemUtils::GetPasteboardBounds(content).Height();
    }
    // Scales the frame's picture to half its size, as a user might.
    static void ScaleDown(const UIDRef& frame)
    {
        UIDRef content;
        // A fatal assertion leaves only this helper, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(TBGraphicUtils::GetContentUIDRef(frame, content));
        ASSERT_EQ(Utils<ITransformFacade>()->TransformItems(UIDList(content), Transform::PasteboardCoordinates(),
                                                            Transform::TransformOrigin::At(PMPoint(0, 0)),
                                                            Transform::TransformValue::ScaleBy(0.5, 0.5)),
                  kSuccess);
    }
    // A server of one picture, "/p/boot.png", and a data source "Web" whose one record
    // names it by URL.
    static LocalHTTPServer::Bodies BootPicture()
    {
        const ImageFiles::Bytes png = ImageFiles::PNG(30, 10);
        return LocalHTTPServer::Bodies{{"/p/boot.png", std::string(png.begin(), png.end())}};
    }
    static InterfacePtr<ITBProject> WebSource(const LocalHTTPServer& server)
    {
        TBPictureOptions byURL;
        // With this location type the field's content is itself the address of the picture, so the
        // server must exist before the source is made.
        byURL.SetLocationType(TBPictureOptions::kLocationURL);
        return TaggedFrameDocument::ImageSource("Web", {server.URL("/p/boot.png")}, byURL);
    }
    static int32 Flag(const UIDRef& frame)
    {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        // Returns -1 for an item that has no tag data at all.
        return data ? data->GetError() : -1;
    }

    std::filesystem::path fImages;
    TBPictureOptions fOptions;
    InterfacePtr<ITBProject> fShop;
    TaggedFrameDocument fDocument;
    // Holds nothing until the first Update, which has to come before any count is read.
    std::unique_ptr<TBUpdateDocumentStats> fStats;
};

TEST_F(TBUpdateDocumentFramesTest, PicturesAreImportedAndFlaggedAsTheyAreFound)
{
    const UIDRef shirt = fDocument.TaggedFrame("Shop", "1", "Image");
    const UIDRef empty = fDocument.TaggedFrame("Shop", "2", "Image");
    const UIDRef gone = fDocument.TaggedFrame("Shop", "3", "Image");
    // The last argument puts this frame on a locked layer; it names the same record as the first,
    // so only the lock can explain a different result.
    const UIDRef locked = fDocument.TaggedFrame("Shop", "1", "Image", true);
    Update();
    EXPECT_EQ(Picture(shirt), "shirt.png");
    EXPECT_EQ(Flag(shirt), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(Picture(empty), "-");
    EXPECT_EQ(Flag(empty), ITBPageItemData::kPageItemErrorMatches) << "an empty field is no error";
    EXPECT_EQ(Picture(gone), "missing.png") << "the substitute is placed";
    // The flag tells whether the named picture was found, not whether the frame is filled: the
    // substitute is in place and the frame still counts as differing.
    EXPECT_EQ(Flag(gone), ITBPageItemData::kPageItemErrorDiffers);
    EXPECT_EQ(Picture(locked), "-");
    EXPECT_EQ(Flag(locked), ITBPageItemData::kPageItemErrorNone) << "counted, not changed";
    // Two pictures were placed, the shirt and the substitute. The empty field placed none and the
    // locked frame was left alone.
    EXPECT_EQ(fStats->GetFieldsUpdated(), 2);
    EXPECT_TRUE(fStats->GetFieldOnLockedLayer());

    // The record names another picture: imported anew, at its own size.
    ASSERT_NO_FATAL_FAILURE(ScaleDown(shirt));
    SetImage(0, "cap.png");
    Update();
    EXPECT_EQ(Picture(shirt), "cap.png");
    EXPECT_EQ(Width(shirt), 40);

    // The same file changed on disk: its link is brought up to date in place.
    const UID cap = Content(shirt);
    // The name stays and only the file's content changes, so the link is out of date while the
    // record still agrees with the frame.
    ImageFiles::Write(fImages / "cap.png", ImageFiles::PNG(60, 10));
    Update();
    EXPECT_EQ(Content(shirt), cap);
    bool16 upToDate = kFalse;
    ASSERT_EQ(TBGraphicUtils::IsLinkAvailableAndUpToDate(shirt, upToDate), kSuccess);
    EXPECT_TRUE(upToDate);
    // Only the frame showing the cap has changed; the one with the substitute is not counted
    // again.
    EXPECT_EQ(fStats->GetFieldsUpdated(), 1);

    // Nothing changed: nothing counted.
    Update();
    EXPECT_EQ(fStats->GetFieldsUpdated(), 0);

    // An empty field counts as an error only when the field says so.
    Definition()->SetMissingImageContentIsError(kTrue);
    Update();
    // The field was empty all along. The changed setting alone moves its flag from matching to
    // differing.
    EXPECT_EQ(Flag(empty), ITBPageItemData::kPageItemErrorDiffers);
}

TEST_F(TBUpdateDocumentFramesTest, APictureNotFoundIsKeptInErrorAndAnEmptyFieldTakesItAway)
{
    const UIDRef frame = fDocument.TaggedFrame("Shop", "1", "Image");
    Update();
    ASSERT_EQ(Picture(frame), "shirt.png");
    // Without this the missing file would be replaced by the substitute, and the test could not
    // see the old picture being kept.
    fOptions.SetImageSubstitute(PMString());
    SetOptions();

    SetImage(0, "gone.png");
    Update();
    EXPECT_EQ(Picture(frame), "shirt.png") << "an unreachable picture does not strip the frame";
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorDiffers);

    // An empty field is a statement that there is no picture, unlike a name whose file cannot be
    // found. So here the frame is emptied, and that is no error.
    SetImage(0, "");
    Update();
    EXPECT_EQ(Picture(frame), "-");
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorMatches);
}

TEST_F(TBUpdateDocumentFramesTest, KeepingScaleAndAlignmentRelinksInPlace)
{
    const UIDRef frame = fDocument.TaggedFrame("Shop", "1", "Image");
    // Set before the first pass, so both the import and the later relink run under the same
    // options.
    fOptions.SetUpdatesPreserveScaleAndAlign(kTrue);
    SetOptions();
    Update();
    ASSERT_NO_FATAL_FAILURE(ScaleDown(frame));
    const UID placed = Content(frame);
    SetImage(0, "cap.png");
    Update();
    EXPECT_EQ(Picture(frame), "cap.png");
    EXPECT_EQ(Content(frame), placed) << "the same image item, relinked";
    // The shirt of 20 points was halved, so the scale is 50%, and the cap of 40 pixels comes out
    // at 20 points. A fresh import would show 40.
    EXPECT_EQ(Width(frame), 20) << "at the scale it had";
    EXPECT_EQ(fStats->GetFieldsUpdated(), 1);
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorMatches);
}

TEST_F(TBUpdateDocumentFramesTest, AChangedHyperlinkDestinationChangesOnlyTheHyperlink)
{
    const UIDRef frame = fDocument.TaggedFrame("Shop", "1", "Image");
    // The destination belongs to the field definition, not to the record, so the picture's own
    // data stays untouched when it changes.
    Definition()->SetHyperlinkDestination(PMString("https://shop.example/a"));
    Update();
    const UID placed = Content(frame);
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(frame), "https://shop.example/a");

    Definition()->SetHyperlinkDestination(PMString("https://shop.example/b"));
    Update();
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(frame), "https://shop.example/b");
    // The same UID shows that the changed destination was handled apart from the picture.
    EXPECT_EQ(Content(frame), placed) << "the picture is not imported again";
    EXPECT_EQ(Picture(frame), "shirt.png");
}

// A custom import's picture stays while the key the record gives is the one its import left
// on the frame; another key imports the picture again.
TEST_F(TBUpdateDocumentFramesTest, ACustomImportedPictureIsKeptWhileItsKeyHolds)
{
    const UIDRef frame = fDocument.TaggedFrame("Shop", "1", "Image");
    Update();
    const UID placed = Content(frame);
    ASSERT_NE(placed, kInvalidUID);
    // Switched only after an ordinary import, so the frame already holds a picture but no key of a
    // custom import.
    fOptions.SetLocationType(TBPictureOptions::kLocationCustom);
    // For a custom import the path is an expression worked out on the record: UPPER applied to
    // "shirt.png" gives the key "SHIRT.PNG".
    fOptions.SetImagePath(PMString("UPPER(Image)"));
    SetOptions();
    Utils<ITBImageFieldImport> import;
    ITBRecord* shirt = InterfacePtr<ITBRecordList>(fShop, IID_ITBRECORDLIST)->GetAt(0);
    const PMString key = import->GetCustomImportKey(fShop, shirt, Image(0));
    EXPECT_EQ(key.GetUTF8String(), "SHIRT.PNG");
    // This overload reads the key left on a frame, while the one above works it out from the
    // record. The update compares the two.
    EXPECT_TRUE(import->GetCustomImportKey(frame).IsEmpty()) << "no custom import yet";
    EXPECT_TRUE(import->GetCustomImportKey(nullptr, shirt, Image(0)).IsEmpty());

    // Writes the key by hand, as an earlier custom import would have left it. It sits on the
    // frame, not on the graphic inside.
    InterfacePtr<IScriptLabel>(frame, IID_ISCRIPTLABEL)->SetTag(PMString("TBCustomImageData"), key);
    Update();
    EXPECT_EQ(Content(frame), placed) << "the same key: nothing imported";
    EXPECT_EQ(fStats->GetFieldsUpdated(), 0);

    // Any key other than "SHIRT.PNG" will do to make the frame look out of date.
    InterfacePtr<IScriptLabel>(frame, IID_ISCRIPTLABEL)->SetTag(PMString("TBCustomImageData"), PMString("OTHER.PNG"));
    Update();
    // The custom import is the project's script's; the one it ran leaves the record's key.
    EXPECT_EQ(import->GetCustomImportKey(frame), key) << "another key: imported again";
    EXPECT_EQ(fStats->GetFieldsUpdated(), 1);
}

TEST_F(TBUpdateDocumentFramesTest, TheModulesShowHideActionsFollowTheFramesRecord)
{
    const UIDRef frame = fDocument.TaggedFrame("Shop", "1", "Image");
    PaginationModuleDouble* module = PaginationModuleDouble::Of(frame);
    ASSERT_TRUE(module);
    // The double finds the actions by the key of the record the frame is tagged with, here "1".
    module->fShowHide["1"] = {ITBPaginationPageItemAttributes::kHideAction};
    Update();
    InterfacePtr<IPageItemVisibility> visibility(frame, IID_IPAGEITEMVISIBILITY);
    EXPECT_TRUE(visibility->IsHidden());
    // Both actions are given in one list, hide and then show. The last one wins, and the frame
    // hidden by the pass before is visible again.
    module->fShowHide["1"] = {ITBPaginationPageItemAttributes::kHideAction, ITBPaginationPageItemAttributes::kShowAction};
    Update();
    EXPECT_FALSE(visibility->IsHidden()) << "carried out in order";
    module->fFailEvaluation = true;
    // The hide action is offered all the same; if it were carried out despite the failure, the
    // frame would vanish.
    module->fShowHide["1"] = {ITBPaginationPageItemAttributes::kHideAction};
    Update();
    EXPECT_FALSE(visibility->IsHidden()) << "a failed evaluation changes nothing";
}

}  // namespace

namespace {

TEST_F(TBUpdateDocumentFramesTest, PicturesFetchedBeforeTheUpdateArePlacedByIt)
{
    LocalHTTPServer server(BootPicture());
    InterfacePtr<ITBProject> web = WebSource(server);
    ASSERT_TRUE(web);
    const UIDRef frame = fDocument.TaggedFrame("Web", "1", "Image");

    // The update pass does not fetch anything itself: a picture that is not there yet leaves the
    // frame empty and flagged.
    Update();
    EXPECT_EQ(Picture(frame), "-") << "not fetched yet";
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorDiffers);

    TBPreUpdateTagProcessor images;
    // The order matters: the walk over the frames finds out which pictures are needed, the
    // download then fetches them, and only the next update can place them.
    TBFrameProcessorManager(fDocument.fDocument).ProcessFrames(&images);
    images.DownloadImages(kFalse);
    Update();
    // Exactly one request in all, which shows that the second update took the fetched file and did
    // not go back to the server.
    EXPECT_EQ(server.Methods("/p/boot.png"), (std::vector<std::string>{"GET"}));
    EXPECT_EQ(Picture(frame), "boot.png");
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(fStats->GetFieldsUpdated(), 1);
}

// The update suite runs the same two passes itself when asked to download.
TEST_F(TBUpdateDocumentFramesTest, TheUpdateSuiteFetchesPicturesBeforeItsUpdatePass)
{
    LocalHTTPServer server(BootPicture());
    InterfacePtr<ITBProject> web = WebSource(server);
    ASSERT_TRUE(web);
    const UIDRef frame = fDocument.TaggedFrame("Web", "1", "Image");

    // Without the download first: in the other order the picture would already be in the frame and
    // the "-" could not be seen.
    for (const bool16 download : {kFalse, kTrue}) {
        TBUpdateSuite suite(fDocument.fDocument);
        suite.DownloadImages(download);
        suite.Update(K2Vector<PMString>{PMString("Web")}, kDontApplyPaginationRules, kDontApplyFormattingRules, kTrue);
        EXPECT_EQ(Picture(frame), download ? "boot.png" : "-") << "download " << download;
    }
    const std::vector<std::string> methods = server.Methods("/p/boot.png");
    // Only GET requests are counted here, so a request by another method would not matter. The run
    // without download must add none.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "GET"), 1) << "fetched once, by the pre-update pass";
}

TEST_F(TBUpdateDocumentFramesTest, TheTagToolboxUpdatesOneTaggedFrame)
{
    const UIDRef shirt = fDocument.TaggedFrame("Shop", "1", "Image");
    // A second frame that is just as much in need of its picture; it must stay empty, because the
    // call is for a single frame.
    const UIDRef cap = fDocument.TaggedFrame("Shop", "4", "Image");
    Utils<ITBTagUtils> tags;
    ASSERT_TRUE(tags);
    EXPECT_TRUE(tags->ProcessSingleFrameTag(shirt));
    EXPECT_EQ(Picture(shirt), "shirt.png");
    EXPECT_EQ(Flag(shirt), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(Picture(cap), "-") << "only the one frame";
    // A layer is no tagged frame, so the call must refuse it.
    EXPECT_FALSE(tags->ProcessSingleFrameTag(fDocument.fLayer)) << "no page-item tag data";
}

}  // namespace

namespace {

std::string Base64(const ImageFiles::Bytes& bytes)
{
    char* text = nullptr;
    // Encode hands back a buffer of its own through the pointer and returns its length. The text
    // is copied by that length, and the buffer must then be released with free.
    const int64 length = Utils<ITBBase64Utils>()->Encode(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<unsigned long>(bytes.size()), &text);
    std::string out(text, static_cast<size_t>(length));
    std::free(text);
    return out;
}

// A script label of the frame's graphic.
std::string Label(const UIDRef& frame, const char* key)
{
    UIDRef content;
    if (!TBGraphicUtils::GetContentUIDRef(frame, content)) return "-";
    InterfacePtr<IScriptLabel> label(content, IID_ISCRIPTLABEL);
    return label ? label->GetTag(PMString(key, PMString::kDontTranslateDuringCall)).GetUTF8String() : "-";
}

}  // namespace

TEST_F(TBUpdateDocumentFramesTest, PicturesHeldAsBase64AreDecodedPlacedAndReplacedOnlyWhenTheContentChanges)
{
    TBPictureOptions inContent;
    // The field's content is the picture itself, so there is no file name to compare. Whether to
    // place it again has to be decided from the content.
    inContent.SetLocationType(TBPictureOptions::kLocationFieldContent);
    InterfacePtr<ITBProject> inline_ =
        TaggedFrameDocument::ImageSource("Inline", {Base64(ImageFiles::PNG(20, 10)), "no picture at all"}, inContent);
    ASSERT_TRUE(inline_);
    const UIDRef good = fDocument.TaggedFrame("Inline", "1", "Image");
    const UIDRef bad = fDocument.TaggedFrame("Inline", "2", "Image");

    // Placed fitted proportionally into the 100-point frame: 20 x 10 shows 100 x 50.
    Update();
    EXPECT_EQ(Width(good), 100);
    EXPECT_EQ(Height(good), 50);
    EXPECT_EQ(Flag(good), ITBPageItemData::kPageItemErrorMatches);
    // Text that cannot be decoded into a picture leaves a frame that was empty as it was, only
    // flagged.
    EXPECT_EQ(Content(bad), kInvalidUID);
    EXPECT_EQ(Flag(bad), ITBPageItemData::kPageItemErrorDiffers);
    EXPECT_EQ(fStats->GetFieldsUpdated(), 1);
    IDFile roaming;
    // The picture is decoded by way of a file, and nothing called "Image" may remain in this
    // folder after the pass.
    ASSERT_TRUE(FileUtils::GetAppRoamingDataFolder(roaming));
    EXPECT_FALSE(std::filesystem::exists(roaming.GetPath() / "Image")) << "the decoded file is gone";
    const UID placed = Content(good);

    Update();
    EXPECT_EQ(fStats->GetFieldsUpdated(), 0) << "unchanged content is not placed again";
    EXPECT_EQ(Content(good), placed);

    InterfacePtr<ITBRecordList> records(inline_, IID_ITBRECORDLIST);
    ITBField* field = records->GetAt(0)->GetFieldByIndex(1);
    field->SetContent(PMString(Base64(ImageFiles::PNG(40, 10)).c_str()), ITBField::kContentSourceDefault, nullptr);
    // The placed picture takes the new one at the scale it was fitted to: 40 x 10 at 500%.
    Update();
    // Fitting 20 pixels into 100 points gave a scale of 5, and 40 pixels times 5 are 200 points.
    // Fitted anew, the picture would be 100 wide.
    EXPECT_EQ(Width(good), 200);
    EXPECT_EQ(fStats->GetFieldsUpdated(), 1);
    // Taken afresh after the replacement; the checks below are measured against this item, not the
    // first one.
    const UID replaced = Content(good);

    // Content that is no base64 picture: the frame keeps its picture and is flagged.
    field->SetContent(PMString("%%% not base64 %%%"), ITBField::kContentSourceDefault, nullptr);
    Update();
    EXPECT_EQ(Content(good), replaced);
    EXPECT_EQ(Width(good), 200);
    EXPECT_EQ(Flag(good), ITBPageItemData::kPageItemErrorDiffers);
    // Setting the flag alone is not an update, so the count stays at 0.
    EXPECT_EQ(fStats->GetFieldsUpdated(), 0);

    // Keeping scale and alignment, the placed picture item takes the new picture in place.
    inContent.SetUpdatesPreserveScaleAndAlign(kTrue);
    field->GetFieldDefinition()->SetPictureOptions(inContent);
    field->SetContent(PMString(Base64(ImageFiles::PNG(30, 10)).c_str()), ITBField::kContentSourceDefault, nullptr);
    Update();
    // The option is now on, so the item must be the very one from before the bad content, and the
    // flag must be cleared.
    EXPECT_EQ(Content(good), replaced);
    EXPECT_EQ(Flag(good), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(fStats->GetFieldsUpdated(), 1);
    Update();
    EXPECT_EQ(fStats->GetFieldsUpdated(), 0);
}

TEST_F(TBUpdateDocumentFramesTest, BarcodeFieldsAreDrawnAndRedrawnOnlyWhenTheirDataChanges)
{
    InterfacePtr<ITBProject> codes = TaggedFrameDocument::ImageSource("Codes", {"400638133393", "12345"}, fOptions);
    ASSERT_TRUE(codes);
    InterfacePtr<ITBRecordList> records(codes, IID_ITBRECORDLIST);
    ITBField* field = records->GetAt(0)->GetFieldByIndex(1);
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    // The type is changed on the shared definition before any frame is updated, so the contents of
    // both records are read as barcode data and not as file names.
    definition->SetType(ITBFieldDefinition::kBarcode);
    // EAN-13 takes twelve digits and works out the thirteenth, the check digit. The first record
    // has twelve, the second only five.
    definition->SetBarcodeType(kBarcodeEAN13);
    const UIDRef ean = fDocument.TaggedFrame("Codes", "1", "Image");
    const UIDRef tooShort = fDocument.TaggedFrame("Codes", "2", "Image");

    Update();
    // 95 modules of one point each, fitted proportionally into the 100-point frame.
    EXPECT_EQ(Width(ean), 100);
    EXPECT_EQ(Flag(ean), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(Content(tooShort), kInvalidUID);
    EXPECT_EQ(Flag(tooShort), ITBPageItemData::kPageItemErrorDiffers);
    EXPECT_EQ(fStats->GetFieldsUpdated(), 1);
    const UID drawn = Content(ean);

    // Neither data nor symbology has changed, so nothing may be drawn and the graphic must remain
    // the same item.
    Update();
    EXPECT_EQ(fStats->GetFieldsUpdated(), 0);
    EXPECT_EQ(Content(ean), drawn);

    // Another symbology: drawn again as Code 128, which takes the second record's data too.
    definition->SetBarcodeType(kBarcodeCode128);
    Update();
    // The first frame is drawn again and the second for the first time, since Code 128 has no
    // fixed length and accepts "12345".
    EXPECT_EQ(fStats->GetFieldsUpdated(), 2);
    // The graphic carries the symbology and the data it was drawn from in its script labels, the
    // data as the field gave it.
    EXPECT_EQ(Label(ean, "0x53500kkTBBarcodeTypeScriptLabelKey"), "Code128");
    EXPECT_EQ(Label(ean, "0x53500kTBBarcodeDataScriptLabelKey"), "400638133393");
    EXPECT_EQ(Flag(tooShort), ITBPageItemData::kPageItemErrorMatches);
    const UID redrawn = Content(ean);

    // Data the symbology cannot take keeps the barcode shown, flagged.
    definition->SetBarcodeType(kBarcodeEAN8);
    Update();
    EXPECT_EQ(Content(ean), redrawn);
    EXPECT_EQ(Flag(ean), ITBPageItemData::kPageItemErrorDiffers);
    EXPECT_EQ(fStats->GetFieldsUpdated(), 0);
}

// A frame tagged with a field name only, filled from one product.
TEST_F(TBUpdateDocumentFramesTest, ASpecifierFrameGetsTheProductsPictureOrBecomesAFieldFrameInError)
{
    // Neither source nor key is given, only the field name; the product supplies the record later.
    const UIDRef frame = fDocument.TaggedFrame("", "", "Image");
    const UIDRef unknown = fDocument.TaggedFrame("", "", "Colour");
    for (const UIDRef& item : {frame, unknown}) {
        InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
        // The change of tag data is enclosed in a command sequence, as are the later ones in this
        // test.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        data->SetType(ITBPageItemData::kFieldSpecifierFrame);
        CmdUtils::EndCommandSequence(sequence);
    }
    // The unknown field's frame holds a picture it is to lose.
    {
        InterfacePtr<ITBPageItemData> data(unknown, IID_ITBPAGEITEMDATA);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // For one pass the frame is tagged as an ordinary field frame of record "4", so that
        // Update gives it the cap.
        data->SetFieldName(TaggedFrameDocument::Text("Image"));
        data->SetProjectName(TaggedFrameDocument::Text("Shop"));
        data->SetUniqueIdentifier(TaggedFrameDocument::Text("4"));
        data->SetType(ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);
        Update();
        ASSERT_EQ(Picture(unknown), "cap.png");
        sequence = CmdUtils::BeginCommandSequence();
        // Then it goes back to naming a field only, one that Shop does not have. The picture stays
        // in the frame, ready to be taken away.
        data->SetFieldName(TaggedFrameDocument::Text("Colour"));
        data->SetProjectName(PMString());
        data->SetUniqueIdentifier(PMString());
        data->SetType(ITBPageItemData::kFieldSpecifierFrame);
        CmdUtils::EndCommandSequence(sequence);
    }
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fShop, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
    // The wrapper presents the single record "1" as the product the frames are filled from.
    InterfacePtr<ITBProductGroupWrapper> product(factory->QueryWrapperForRecord(records->GetAt(0)));
    // These preferences are static and shared with other tests, so their values are kept and put
    // back at the end. Between the change and the restoring there are only EXPECT checks, which do
    // not leave the test early.
    const bool16 tagging = TBPreferences::fIsTagging, tracking = TBPreferences::fIsTracking;
    TBPreferences::fIsTagging = kTrue;
    TBPreferences::fIsTracking = kTrue;
    TBPopulateFieldSpecProcessor processor(product.get(), 1);
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    // The processor is called directly for each frame, without the frame manager, so no other
    // frame of the document is touched.
    EXPECT_TRUE(processor.ProcessAdornedFrame(frame, data));
    EXPECT_EQ(Picture(frame), "shirt.png");
    InterfacePtr<ITBPageItemData> other(unknown, IID_ITBPAGEITEMDATA);
    processor.ProcessAdornedFrame(unknown, other);
    // The cap placed above must be gone: a field that the product lacks does not keep a picture
    // from an earlier record.
    EXPECT_EQ(Content(unknown), kInvalidUID);
    // No record of the product holds the field: the frame keeps naming the field alone.
    EXPECT_EQ(other->GetType(), ITBPageItemData::kFieldSpecifierFrame);
    EXPECT_EQ(Flag(unknown), 2);
    TBPreferences::fIsTagging = tagging;
    TBPreferences::fIsTracking = tracking;
}
