// An image field's picture placed into a frame: where it comes from, the picture options
// applied to it, clipping, and what the frame and field record of whether it was found.

#include "ModelHostTest.h"

#include "../../host/base/ImageFiles.h"
#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "TBField.h"
#include "TBGraphicUtils.h"
#include "TBImageFieldImport.h"
#include "TBPictureOptions.h"
#include "TBRecord.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/URI.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IImageClipping.h"
#include "layout/IObjectStyle.h"
#include "layout/IPageList.h"
#include "layout/ISwatchList.h"
#include "layout/ITransform.h"
#include "layout/ITransformFacade.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/ILinkManager.h"
#include "links/ILinkObject.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "snippets/ISnippetExport.h"
#include "scripting/ScriptCallbacks.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Places the picture of a record's field into a 200 by 100 frame and checks the result in the
// document. SetUp builds a workspace, a folder of images, a document, a project and one record
// whose Picture field names a 400 by 100 image. Tests change the options through Options and the
// field texts through Set. They then call Import for the whole placing, or Apply for the options
// alone on a picture already there. Scale, Offset and Flag read back what came of it.
class TBImageFieldImportTest : public ModelHostTest {
protected:
    TBImageFieldImportTest() : ModelHostTest("imagefieldimport") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fWorkspace = fSandbox / "Workspace";
        fImages = fSandbox / "Images";
        // Script() writes its files into this folder, and a file stream does not create folders.
        std::filesystem::create_directories(fWorkspace / "Scripts");
        std::filesystem::create_directories(fImages);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        // Idle tasks get their turn after the home is set and before the project is opened.
        fHost->RunIdle();
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        // Four times as wide as high, in a frame twice as wide as high, so a proportional fit
        // leaves room above and below.
        ImageFiles::Write(fImages / "wide.png", ImageFiles::PNG(400, 100));
        ImageFiles::Write(fImages / "none.png", ImageFiles::PNG(5, 5));

        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        // The Picture field holds the reference that keeps the definition alive, so this plain
        // pointer is good as long as the record is.
        fDefinition = Utils<ITBClassFactory>()->NewFieldDefinition();
        fDefinition->SetName(PMString("Picture"));
        // With a folder as the location, the field's text is a file name looked up in fImages.
        fOptions.SetLocationType(TBPictureOptions::kLocationFolder);
        fOptions.SetImagePath(PMString(fImages.string().c_str()));
        fDefinition->SetPictureOptions(fOptions);
        fRecord = new TBRecord("S1");
        // This reference is the fixture's own and is given back in TearDown.
        fRecord->AddRef();
        fPicture = AddField("Picture", "wide.png", fDefinition);
        // These fields start empty. They take effect once a test names them in the options, for
        // example as the field for the horizontal scale.
        for (const char* name : {"XScale", "YScale", "Colour", "Angle", "Left"}) AddField(name, "", nullptr);
        fFrame = Frame();
    }
    void TearDown() override
    {
        // The callbacks can hold references to a test's local variables, so none may stay mapped
        // for the next test.
        ScriptCallbacks::Clear();
        // TearDown runs even when SetUp stopped early, and then there may be no record yet.
        if (fRecord) fRecord->Release();
        // As a member, the project would otherwise be released after the base has torn down the
        // host.
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // The record keeps the field. The pointer returned is borrowed and must not be used after the
    // record is released.
    ITBField* AddField(const char* name, const char* content, ITBFieldDefinition* definition)
    {
        auto* field = new TBField(name, PMString(content));
        if (definition) field->SetFieldDefinition(definition);
        fRecord->AddField(field);
        return field;
    }
    // The field must already be in the record, because the result of the lookup is used unchecked.
    void Set(const char* field, const char* content)
    {
        fRecord->GetFieldByName(PMString(field))->SetContent(PMString(content), ITBField::kContentSourceDefault, nullptr);
    }
    // Changes add up: fOptions keeps what earlier calls set, so a test has to reset an option it
    // no longer wants. The definition is given the options again after each change.
    void Options(const std::function<void(TBPictureOptions&)>& change)
    {
        change(fOptions);
        fDefinition->SetPictureOptions(fOptions);
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    UIDRef Frame() const { return FrameUtils::CreateSpline(fLayer, PMRect(0, 0, 200, 100)); }
    // An empty frame gives a null reference, which tests recognise by its missing database.
    UIDRef Content(const UIDRef& frame) const
    {
        UIDRef content;
        return TBGraphicUtils::GetContentUIDRef(frame, content) ? content : UIDRef::gNull;
    }
    // The scale is the content's own, relative to the frame around it: 0.5 means drawn at half
    // size. The frame must hold something.
    PMPoint Scale(const UIDRef& frame) const
    {
        InterfacePtr<ITransform> transform(Content(frame), IID_ITRANSFORM);
        const PMMatrix m = transform->GetInnerToParentMatrix();
        return PMPoint(m.GetXScale(), m.GetYScale());
    }
    PMPoint Offset(const UIDRef& frame) const
    {
        // Values of -1 stay visible if the offsets are not filled in, where 0 could pass for a
        // real offset.
        PMReal x = -1, y = -1;
        TBGraphicUtils::GetImageOffsets(frame, Content(frame), x, y);
        return PMPoint(x, y);
    }
    // Runs the whole placing and answers 1 for success. A picture that cannot be found also counts
    // as success; Flag tells the difference. With untagged set, the frame keeps no field data.
    int16 Import(const UIDRef& frame, int16 untagged = 0)
    {
        return Utils<ITBImageFieldImport>()->ImportPicture(frame, fProject.get(), fRecord, fPicture, nullptr,
                                                           nullptr, nullptr, nullptr, untagged, nullptr);
    }
    // Applies the options to what fFrame already holds, without placing again. The context
    // matters: an update does not repeat the proportional fit that an import makes.
    int16 Apply(ITBImageFieldImport::eApplyPictureOptionsContext context, int16* changed = nullptr)
    {
        return Utils<ITBImageFieldImport>()->ApplyPictureOptions(fRecord, fPicture, fFrame, Content(fFrame), context,
                                                                 changed);
    }
    ITBPageItemData::eErrorFlag Flag(const UIDRef& frame) const
    {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        return data->GetError();
    }
    // Maps the workspace script of `event` to `callback`.
    void Script(const char* event, ScriptCallbacks::Callback callback)
    {
        const auto path = fWorkspace / "Scripts" / (std::string(event) + ".jsx");
        // The file is left empty, since its behaviour comes from the callback mapped to its path.
        std::ofstream(path) << "";
        ScriptCallbacks::Map(IDFile(path), std::move(callback));
    }
    // Takes over the caller's reference to the command. A failed assertion ends this helper only;
    // the test that called it goes on.
    void RunCommand(ICommand* made)
    {
        InterfacePtr<ICommand> command(made);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }

    std::filesystem::path fWorkspace;
    std::filesystem::path fImages;
    UIDRef fDocument;
    UIDRef fLayer;
    UIDRef fFrame;
    InterfacePtr<ITBProject> fProject;
    ITBFieldDefinition* fDefinition = nullptr;
    TBPictureOptions fOptions;
    TBRecord* fRecord = nullptr;
    ITBField* fPicture = nullptr;
};

TEST_F(TBImageFieldImportTest, ThePictureIsPlacedFittedAndCentredTaggedAndOneUndoStep)
{
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    ASSERT_EQ(Import(fFrame), 1);
    // The width decides the fit: 200 / 400 = 0.5 is less than 100 / 100 = 1, and the smaller
    // factor is used for both directions.
    EXPECT_EQ(Scale(fFrame), PMPoint(0.5, 0.5));
    // At half size the image is 50 points high, which leaves (100 - 50) / 2 = 25 above it.
    EXPECT_EQ(Offset(fFrame), PMPoint(0, 25));
    InterfacePtr<ITBPageItemData> data(fFrame, IID_ITBPAGEITEMDATA);
    EXPECT_EQ(data->GetFieldName(), PMString("Picture"));
    // The frame is tagged with the record's identifier as well as the field's name, which ties it
    // to this one record.
    EXPECT_EQ(data->GetUniqueIdentifier(), PMString("S1"));
    EXPECT_EQ(Flag(fFrame), ITBPageItemData::kPageItemErrorMatches);
    EXPECT_EQ(fPicture->GetDocState(), ITBField::kDocStatePlaced);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // The single undo takes back placing, fitting and tagging together, down to an equal dump.
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBImageFieldImportTest, ScaleOptionsSetTheContentsScale)
{
    ASSERT_EQ(Import(fFrame), 1);
    // An empty scale field counts as 100 %, so the second case gives 1.0 across and 0.8 down. Text
    // that is no number fails the call and changes neither direction, although the vertical field
    // is valid.
    const struct {
        const char* what;
        int32 mode;
        const char* horizontal;
        const char* vertical;
        int16 result;
        PMPoint scale;
    } cases[] = {
        {"fixed 50 %", TBPictureOptions::kScaleFixed, "", "", 1, PMPoint(0.5, 0.5)},
        {"from fields, one empty", TBPictureOptions::kScaleFieldSpecified, "", "80", 1, PMPoint(1.0, 0.8)},
        {"from a field that is no number", TBPictureOptions::kScaleFieldSpecified, "big", "80", 0, PMPoint(1, 1)},
    };
    for (const auto& c : cases) {
        // Back to full size before each case, so that no scale is carried over from the one
        // before.
        RunCommand(TBImageFieldImport::QueryFixedScaleCmd(Content(fFrame), 1.0, 1.0));
        Options([&](TBPictureOptions& o) {
            o.SetImageScale(c.mode);
            // The 50 % is set in every case, but the field cases must not use it.
            o.SetImageScalePercent(50.0);
            o.SetScaleField(PMString("XScale"));
            o.SetScaleVField(PMString("YScale"));
            // Without alignment the scale is the one thing the options change.
            o.SetImageAlign(TBPictureOptions::kAlignNone);
        });
        Set("XScale", c.horizontal);
        Set("YScale", c.vertical);
        EXPECT_EQ(Apply(ITBImageFieldImport::kImportContext), c.result) << c.what;
        EXPECT_EQ(Scale(fFrame), c.scale) << c.what;
        // Even the refused case must leave the global error code clear.
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess) << c.what;
    }
}

TEST_F(TBImageFieldImportTest, AnUpdateKeepsTheUsersFitAlignmentNoneAlignsNothing)
{
    ASSERT_EQ(Import(fFrame), 1);
    // Stands for a user who has undone the fit of 0.5 made by the import.
    RunCommand(TBImageFieldImport::QueryFixedScaleCmd(Content(fFrame), 1.0, 1.0));
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    EXPECT_EQ(Apply(ITBImageFieldImport::kUpdateContext), 1);
    EXPECT_EQ(Scale(fFrame), PMPoint(1, 1)) << "proportionally: no fit on an update";
    // Nothing had to change, so the update adds no undo step.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);

    // Neither setting moves the image: the offset put in by hand stays, and no align command is
    // made.
    for (const int32 align : {int32(TBPictureOptions::kAlignNone), int32(TBPictureOptions::kAlignFrameSpecified)}) {
        Options([&](TBPictureOptions& o) {
            o.SetImageScale(TBPictureOptions::kScaleNone);
            o.SetImageAlign(align);
        });
        ASSERT_EQ(TBGraphicUtils::ApplyImageOffset(fFrame, 7, 3), kSuccess);
        EXPECT_EQ(Apply(ITBImageFieldImport::kImportContext), 1);
        EXPECT_EQ(Offset(fFrame), PMPoint(7, 3)) << align;
        EXPECT_FALSE(Utils<ITBImageFieldImport>()->QueryAlignCommand(fOptions, Content(fFrame))) << align;
    }
    Options([](TBPictureOptions& o) { o.SetImageAlign(TBPictureOptions::kAlignTopRight); });
    int16 changed = 0;
    EXPECT_EQ(Apply(ITBImageFieldImport::kImportContext, &changed), 1);
    // At full size the 400-point image is wider than the frame of 200, so its left edge ends at
    // 200 - 400 = -200.
    EXPECT_EQ(Offset(fFrame), PMPoint(-200, 0)) << "the 400-point image's right edge on the frame's";
    EXPECT_EQ(changed, 1);

    // An offset from a field moves the image and brings back the alignment on an update.
    Options([](TBPictureOptions& o) { o.SetImageXOffset(PMString("Left")); });
    // The horizontal offset alone names a field, so x comes from the 12 points and y stays at the
    // 0 of the top alignment.
    Set("Left", "12pt");
    EXPECT_EQ(Apply(ITBImageFieldImport::kUpdateContext), 1);
    EXPECT_EQ(Offset(fFrame), PMPoint(12, 0));
}

// What the user did to a placed picture goes back into the fields its options name: the
// offsets in the unit the field is written in, the scale as a percentage (one field for
// both scales only while they are equal), the angle; a key field is left alone.
TEST_F(TBImageFieldImportTest, APlacedPicturesOffsetsScaleAndAngleAreWrittenBackToTheRecord)
{
    // Scaling and alignment are off, so the picture goes in at full size and the offset set below
    // is the one read back.
    Options([](TBPictureOptions& o) {
        o.SetImageScale(TBPictureOptions::kScaleNone);
        o.SetImageAlign(TBPictureOptions::kAlignNone);
    });
    ASSERT_EQ(Import(fFrame), 1);
    ASSERT_EQ(TBGraphicUtils::ApplyImageOffset(fFrame, 10, 20), kSuccess);
    // A new definition starts without references: the field holds the only one.
    ITBFieldDefinition* key = Utils<ITBClassFactory>()->NewFieldDefinition();
    key->SetName(PMString("Top"));
    key->SetKeyField(kTrue);
    // The picture is 20 points down while this field says 0, so it would be written if it were not
    // a key field.
    ITBField* top = AddField("Top", "0pt", key);
    // The texts in place decide how the new ones are written: "0pt" leads to an offset in points
    // and "50%" to a scale with a percent sign. YScale and Angle are empty and get bare numbers.
    Set("Left", "0pt");
    Set("XScale", "50%");
    Options([](TBPictureOptions& o) {
        o.SetImageXOffset(PMString("Left"));
        o.SetImageYOffset(PMString("Top"));
        o.SetImageScale(TBPictureOptions::kScaleFieldSpecified);
        o.SetScaleField(PMString("XScale"));
        o.SetScaleVField(PMString("YScale"));
        o.SetRotationField(PMString("Angle"));
    });
    // Values of -1 show that the call sets both results itself.
    int16 updated = -1, blocked = -1;
    TBGraphicUtils::UpdateFieldsReleatedToPictureContent(fRecord, fPicture, fFrame, updated, blocked);
    // A flag and not a count: Left, XScale, YScale and Angle are all written here, yet it is 1.
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(blocked, 1) << "the key field";
    const auto content = [this](const char* name) {
        return fRecord->GetFieldByName(PMString(name))->GetContent().GetUTF8String();
    };
    EXPECT_EQ(content("Left"), "10 pt");
    EXPECT_EQ(top->GetContent().GetUTF8String(), "0pt");
    EXPECT_EQ(content("XScale"), "100%");
    EXPECT_EQ(content("YScale"), "100");
    EXPECT_EQ(content("Angle"), "0");
    // The field is marked as changed by the user, as if the text had been typed in.
    EXPECT_TRUE(fRecord->GetFieldByName(PMString("Left"))->UpdatedByUser());

    // Unequal scales cannot both go into one field.
    ASSERT_EQ(Utils<ITransformFacade>()->TransformItems(UIDList(Content(fFrame)), Transform::PasteboardCoordinates(),
                                                        Transform::TransformOrigin::At(PMPoint(0, 0)),
                                                        Transform::TransformValue::ScaleBy(0.5, 0.25)),
              kSuccess);
    // Both directions now name XScale, but the scales are 50 and 25 %, so the field keeps its
    // "100%".
    Options([](TBPictureOptions& o) { o.SetScaleVField(PMString("XScale")); });
    TBGraphicUtils::UpdateFieldsReleatedToPictureContent(fRecord, fPicture, fFrame, updated, blocked);
    EXPECT_EQ(content("XScale"), "100%");
    Options([](TBPictureOptions& o) { o.SetScaleVField(PMString("YScale")); });
    TBGraphicUtils::UpdateFieldsReleatedToPictureContent(fRecord, fPicture, fFrame, updated, blocked);
    // With a field for each direction again, both scales are written, each in the form its field
    // already had.
    EXPECT_EQ(content("XScale") + " " + content("YScale"), "50% 25");
}

TEST_F(TBImageFieldImportTest, AContentColourMakesItsSwatchAndAShortOneMakesNone)
{
    ASSERT_EQ(Import(fFrame), 1);
    Options([](TBPictureOptions& o) { o.SetContentColorField(PMString("Colour")); });
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(DB()));
    // The count before is also the index of the next swatch, because a new one is added at the end
    // of the list.
    const int32 count = swatches->GetSwatchCount();
    // Four hex digits make no colour.
    Set("Colour", "#FF80");
    // ApplyContentColorOptions is called on the implementing class, which the cast reaches through
    // the interface.
    TBImageFieldImport* import = dynamic_cast<TBImageFieldImport*>(Utils<ITBImageFieldImport>().get());
    ASSERT_TRUE(import);
    // A colour that cannot be used is passed over and not reported as a failure.
    EXPECT_EQ(import->ApplyContentColorOptions(fRecord, fOptions, Content(fFrame)), 1);
    EXPECT_EQ(swatches->GetSwatchCount(), count);

    Set("Colour", "#FF8000");
    EXPECT_EQ(Apply(ITBImageFieldImport::kImportContext), 1);
    ASSERT_EQ(swatches->GetSwatchCount(), count + 1);
    const UID made = swatches->GetNthSwatchUID(count);
    InterfacePtr<ISwatch> swatch(DB(), made, IID_ISWATCH);
    // The values of this colour run from 0 to 255, so hex 80 is kept as 128.
    EXPECT_EQ(swatch->GetColor().fValues[1], 128.0);
    InterfacePtr<IPageItemAppearance> fill(Content(fFrame), IID_IPAGEITEMAPPEARANCE);
    // The colour fills the picture inside the frame, not the frame itself.
    EXPECT_EQ(fill->GetFillSwatch(), made);
}

// An embedded closed path through `knots` (fractions of the image in 8.24 fixed point), as
// Photoshop path records.
std::vector<uint8> PathThrough(const std::vector<std::pair<uint32, uint32>>& knots)
{
    // One record of 26 bytes for the subpath and one for each knot, so three knots make 104 bytes.
    // What is not set below stays zero.
    std::vector<uint8> path(26 * (knots.size() + 1), 0);
    path[3] = static_cast<uint8>(knots.size());  // a closed subpath of that many knots
    for (size_t k = 0; k < knots.size(); ++k) {
        // Record 0 describes the subpath, so the knots begin at record 1.
        const size_t record = k + 1;
        path[26 * record + 1] = 1;
        for (int32 i = 0; i < 4; ++i) {
            // The vertical position comes before the horizontal one, so second is written ahead of
            // first. The highest byte goes first: 1u << 24, the full extent of the image, becomes
            // 1, 0, 0, 0.
            path[26 * record + 10 + i] = static_cast<uint8>(knots[k].second >> (24 - 8 * i));
            path[26 * record + 14 + i] = static_cast<uint8>(knots[k].first >> (24 - 8 * i));
        }
    }
    return path;
}

// Three knots at (0,0), (1,0) and (0,1) of the image.
std::vector<uint8> TrianglePath()
{
    return PathThrough({{0, 0}, {1u << 24, 0}, {0, 1u << 24}});
}

// A Photoshop resource: "8BIM", its ID, its name padded to an even count, its data padded.
void AppendResource(std::vector<uint8>& block, uint16 id, const std::string& name, const std::vector<uint8>& data)
{
    // The ID is written high byte first, so 2000 becomes the bytes 07 and D0.
    block.insert(block.end(), {'8', 'B', 'I', 'M', uint8(id >> 8), uint8(id)});
    block.push_back(static_cast<uint8>(name.size()));
    block.insert(block.end(), name.begin(), name.end());
    // The length byte counts towards the padding: "Outline" takes 1 + 7 = 8 bytes and needs none,
    // while an empty name takes one byte and gets one more.
    if ((name.size() + 1) % 2) block.push_back(0);
    // The size given is that of the data without its padding byte. A reader has to step over that
    // byte itself to find the next resource.
    const uint32 size = static_cast<uint32>(data.size());
    block.insert(block.end(), {uint8(size >> 24), uint8(size >> 16), uint8(size >> 8), uint8(size)});
    block.insert(block.end(), data.begin(), data.end());
    if (size % 2) block.push_back(0);
}

TEST_F(TBImageFieldImportTest, APictureFilesEmbeddedPathClipsThePlacedPicture)
{
    // A file whose resources hold other data before its path, then a second path.
    std::vector<uint8> block;
    // Three bytes of data are an odd count, so the path behind them is found only if the padding
    // is stepped over.
    AppendResource(block, 1005, "", {0, 1, 2});
    AppendResource(block, 2000, "Outline", TrianglePath());
    AppendResource(block, 2001, "Other", std::vector<uint8>(26, 0));
    ImageFiles::Write(fImages / "shape.jpg", ImageFiles::JPEG(400, 100, 0, block));
    Options([](TBPictureOptions& o) { o.SetClipping(TBPictureOptions::kClippingPhotoshop); });
    Set("Picture", "shape.jpg");
    ASSERT_EQ(Import(fFrame), 1);
    const UIDRef image = Content(fFrame);
    InterfacePtr<IImageClipSettings> clip(image, IID_IIMAGECLIPSETTINGS);
    InterfacePtr<IClippingOutline> outline(image, IID_ICLIPPINGOUTLINE);
    ASSERT_TRUE(clip && outline);
    // The clip type is 3 whenever the Photoshop path is asked for; whether a path was found shows
    // in the outline.
    EXPECT_EQ(clip->Get().fClipType, 3);
    ASSERT_EQ(outline->GetOutline().Length(), 3) << "the file's first path clips the picture";
    // Differences between points are compared, so the position of the outline does not matter. The
    // width is the full 400 although the import fitted the image at half size: the outline is in
    // the image's own measure.
    EXPECT_EQ(outline->GetOutline()[1].X() - outline->GetOutline()[0].X(), 400.0) << "the image's whole width";
    EXPECT_EQ(outline->GetOutline()[2].Y() - outline->GetOutline()[0].Y(), 100.0) << "and its whole height";

    // A block cut inside its path (the second path gone, the first short) clips to no outline.
    block.resize(block.size() - 60);
    ImageFiles::Write(fImages / "cut.jpg", ImageFiles::JPEG(400, 100, 0, block));
    Set("Picture", "cut.jpg");
    const UIDRef other = Frame();
    // A damaged block does not make the import fail.
    ASSERT_EQ(Import(other), 1);
    InterfacePtr<IClippingOutline> none(Content(other), IID_ICLIPPINGOUTLINE);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetOutline().Length(), 0);
}

// The path is read from the picture's file as its link has it now: a file changed and updated
// after placing, the bytes an embedded link keeps; a file gone falls back on the copy of the
// block the image took from the file it was last placed or updated from.
TEST_F(TBImageFieldImportTest, TheClippingPathComesFromThePicturesFileAsItsLinkHasItNow)
{
    std::vector<uint8> triangle;
    AppendResource(triangle, 2000, "Outline", TrianglePath());
    // 400 x 100 pixels at 144 per inch: 200 x 50 points.
    ImageFiles::Write(fImages / "shape.jpg", ImageFiles::JPEG(400, 100, 144, triangle));
    Options([](TBPictureOptions& o) { o.SetClipping(TBPictureOptions::kClippingPhotoshop); });
    Set("Picture", "shape.jpg");
    ASSERT_EQ(Import(fFrame), 1);
    const UIDRef image = Content(fFrame);
    InterfacePtr<IClippingOutline> outline(image, IID_ICLIPPINGOUTLINE);
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->GetOutline().Length(), 3);
    EXPECT_EQ(outline->GetOutline()[1].X() - outline->GetOutline()[0].X(), 200.0) << "the image's width in points";
    EXPECT_EQ(outline->GetOutline()[2].Y() - outline->GetOutline()[0].Y(), 50.0);

    // The file is given a square path and the user updates its link: the image's own copy of
    // the block is the file's new one.
    std::vector<uint8> square;
    // Four knots instead of three, so the number of points alone tells the new path from the old
    // one.
    AppendResource(square, 2000, "Square", PathThrough({{0, 0}, {1u << 24, 0}, {1u << 24, 1u << 24}, {0, 1u << 24}}));
    ImageFiles::Write(fImages / "shape.jpg", ImageFiles::JPEG(400, 100, 144, square));
    InterfacePtr<ILinkObject> object(image, IID_ILINKOBJECT);
    InterfacePtr<ILinkManager> links(DB(), DB()->GetRootUID(), IID_ILINKMANAGER);
    ASSERT_TRUE(object && links);
    InterfacePtr<ILink> link(links->QueryLink(object->GetLinkUID()));
    ASSERT_TRUE(link);
    Utils<ILinkFacade> facade;
    // The facade is given the UID of the link, not that of the image.
    ASSERT_EQ(facade->UpdateLinks(UIDList(UIDRef(DB(), object->GetLinkUID()))), kSuccess);
    InterfacePtr<IImageAttributes> attributes(image, IID_IIMAGEATTRIBUTES);
    std::vector<uint8> kept;
    ASSERT_TRUE(attributes->GetTag(128, kept));
    // Tag 128 is where the image keeps its copy of the resource block. Updating the link has to
    // renew it, byte for byte.
    EXPECT_EQ(kept, square);
    ASSERT_EQ(Utils<ITBImageFieldImport>()->ApplyClippingOptions_Photoshop(fFrame), kSuccess);
    // The outline is the interface queried after the first import; it shows the new path once
    // clipping is applied again.
    EXPECT_EQ(outline->GetOutline().Length(), 4) << "the file's path as it is now";

    // Embedded and its file gone: the document's bytes of the file still hold the square.
    ASSERT_EQ(facade->EmbedLink(link.get()), kSuccess);
    std::filesystem::remove(fImages / "shape.jpg");
    ASSERT_EQ(Utils<ITBImageFieldImport>()->ApplyClippingOptions_Photoshop(fFrame), kSuccess);
    EXPECT_EQ(outline->GetOutline().Length(), 4);

    // A picture whose file is gone, not embedded: the block it took when placed.
    ImageFiles::Write(fImages / "gone.jpg", ImageFiles::JPEG(400, 100, 0, triangle));
    Set("Picture", "gone.jpg");
    const UIDRef other = Frame();
    ASSERT_EQ(Import(other), 1);
    std::filesystem::remove(fImages / "gone.jpg");
    InterfacePtr<IClippingOutline> otherOutline(Content(other), IID_ICLIPPINGOUTLINE);
    ASSERT_EQ(Utils<ITBImageFieldImport>()->ApplyClippingOptions_Photoshop(other), kSuccess);
    ASSERT_EQ(otherOutline->GetOutline().Length(), 3);
    // This file states no resolution, so its 400 pixels count as 400 points and not 200 as above.
    EXPECT_EQ(otherOutline->GetOutline()[1].X() - otherOutline->GetOutline()[0].X(), 400.0);

    // Relinked to a file without paths, which then goes too: no path of the first file is left
    // to clip it to.
    ImageFiles::Write(fImages / "plain.jpg", ImageFiles::JPEG(400, 100, 0, {}));
    InterfacePtr<ILinkObject> otherObject(Content(other), IID_ILINKOBJECT);
    InterfacePtr<ILink> otherLink(links->QueryLink(otherObject->GetLinkUID()));
    ASSERT_TRUE(otherLink);
    // The relink has to come before the removal below, since it reads the new file.
    ASSERT_EQ(facade->RelinkLink(otherLink.get(), URI::FromFile(IDFile(fImages / "plain.jpg"))), kSuccess);
    std::filesystem::remove(fImages / "plain.jpg");
    InterfacePtr<IImageAttributes> otherAttributes(Content(other), IID_IIMAGEATTRIBUTES);
    // The relink has dropped the old copy of the block and, as the new file has none, put nothing
    // in its place.
    EXPECT_FALSE(otherAttributes->GetTag(128, kept));
    ASSERT_EQ(Utils<ITBImageFieldImport>()->ApplyClippingOptions_Photoshop(other), kSuccess);
    // With neither a file nor a copy to read, the three points from before are cleared and not
    // kept.
    EXPECT_EQ(otherOutline->GetOutline().Length(), 0);
}

TEST_F(TBImageFieldImportTest, ClippingNoneClearsAndThePhotoshopPathClipsTheImage)
{
    // The picture is a PNG without a path, so the clipping is set but no outline comes of it.
    Options([](TBPictureOptions& o) { o.SetClipping(TBPictureOptions::kClippingPhotoshop); });
    ASSERT_EQ(Import(fFrame), 1);
    const UIDRef image = Content(fFrame);
    InterfacePtr<IImageClipSettings> clip(image, IID_IIMAGECLIPSETTINGS);
    InterfacePtr<IClippingOutline> outline(image, IID_ICLIPPINGOUTLINE);
    EXPECT_EQ(clip->Get().fClipType, 3) << "no embedded path: clip type 3";
    EXPECT_EQ(outline->GetOutline().Length(), 0);

    const std::vector<uint8> path = TrianglePath();
    // Puts the path records directly on the image as attribute 117, without a resource around
    // them. The image now has a path although its file has none.
    RunCommand(ImageClippingUtils::CreateSetImageAttributesCmd(image, {{117, path}}));
    // Here the image itself is passed; further down the frame is passed instead.
    EXPECT_EQ(Utils<ITBImageFieldImport>()->ApplyClippingOptions_Photoshop(image), kSuccess);
    ASSERT_EQ(outline->GetOutline().Length(), 3);
    EXPECT_EQ(outline->GetOutline()[1].X() - outline->GetOutline()[0].X(), 400.0) << "the image's whole width";

    TBImageFieldImport* import = dynamic_cast<TBImageFieldImport*>(Utils<ITBImageFieldImport>().get());
    EXPECT_EQ(import->ApplyClippingOptions_None(image), kSuccess);
    // Clearing resets both the clip type and the outline. The path attribute stays on the image,
    // which is why the next call can clip to it again.
    EXPECT_EQ(clip->Get().fClipType, 0);
    EXPECT_EQ(outline->GetOutline().Length(), 0);

    // Given what holds the image as its one child, the image one level down is clipped.
    EXPECT_EQ(Utils<ITBImageFieldImport>()->ApplyClippingOptions_Photoshop(fFrame), kSuccess);
    EXPECT_EQ(clip->Get().fClipType, 3);
    EXPECT_EQ(outline->GetOutline().Length(), 3);

    // The path gone from the image, clipping to it again leaves no outline of the old one.
    RunCommand(ImageClippingUtils::CreateSetImageAttributesCmd(image, {}));
    EXPECT_EQ(Utils<ITBImageFieldImport>()->ApplyClippingOptions_Photoshop(fFrame), kSuccess);
    EXPECT_EQ(clip->Get().fClipType, 3);
    EXPECT_EQ(outline->GetOutline().Length(), 0);
}

TEST_F(TBImageFieldImportTest, AMissingPictureIsFlaggedAndKeepsTheOldOneUnlessTheFieldNamesNone)
{
    ASSERT_EQ(Import(fFrame), 1);
    const UIDRef old = Content(fFrame);
    // The folder exists but holds no file of this name.
    Set("Picture", "gone.png");
    ASSERT_EQ(Import(fFrame), 1) << "a picture not found is no failure";
    EXPECT_EQ(Content(fFrame), old) << "an unreachable picture keeps the old one";
    EXPECT_EQ(Flag(fFrame), ITBPageItemData::kPageItemErrorDiffers);
    // The mismatch is recorded twice, on the frame and on the field.
    EXPECT_EQ(fPicture->GetDocState(), ITBField::kDocStateContentDiffers);

    Options([&](TBPictureOptions& o) { o.SetImageSubstitute(PMString((fImages / "none.png").string().c_str())); });
    ASSERT_EQ(Import(fFrame), 1);
    // With a substitute set, a picture that is not found no longer keeps the old one in the frame.
    EXPECT_NE(Content(fFrame), old) << "the substitute shows";
    EXPECT_EQ(Flag(fFrame), ITBPageItemData::kPageItemErrorDiffers) << "a substitute is an error too";

    Set("Picture", "");
    // An empty field is then a valid answer, so the frame is flagged as matching. The substitute
    // set above is not shown for it.
    fDefinition->SetMissingImageContentIsError(kFalse);
    ASSERT_EQ(Import(fFrame), 1);
    EXPECT_FALSE(Content(fFrame).GetDataBase()) << "a field that names no picture takes it away";
    EXPECT_EQ(Flag(fFrame), ITBPageItemData::kPageItemErrorMatches);

    // The last argument asks for an untagged frame; the import itself still succeeds.
    ASSERT_EQ(Import(fFrame, 1), 1);
    InterfacePtr<ITBPageItemData> data(fFrame, IID_ITBPAGEITEMDATA);
    EXPECT_NE(data->GetType(), ITBPageItemData::kFieldFrame) << "untagged: the frame's data is cleared";
}

TEST_F(TBImageFieldImportTest, ScriptEventsOfACustomImportAndOfEveryPlacedPicture)
{
    int32 posted = 0;
    Script("PostImageImport", [&posted](const IDFile&, RunScriptParams&) {
        ++posted;
        return kSuccess;
    });
    ASSERT_EQ(Import(fFrame), 1);
    ASSERT_EQ(Import(Frame()), 1);
    // Two pictures placed in two frames give one event each.
    EXPECT_EQ(posted, 2);

    // The script fails on purpose, standing in for a custom import that cannot deliver a picture.
    Script("CustomImageImport", [](const IDFile&, RunScriptParams&) { return kFailure; });
    Options([](TBPictureOptions& o) { o.SetLocationType(TBPictureOptions::kLocationCustom); });
    // The failed script does not fail the import. It shows in the empty frame, the alert and the
    // flag.
    ASSERT_EQ(Import(fFrame), 1);
    EXPECT_FALSE(Content(fFrame).GetDataBase()) << "a failed custom import leaves the frame empty";
    EXPECT_TRUE(Utils<ITBImageFieldImport>()->GetCustomImportKey(fFrame).IsEmpty());
    EXPECT_FALSE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "the user is told";
    EXPECT_EQ(Flag(fFrame), ITBPageItemData::kPageItemErrorDiffers);
}

TEST_F(TBImageFieldImportTest, ASnippetTheFieldNamesIsPlacedThroughTheProductTemplate)
{
    UIDList items(DB());
    // Two squares of 30 points at x = 300 and x = 340, to the right of the frame and clear of it.
    for (int32 i = 0; i < 2; ++i)
        items.Append(FrameUtils::CreateSpline(fLayer, PMRect(300 + 40 * i, 0, 330 + 40 * i, 30)).GetUID());
    {
        // The inner block releases the stream after closing it, so the snippet is complete on disk
        // before the import reads it.
        InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamWrite((fImages / "kit.snippet")));
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(stream.get(), items), kSuccess);
        stream->Close();
    }
    // The originals are deleted, so what turns up in the frame can only come from the snippet
    // file.
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss, items));
    ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    Options([](TBPictureOptions& o) { o.SetImageScale(TBPictureOptions::kScaleNone); });
    Set("Picture", "kit.snippet");

    ASSERT_EQ(Import(fFrame), 1);
    ASSERT_TRUE(Content(fFrame).GetDataBase()) << "placed through the product template";
    // The two squares arrive as one group, so the frame still has a single content item.
    EXPECT_EQ(DB()->GetClass(Content(fFrame).GetUID()), kGroupItemBoss);
    EXPECT_TRUE(TBGraphicUtils::IsSnippetImport(fFrame));
    EXPECT_EQ(Flag(fFrame), ITBPageItemData::kPageItemErrorMatches);
}

}  // namespace
