// Barcode frames: a field's barcode placed, labelled, redrawn in place and judged against the
// field, every import or update one undo step that leaves nothing behind when it fails.

#include "GeneratedImageFrameTest.h"
#include "ITBBarcodeUtils.h"
#include "ITBUtils.h"
#include "TBBarcodeUtils.h"

#include "../../host/base/ImageFiles.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/ILinkResource.h"
#include "scripting/IScript.h"

#include <functional>

namespace {

// Label() looks these keys up on the graphic inside the frame, not on the frame itself. They are
// spelt out here, so a key that changes on one side alone makes the label comparisons below fail.
constexpr const char* kTypeKey = "0x53500kkTBBarcodeTypeScriptLabelKey";
constexpr const char* kDataKey = "0x53500kTBBarcodeDataScriptLabelKey";
constexpr const char* kSwatchKey = "0x53500kTBContentSwatchDescriptionScriptLabelKey";

class TBBarcodeFramesTest : public GeneratedImageFrameTest {
protected:
    TBBarcodeFramesTest() : GeneratedImageFrameTest("barcodeframes") {}
    static Utils<ITBBarcodeUtils> Barcodes() { return Utils<ITBBarcodeUtils>(); }
};

// Follows one frame through its states: empty, a placed picture, an imported barcode, an updated
// one, and a barcode from plain data. Whole-document dumps taken between the steps show that undo
// and redo restore everything, not just the graphic.
TEST_F(TBBarcodeFramesTest, ImportReplacesTheContentAndUpdateRedrawsItInPlace)
{
    // The frame is still empty. An update redraws a graphic that is already there and never places
    // the first one, so it reports that there is nothing to do.
    EXPECT_EQ(Barcodes()->UpdateBarcode(fFrame, fField), kTBBarcodeNothingToUpdateError);
    // A picture placed from a folder: no drawn barcode, so never in error, and replaced.
    ImageFiles::Write(fSandbox / "photo.png", ImageFiles::PNG(40, 40));
    ASSERT_TRUE(TBGraphicUtils::ImportGraphic(fFrame, IDFile(fSandbox / "photo.png"), 0, nullptr));
    const UID photo = Content().GetUID();
    EXPECT_FALSE(Barcodes()->IsInError(fFrame, fField));
    EXPECT_FALSE(Barcodes()->NeedsUpdating(fFrame, fField));

    const std::string before = Dump();
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    ASSERT_EQ(Barcodes()->ImportBarcode(fFrame, fField), kSuccess);
    // Taking out the picture, placing the barcode, labelling it and fitting it must fold into a
    // single step, or one Undo below would stop at a half-built frame.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    EXPECT_NE(Content().GetUID(), photo);
    InterfacePtr<IHierarchy> hierarchy(fFrame, IID_IHIERARCHY);
    // One child means the picture has gone and does not lie hidden beneath the barcode.
    EXPECT_EQ(hierarchy->GetChildCount(), 1);
    EXPECT_EQ(Label(kTypeKey), "EAN13");
    // The label keeps the twelve digits the field holds, not the thirteen that are drawn with the
    // check digit, so it can be compared with the field's content as it stands.
    EXPECT_EQ(Label(kDataKey), "590123412345");
    EXPECT_EQ(Label(kSwatchKey), "");
    // 95 by 20 fitted proportionally into 200 by 100: as wide as the frame.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(Content()).Width(), 200);
    // The width is the tighter limit: 200 / 95 is about 2.1, while 100 / 20 is 5. The smaller
    // scale applies to both sides, giving a height of about 42.1.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(Content()).Height(), PMReal(20 * 200 / 95.0));
    EXPECT_FALSE(Barcodes()->NeedsUpdating(fFrame, fField));
    InterfacePtr<ILink> link(TBGraphicUtils::QueryLink(Content()));
    ASSERT_TRUE(link);
    // The image has to live in the document, because the file it was imported from does not
    // outlast the call.
    EXPECT_EQ(Utils<ILinkFacade>()->GetLinkState(link), ILinkFacade::kEmbedded);
    const std::string imported = Dump();

    // Undo takes the whole import back, the picture included.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Dump(), imported);

    SetData("4006381333931");
    EXPECT_TRUE(Barcodes()->NeedsUpdating(fFrame, fField));
    // Remembered because an update must keep the graphic's UID, whereas the import above had to
    // change it.
    const UID drawn = Content().GetUID();
    ASSERT_EQ(Barcodes()->UpdateBarcode(fFrame, fField), kSuccess);
    EXPECT_EQ(Content().GetUID(), drawn) << "relinked, not placed anew";
    EXPECT_EQ(Label(kDataKey), "4006381333931");
    EXPECT_FALSE(Barcodes()->NeedsUpdating(fFrame, fField));
    // The labels have to go back together with the image. If only one of them did, the dump would
    // differ and the frame would be judged by data it does not show.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), imported);

    // The barcode of data and type alone carries no swatch.
    ASSERT_EQ(Barcodes()->ImportBarcode(fFrame, Text("TB-200"), kBarcodeCode39), kSuccess);
    EXPECT_EQ(Label(kTypeKey), "Code39");
    // The frame now shows a Code 39 of TB-200 while the field still asks for an EAN-13, so the two
    // disagree.
    EXPECT_TRUE(Barcodes()->IsInError(fFrame, fField));
}

// A disk that fills while the barcode is drawn to its file: the frame keeps the barcode it
// had and the import says why, whether it places anew or redraws in place.
TEST_F(TBBarcodeFramesTest, ABarcodeWrittenShortIsNotPlaced)
{
    ASSERT_EQ(Barcodes()->ImportBarcode(fFrame, fField), kSuccess);
    const std::string placed = Dump();
    const std::set<std::string> files = Files();
    // A failed call must not add a step either, or the user's next Undo would appear to do
    // nothing.
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    // Valid data that differs from what is placed, so the only thing that can fail is the writing
    // of the file, and a wrongly replaced barcode would show in the dump.
    SetData("4006381333931");
    // Import goes first, then update. Both must fail without a trace, so the second round starts
    // from the same placed barcode as the first.
    for (const bool update : {false, true}) {
        ErrorCode result = kSuccess;
        {
            // An EAN-13 has 30 bars and the EPS text spends at least 21 bytes on each, so the file
            // needs more than 630 bytes and is cut at 512. The inner block ends the limit before
            // the checks, which would otherwise run under it too.
            FileSizeLimit full(512);
            ASSERT_TRUE(full.Armed());
            result = update ? Barcodes()->UpdateBarcode(fFrame, fField) : Barcodes()->ImportBarcode(fFrame, fField);
        }
        EXPECT_EQ(result, kTBBarcodeEPSFileError) << (update ? "update" : "import");
        EXPECT_EQ(Dump(), placed);
        EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
        EXPECT_EQ(Files(), files) << "the cut file goes";
    }
    EXPECT_EQ(Label(kDataKey), "590123412345");
}

// Shows which changes to the field, its definition or the swatch make a placed barcode out of
// date, then how a damaged label or a second item is judged, and last how swatch names are
// resolved.
TEST_F(TBBarcodeFramesTest, WhatTheFrameShowsIsJudgedByItsLabels)
{
    const UID red = AddSwatch("Red", ISwatch::kCMYKSpace, {0, 1, 1, 0});
    fDefinition->SetBarcodeSwatchName(Text("Red"));
    ASSERT_EQ(Barcodes()->ImportBarcode(fFrame, fField), kSuccess);
    // The label carries the swatch's components and, at the end, its tint as well as its name, so
    // a swatch edited under the same name is noticed too.
    EXPECT_EQ(Label(kSwatchKey), "Red/6/0/1/1/0/100");
    EXPECT_FALSE(Barcodes()->NeedsUpdating(fFrame, fField));
    // The labels are the graphic's; a frame is a barcode frame by a label of its own.
    EXPECT_FALSE(Barcodes()->IsBarcodeFrame(Content())) << "no frame";
    EXPECT_FALSE(Barcodes()->IsBarcodeFrame(fFrame));
    // Importing a barcode did not mark the frame, as the check above shows. The mark is a separate
    // label, set on the frame's own script object.
    ASSERT_EQ(Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(fFrame, IID_ISCRIPT),
                                               Text("0x53500kTBContentDescriptionScriptLabelKey"), Text("barcode")),
              kSuccess);
    EXPECT_TRUE(Barcodes()->IsBarcodeFrame(fFrame));

    // Each change of what the barcode shows puts the frame in error; each is then undone.
    const std::vector<std::function<void()>> changes = {
        [&] { SetData("4006381333931"); },
        [&] { fDefinition->SetBarcodeType(kBarcodeGS1128); },
        [&] { fDefinition->SetBarcodeSwatchName(PMString()); },
        [&] { fDefinition->SetBarcodeSwatchName(Text("Blue")); },  // no such swatch
        [&] {
            // The only change in the list made to the document rather than to the field or its
            // definition, so it alone adds an undo step. It would turn the last part of the swatch
            // label from 100 into 50.
            InterfacePtr<ICommand> tint(SwatchUtils::CreateSetSwatchTintCmd(UIDRef(DB(), red), 50));
            ASSERT_EQ(CmdUtils::ProcessCommand(tint), kSuccess);
        },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // Taken before the change so that the loop can tell afterwards whether the document was
        // touched.
        const int32 steps = CmdUtils::GetUndoStepCount(DB());
        changes[i]();
        EXPECT_TRUE(Barcodes()->NeedsUpdating(fFrame, fField));
        // The field and its definition are set back by hand, all three values whichever one was
        // changed, so each round starts from the state that was imported.
        SetData("590123412345");
        fDefinition->SetBarcodeType(kBarcodeEAN13);
        fDefinition->SetBarcodeSwatchName(Text("Red"));
        // Undo runs only when the change added a step. Without this test it would take back the
        // frame's label or the import itself after a change that touched only the field.
        if (CmdUtils::GetUndoStepCount(DB()) > steps) {
            ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        }
        EXPECT_FALSE(Barcodes()->NeedsUpdating(fFrame, fField));
    }

    // A label naming no type, or a frame of two items, is in error.
    ASSERT_EQ(Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(Content(), IID_ISCRIPT), Text(kTypeKey),
                                               Text("EAN-13")),
              kSuccess);
    // The import writes the type as EAN13, so the hyphenated form matches no known type name.
    EXPECT_TRUE(Barcodes()->IsInError(fFrame, fField));
    // The good label has to be back before the next check, so that the second item alone accounts
    // for the error there.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    const UIDRef second = FrameUtils::CreateSpline(fLayer, PMRect(0, 0, 10, 10));
    // Index 1 puts the new item after the graphic. The labelled barcode is still the first child,
    // and only the number of children has changed.
    InterfacePtr<IHierarchy>(fFrame, IID_IHIERARCHY)->AddChild(second.GetUID(), 1);
    EXPECT_TRUE(Barcodes()->IsInError(fFrame, fField));
    // Without a field there is nothing to compare with, so no update is due, even though this same
    // frame is in error when judged against the field.
    EXPECT_FALSE(Barcodes()->NeedsUpdating(fFrame, nullptr));

    EXPECT_EQ(Barcodes()->GetSwatchUIDRefOrDefault(DB(), Text("Red")), UIDRef(DB(), red));
    EXPECT_EQ(Barcodes()->GetSwatchUIDRefOrDefault(DB(), Text("Blue")), UIDRef::gNull);
    EXPECT_FALSE(Barcodes()->GetSwatchUIDRefOrDefault(DB(), PMString()).GetUID().IsValid()) << "no Black yet";
    // No name means the default swatch, Black, looked up in the document at the time of the call:
    // the same call gives no valid UID before this line and this swatch afterwards.
    const UID black = AddSwatch("Black", ISwatch::kCMYKSpace, {0, 0, 0, 1});
    EXPECT_EQ(Barcodes()->GetSwatchUIDRefOrDefault(DB(), PMString()), UIDRef(DB(), black));
}

TEST_F(TBBarcodeFramesTest, TheBarsTakeTheSwatchColourAtItsTint)
{
    const UID red = AddSwatch("Red", ISwatch::kCMYKSpace, {0, 1, 1, 0});
    InterfacePtr<ICommand> tint(SwatchUtils::CreateSetSwatchTintCmd(UIDRef(DB(), red), 50));
    ASSERT_EQ(CmdUtils::ProcessCommand(tint), kSuccess);
    const UID orange = AddSwatch("Orange", ISwatch::kRGBSpace, {1, 128 / 255.0, 0});
    const std::string cmyk =
        TBBarcodeUtils::GenerateBarcodeEPSWithThrow(kBarcodeEAN8, Text("9638507"), UIDRef(DB(), red));
    // The tint is multiplied into each component: 0, 1, 1, 0 at 50 percent become 0, 0.5, 0.5, 0.
    // The colour is set before the bar procedure, so it holds for every fill that follows.
    EXPECT_NE(cmyk.find("setpagedevice\r\n0 0.5 0.5 0 setcmykcolor\r\n/r {"), std::string::npos) << cmyk;
    const std::string rgb =
        TBBarcodeUtils::GenerateBarcodeEPSWithThrow(kBarcodeDataMatrix, Text("SKU-1"), UIDRef(DB(), orange));
    // 128 / 255 is 0.50196078..., written with six significant digits.
    EXPECT_NE(rgb.find("setpagedevice\r\n1 0.501961 0 setrgbcolor\r\n/r {"), std::string::npos);
    // Unlike the EPS text, the descriptor keeps the components untinted and gives the tint apart,
    // so it records the swatch as defined and not the resulting colour.
    EXPECT_EQ(TBBarcodeUtils::GetSwatchDescriptor(UIDRef(DB(), red)), Text("Red/6/0/1/1/0/50"));
    EXPECT_EQ(TBBarcodeUtils::GetSwatchDescriptor(UIDRef::gNull), PMString());
}

TEST_F(TBBarcodeFramesTest, BadDataKeepsTheOldBarcodeAndLeavesNoFile)
{
    ASSERT_EQ(Barcodes()->ImportBarcode(fFrame, fField), kSuccess);
    const std::string shown = Dump();
    const std::set<std::string> files = Files();
    // Each row fails for one reason. 5901234123450 has a valid length but a wrong check digit: 17
    // + 3 * 22 = 83 calls for 7, not 0, and that is reported as an invalid character.
    const struct {
        eBarcodeType type;
        std::string data;
        const char* swatch;
        ErrorCode error;
    } cases[] = {
        {kBarcodeEAN13, "59012341234X", "", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN13, "5901234123450", "", kTBBarcodeInvalidCharacterError},
        {kBarcodeDataMatrix, "", "", kTBBarcodeInvalidLengthError},
        {kBarcodeDataMatrix, std::string(4000, 'x'), "", kTBBarcodeInvalidLengthError},
        {kBarcodeEAN13, "590123412345", "Blue", kTBBarcodeSwatchError},
        {kBarcodeNone, "590123412345", "", kTBBarcodeInvalidTypeError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 20));
        SetData(c.data);
        fDefinition->SetBarcodeType(c.type);
        // GetSwatchUIDRefOrDefault gives a null reference for Blue, and a null reference on its
        // own draws without a colour. A named swatch that is not found must therefore be told
        // apart from no swatch.
        fDefinition->SetBarcodeSwatchName(Text(c.swatch));
        EXPECT_EQ(Barcodes()->ImportBarcode(fFrame, fField), c.error);
        EXPECT_EQ(Barcodes()->UpdateBarcode(fFrame, fField), c.error);
        EXPECT_EQ(Dump(), shown);
        EXPECT_EQ(Files(), files);
    }

    // Long data and data that looks like a path are drawn, and pass through no file outside
    // the call's own folder.
    fDefinition->SetBarcodeSwatchName(PMString());
    // The last case left the type at kBarcodeNone. Code 128 takes letters, dots, slashes and
    // colons, so the strings below are valid data.
    fDefinition->SetBarcodeType(kBarcodeCode128);
    // 300 characters exceed the 255 bytes that common file systems allow for a name, and the other
    // two would climb out of a folder if the data were used in a path.
    for (const std::string& data : {std::string(300, 'A'), std::string("../x"), std::string("a:b/../../c")}) {
        SetData(data);
        EXPECT_EQ(Barcodes()->ImportBarcode(fFrame, fField), kSuccess);
        EXPECT_EQ(Label(kDataKey), data);
        // A successful import leaves no file behind either, since the image is embedded.
        EXPECT_EQ(Files(), files);
    }
    EXPECT_EQ(OpenFolders(), std::vector<std::string>());
    EXPECT_LE(PageItemUtils::GetPasteboardBounds(Content()).Width(), 200) << "long data fitted into the frame";
}

TEST_F(TBBarcodeFramesTest, AnEmbeddedBarcodeSurvivesSaveAndReopen)
{
    ASSERT_EQ(Barcodes()->ImportBarcode(fFrame, fField), kSuccess);
    // The graphic is found again by this UID after reopening, because fFrame, and so Content(),
    // still refers to the closed database.
    const UID graphic = Content().GetUID();
    const IDFile file(fSandbox / "codes.tzd");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    // Taken after saving, so that anything the save itself changes in the document is part of the
    // comparison.
    const std::string saved = Dump();
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);
    // Dump() and DB() read fDocument, so it has to point at the reopened document before either is
    // used.
    fDocument = reopened;
    EXPECT_EQ(Dump(), saved);
    InterfacePtr<ILink> link(TBGraphicUtils::QueryLink(UIDRef(reopened.GetDataBase(), graphic)));
    ASSERT_TRUE(link);
    EXPECT_EQ(Utils<ILinkFacade>()->GetLinkState(link), ILinkFacade::kEmbedded);
    InterfacePtr<ILinkResource> resource(reopened.GetDataBase(), link->GetResource(), IID_ILINKRESOURCE);
    ASSERT_TRUE(resource);
    const std::vector<uint8>& bytes = resource->GetEmbeddedData();
    const std::string eps(bytes.begin(), bytes.end());
    // The embedded bytes must equal a freshly generated EPS in full. This relies on the text
    // depending only on type, data and swatch, with nothing that varies from run to run.
    EXPECT_EQ(eps, TBBarcodeUtils::GenerateBarcodeEPSWithThrow(kBarcodeEAN13, Text("590123412345"), UIDRef::gNull));
}

}  // namespace
