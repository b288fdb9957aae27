// Synchronising tagged frames with the data: each kind of frame is compared as its field
// places it (picture files, the substitute for a missing one, spider imports, live URLs of
// a server on 127.0.0.1, barcodes), flagged through undoable commands only when its flag
// changes, and counted on its field.

#include "../tagproc/TaggedFrameDocument.h"
#include "../core/FilesHostFixture.h"

#include "../../host/base/ImageFiles.h"

#include "ITBProjectManager.h"
#include "LocalHTTPServer.h"
#include "TBFrameProcessorManager.h"
#include "TBGraphicUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "base/FileUtils.h"
#include "base/URI.h"
#include "commands/ICommandHistory.h"
#include "links/HTTPLinkSubsystem.h"
#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "links/IHTTPLinkResourceConnection.h"
#include "links/IHTTPLinkSubsystemObjectFactory.h"
#include "links/ILinkManager.h"
#include "links/ILinkResource.h"
#include "links/ILinkResourceStateUpdater.h"
#include "links/LinkUtils.h"
#include "session/ISession.h"

#include <string>

namespace {

class TBSyncWithDocFramesTest : public FilesHostFixture {
protected:
    // Shop's records: 1 "shirt.png", 2 empty, 3 "gone.png" (no such file); "missing.png"
    // stands in for a picture not found.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(SetWorkspace(fSandbox / "Workspace"));
        fHost->RunIdle();
        fImages = fSandbox / "Images";
        std::filesystem::create_directories(fImages);
        ImageFiles::Write(fImages / "shirt.png", ImageFiles::PNG(20, 10));
        ImageFiles::Write(fImages / "missing.png", ImageFiles::PNG(5, 5));
        TBPictureOptions options;
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(fImages.string().c_str()));
        options.SetImageSubstitute(PMString((fImages / "missing.png").string().c_str()));
        fShop = TaggedFrameDocument::ImageSource("Shop", {"shirt.png", "", "gone.png"}, options);
        ASSERT_TRUE(fShop);
        Image(fShop, 0)->GetFieldDefinition()->SetMissingImageContentIsError(kFalse);
        ASSERT_NO_FATAL_FAILURE(fDocument.Build());
        fManager.reset(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fManager);
    }
    void TearDown() override
    {
        fShop = InterfacePtr<ITBProject>();
        fManager = InterfacePtr<ITBProjectManager>();
        FilesHostFixture::TearDown();
    }

    static ITBField* Image(ITBProject* project, int32 record)
    {
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        return records->GetAt(record)->GetFieldByIndex(1);
    }

    // One update pass over every frame, so that the frames show what their fields place.
    void Update()
    {
        TBUpdateDocumentStats stats;
        TBUpdateDocumentTagProcessor processor(&stats);
        TBFrameProcessorManager(fDocument.fDocument).ProcessFrames(&processor);
    }

    int32 Steps() const
    {
        return InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)
            ->CountUndoSteps(fDocument.fDocument);
    }

    static int32 Flag(const UIDRef& frame)
    {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        return data ? data->GetError() : -1;
    }

    // "placed count/document state" of the field.
    static std::string State(ITBField* field)
    {
        return std::to_string(field->GetPlacedCount()) + "/" + std::to_string(field->GetDocState());
    }

    // The resource of `uri` stamped as its server answers now, its state asked.
    void AskServer(const URI& uri) const
    {
        IDataBase* db = fDocument.DB();
        InterfacePtr<ILinkManager> links(db, db->GetRootUID(), IID_ILINKMANAGER);
        const UIDRef resource(db, links->FindResource(uri));
        InterfacePtr<ILinkResource> link(resource, IID_ILINKRESOURCE);
        ASSERT_TRUE(link);
        InterfacePtr<IHTTPLinkSubsystemObjectFactory> factory = HTTPLinkSubsystem::QueryObjectFactory(uri);
        ASSERT_TRUE(factory);
        InterfacePtr<IHTTPLinkResourceServerAPIWrapper> wrapper(factory->QueryHTTPLinkResourceServerAPIWrapper(uri, db));
        const auto status = wrapper->RequestAssetStatusWithMetadata(nullptr, uri);
        ASSERT_TRUE(status && status->fMetadata);
        link->SetStamp(status->fMetadata->fModificationTime, static_cast<int64>(status->fMetadata->fSize));
        InterfacePtr<ILinkResourceStateUpdater> updater(factory->QueryStateUpdater(uri, db));
        updater->UpdateLinkResourceState(resource, kTrue, kFalse);
        ASSERT_EQ(link->GetState(), ILinkResource::kNormal);
    }

    std::filesystem::path fImages;
    TaggedFrameDocument fDocument;
    InterfacePtr<ITBProject> fShop;
    InterfacePtr<ITBProjectManager> fManager;
};

// A placed file matches; the substitute shown for a missing file differs although its path
// is the one the field gives; a picture a spider import placed for a field naming none
// matches while its link is current; a locked frame is flagged, not counted. A second run
// over the unchanged document processes no command.
TEST_F(TBSyncWithDocFramesTest, PictureFramesMatchWhatTheirFieldsPlace)
{
    const UIDRef shirt = fDocument.TaggedFrame("Shop", "1", "Image");
    const UIDRef gone = fDocument.TaggedFrame("Shop", "3", "Image");
    Update();
    const UIDRef spider = fDocument.TaggedFrame("Shop", "2", "Image");
    ASSERT_TRUE(LinkUtils::PlaceFile(spider, IDFile(fImages / "shirt.png")).GetDataBase());
    {
        InterfacePtr<ITBPageItemData> data(spider, IID_ITBPAGEITEMDATA);
        data->SetSpiderImport(kTrue);
    }
    const UIDRef locked = fDocument.TaggedFrame("Shop", "1", "Image");
    {
        InterfacePtr<ITBPageItemData> data(locked, IID_ITBPAGEITEMDATA);
        data->SetType(ITBPageItemData::kLockedFieldFrame);
    }

    fManager->NewSynchroniseWithDocument(fDocument.fDocument);
    EXPECT_EQ(Flag(shirt), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(Flag(gone), ITBPageItemData::kPageItemErrorDiffers) << "the substitute";
    EXPECT_EQ(Flag(spider), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(Flag(locked), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(State(Image(fShop, 0)), "1/1") << "the locked frame is not counted";
    EXPECT_EQ(State(Image(fShop, 2)), "1/2");

    const int32 steps = Steps();
    fManager->NewSynchroniseWithDocument(fDocument.fDocument);
    EXPECT_EQ(Steps(), steps) << "no flag changed: no command";

    // The spider's file changes on disk: its link is out of date.
    ImageFiles::Write(fImages / "shirt.png", ImageFiles::PNG(30, 10));
    fManager->NewSynchroniseWithDocument(fDocument.fDocument);
    EXPECT_EQ(Flag(spider), ITBPageItemData::kPageItemErrorDiffers);
}

// The placed statuses taken anew as a document comes to front correct a frame's flag, but
// leave the document's undo history as it was: bringing it forward is no edit.
TEST_F(TBSyncWithDocFramesTest, TheRefreshAtAFrontDocumentSwitchCorrectsAFlagWithoutAnUndoStep)
{
    const UIDRef shirt = fDocument.TaggedFrame("Shop", "1", "Image");
    Update();
    InterfacePtr<ITBPageItemData>(shirt, IID_ITBPAGEITEMDATA)->SetError(ITBPageItemData::kPageItemErrorDiffers);
    const int32 steps = Steps();
    fManager->RefreshProductPlacedStatuses(fDocument.fDocument);
    EXPECT_EQ(Flag(shirt), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(State(Image(fShop, 0)), "1/1");
    EXPECT_EQ(Steps(), steps);
}

// A live-URL frame matches only while its link is usable and holds the address the field
// gives now.
TEST_F(TBSyncWithDocFramesTest, ALiveURLFrameMatchesTheFieldsAddress)
{
    const ImageFiles::Bytes png = ImageFiles::PNG(30, 10);
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/p/boot.png", std::string(png.begin(), png.end())},
                                                   {"/p/shoe.png", std::string(png.begin(), png.end())}});
    server.SetLastModified("/p/boot.png", 1700000000);
    TBPictureOptions live;
    live.SetLocationType(TBPictureOptions::kLocationURLLive);
    // A data source with a data provider of its own.
    ASSERT_NE(OpenTestProject(PMString("Web"), kTBCombinedProjectBoss), UIDRef::gNull);
    InterfacePtr<ITBProject> web = TaggedFrameDocument::ImageSource("Web", {server.URL("/p/boot.png")}, live);
    ASSERT_TRUE(web);
    const UIDRef frame = fDocument.TaggedFrame("Web", "1", "Image");
    const std::filesystem::path fetched = fSandbox / "boot.png";
    ImageFiles::Write(fetched, png);
    // Placed as a live link is, through the system's own scheme, its state asked of the server.
    const URI linked("tb" + server.URL("/p/boot.png"));
    ASSERT_TRUE(LinkUtils::PlaceURI(frame, linked, IDFile(fetched)).GetDataBase());
    ASSERT_NO_FATAL_FAILURE(AskServer(linked));

    fManager->NewSynchroniseWithDocument(fDocument.fDocument);
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(State(Image(web, 0)), "1/1");

    Image(web, 0)->SetContent(PMString(server.URL("/p/shoe.png").c_str()), ITBField::kContentSourceDefault, nullptr);
    fManager->NewSynchroniseWithDocument(fDocument.fDocument);
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorDiffers);
    EXPECT_EQ(State(Image(web, 0)), "1/2");
}

// A barcode frame matches while it shows its field's data, and differs once the data changes.
TEST_F(TBSyncWithDocFramesTest, ABarcodeFrameFollowsItsData)
{
    TBPictureOptions options;
    InterfacePtr<ITBProject> codes = TaggedFrameDocument::ImageSource("Codes", {"400638133393"}, options);
    ASSERT_TRUE(codes);
    ITBFieldDefinition* definition = Image(codes, 0)->GetFieldDefinition();
    definition->SetType(ITBFieldDefinition::kBarcode);
    definition->SetBarcodeType(kBarcodeEAN13);
    const UIDRef frame = fDocument.TaggedFrame("Codes", "1", "Image");
    Update();

    fManager->NewSynchroniseWithDocument(fDocument.fDocument);
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorMatches);
    Image(codes, 0)->SetContent(PMString("400638133394"), ITBField::kContentSourceDefault, nullptr);
    fManager->NewSynchroniseWithDocument(fDocument.fDocument);
    EXPECT_EQ(Flag(frame), ITBPageItemData::kPageItemErrorDiffers);
}

}  // namespace
