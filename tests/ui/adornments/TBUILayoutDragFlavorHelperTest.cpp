// A record's image dragged out of a panel table onto a page: one fitted, tagged graphic
// frame at the drop point in one undoable step, or nothing at all when the image cannot be
// had; what else the helper leaves alone, and which names are snippets.

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "LayoutDropFixture.h"
#include "TBUILayoutDragFlavorHelper.h"

#include "scripting/IScriptLabel.h"

namespace {
// Drags the image flavour from the panel table onto the page and checks that the drop is complete
// or leaves the document as it was. Pictures go through the shared fixture's drag, while snippets
// are written to the sandbox, shown in the image preview and dragged from there. The tests take a
// dump and the undo count first and compare them after the drop or its undo. A successful drop
// must add one item and one step; a failed one must leave the dump unchanged, whatever was placed
// on the way. The last test checks the file name rule on its own.
class TBUILayoutDragFlavorHelperTest : public LayoutDropTest {
protected:
    void WriteNameSnippet(const std::filesystem::path& file)
    {
        const std::vector<uint8> bytes = NameSnippet();
        // An empty export would write an empty file, and the drop would then fail for a reason
        // that has nothing to do with the test.
        ASSERT_FALSE(bytes.empty());
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before a drag reads it. Binary mode keeps them unchanged.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    // The record's Picture shown in the table's image preview, dragged as an image.
    IDragDropController::DragResult DragPreview(const char* key, double x, double y)
    {
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
        // An EXPECT is used because the method returns a value, and a fatal assertion can only
        // return from a void function. The preview is set up first, since the drag is to take the
        // picture shown there.
        EXPECT_EQ(fController->AddImagePreviewSprite(
                      model.get(), TBUIFieldReference(project, project->FindRecord(LayoutText(key)), Picture(key),
                                                      PMString())),
                  kSuccess);
        fHolder->SetDragFlavor(MakeFlavor("TBIm"), 0);
        return DragTo(x, y);
    }
    PMRect PasteboardBounds(const UIDRef& item) const
    {
        InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
        InterfacePtr<IPMUnknown> object(item, IID_IBOSS);
        // The path's box is in the item's own coordinates, so it is transformed before it can be
        // compared with the drop point. An item without geometry gives an empty rectangle, which
        // the width check would then report.
        return geometry ? InnerToPasteboardMatrix(object).Transform(geometry->GetPathBoundingBox()) : PMRect();
    }
};
}  // namespace

TEST_F(TBUILayoutDragFlavorHelperTest, APictureDroppedOnThePageIsOneFittedTaggedFrameAtThePointUndoneInOneStep)
{
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    ITBField* picture = Picture("TB-100");
    ASSERT_TRUE(picture);
    // The count is taken before the drop because the test follows it up by one and, after the
    // undo, back again.
    const int32 placed = picture->GetPlacedCount();

    ASSERT_EQ(DragPicture("TB-100", 300, 200), IDragDropController::DragResult::kDropped)
        << HeadlessUser::Get().Dump();
    const UIDList items = Items();
    ASSERT_EQ(items.Length(), 2) << DocumentDumper::Dump(db);
    // Index 0 is the text frame of the fixture, so the dropped frame is at 1.
    const UIDRef frame = items.GetRef(1);
    const UIDRef image = FrameUtils::GetGraphicContent(frame);
    // A frame without graphic content gives a reference with no database, so this is the check
    // that an image was really placed.
    ASSERT_TRUE(image.GetDataBase());
    // Fitted to the image at 100 %: 40 x 30 pixels at 72 ppi, centred on the drop point.
    InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
    ASSERT_TRUE(geometry);
    InterfacePtr<IPMUnknown> frameObject(frame, IID_IBOSS);
    const PMRect bounds = InnerToPasteboardMatrix(frameObject).Transform(geometry->GetPathBoundingBox());
    EXPECT_NEAR(ToDouble(bounds.Width()), 40, 0.01);
    EXPECT_NEAR(ToDouble(bounds.Height()), 30, 0.01);
    EXPECT_NEAR(ToDouble((bounds.Left() + bounds.Right()) / 2), ToDouble(fDropPoint.X()), 0.01);
    EXPECT_NEAR(ToDouble((bounds.Top() + bounds.Bottom()) / 2), ToDouble(fDropPoint.Y()), 0.01);
    // The tag is read from the frame and not from the image inside it.
    InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetType(), 1);
    EXPECT_EQ(tag->GetProjectName(), LayoutText("catalogue"));
    EXPECT_EQ(tag->GetUniqueIdentifier(), LayoutText("TB-100"));
    EXPECT_EQ(tag->GetFieldName(), LayoutText("Picture"));
    EXPECT_EQ(picture->GetPlacedCount(), placed + 1);
    // Making the frame, placing the image, fitting and tagging it all have to be in the one step,
    // or the single undo below could not restore the dump.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1) << "the whole drop is one step";

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Items().Length(), 1);
    // The field's placed count has to come back with the undo as well as the page item.
    EXPECT_EQ(picture->GetPlacedCount(), placed);
    EXPECT_EQ(DocumentDumper::Dump(db), before);
}

TEST_F(TBUILayoutDragFlavorHelperTest, AMissingPictureLeavesNoFrameAndOtherDragsAreNotTheHelpers)
{
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    ITBField* picture = Picture("TB-300");
    ASSERT_TRUE(picture);
    const int32 placed = picture->GetPlacedCount();

    EXPECT_EQ(DragPicture("TB-300", 300, 200), IDragDropController::DragResult::kDropFailed);
    EXPECT_EQ(DocumentDumper::Dump(db), before) << "the frame made for it went with the abandoned drop";
    // The dump alone would not show a step that was added and changed nothing, so the undo count
    // is compared too.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
    EXPECT_EQ(picture->GetPlacedCount(), placed);

    // Nothing clicked: no record, no field, no frame.
    fController->SetClickedField(TBUIFieldReference());
    // The flavour is still the image's, so the page accepts the drag and the drop fails only for
    // want of a field.
    fHolder->SetDragFlavor(MakeFlavor("TBIm"), 0);
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
    EXPECT_EQ(controller->RunDrag(fTable, fTable->ViewToGlobal(PMPoint(40, 40)), "table", layout, fDropPoint, "page 1"),
              IDragDropController::DragResult::kDropFailed);
    EXPECT_EQ(DocumentDumper::Dump(db), before);

    // Records rather than an image: no 'TBIm' on the drag, and the page refuses it.
    fHolder->SetDragFlavor(MakeFlavor("PROD"), 0);
    // The result is kRefused and not kDropFailed: the target does not take the flavour, so no drop
    // is tried at all.
    EXPECT_EQ(controller->RunDrag(fTable, fTable->ViewToGlobal(PMPoint(40, 40)), "table", layout, fDropPoint, "page 1"),
              IDragDropController::DragResult::kRefused);
    EXPECT_EQ(DocumentDumper::Dump(db), before);
}

TEST_F(TBUILayoutDragFlavorHelperTest, ASnippetInTheImagePreviewIsPlacedCentredOnThePointAndPopulatedInOneStep)
{
    // The file has to be there before the preview's drag. Its extension is in capitals, so the
    // test also covers a snippet name that is not in lower case.
    ASSERT_NO_FATAL_FAILURE(WriteNameSnippet(fSandbox / "X.IDMS"));
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);

    ASSERT_EQ(DragPreview("TB-400", 300, 200), IDragDropController::DragResult::kDropped)
        << HeadlessUser::Get().Dump();
    const UIDList items = Items();
    ASSERT_EQ(items.Length(), 2) << DocumentDumper::Dump(db);
    const PMRect bounds = PasteboardBounds(items.GetRef(1));
    // The width of 120 comes from the snippet's own frame, which shows that it was placed as page
    // items and not as a picture in a new frame.
    EXPECT_NEAR(ToDouble(bounds.Width()), 120, 0.01) << "the snippet's frame, not a 100 pt image frame";
    EXPECT_NEAR(ToDouble((bounds.Left() + bounds.Right()) / 2), ToDouble(fDropPoint.X()), 0.01);
    EXPECT_NEAR(ToDouble((bounds.Top() + bounds.Bottom()) / 2), ToDouble(fDropPoint.Y()), 0.01);
    const std::string dump = DocumentDumper::Dump(db);
    // "Shelf: " is the snippet's fixed text and "Walnut Shelf" the record's value, so the two
    // checks tell placing apart from populating.
    EXPECT_NE(dump.find("Shelf: "), std::string::npos) << dump;
    EXPECT_NE(dump.find("Walnut Shelf"), std::string::npos) << "populated with the record\n" << dump;
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1) << "placing and populating are one step";

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(db), before);
}

// The snippet's frame runs a script label that fails: the drop goes back whole.
TEST_F(TBUILayoutDragFlavorHelperTest, ASnippetWhoseFillFailsIsTakenBackAndTheUserHearsWhy)
{
    {
        // A second document serves only as the source of the snippet; its frame is labelled,
        // exported and written to the sandbox.
        DocumentBuilder builder;
        ASSERT_NE(builder.Pages(1).TextFrame(0, PMRect(0, 0, 120, 40), "Shelf").Build(), UIDRef::gNull);
        {
            // The label is changed inside a sequence of its own, which the inner block ends before
            // the frame is exported.
            CmdUtils::SequenceContext sequence;
            InterfacePtr<IScriptLabel> label(builder.GetFrame(0), IID_ISCRIPTLABEL);
            ASSERT_TRUE(label);
            // The label calls a function by a name that does not exist, and the last check of this
            // test looks for that name in what the user was told.
            label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), LayoutText("frame:nosuchthing()"));
        }
        MemoryStream out;
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(&out, UIDList(builder.GetFrame(0))), kSuccess);
        // Building the other document may leave it in front, so the fixture's document is brought
        // back, as the drop is meant for its page.
        DocumentManager::Get().SetFrontDocument(fDocument);
        std::ofstream(fSandbox / "X.IDMS", std::ios::binary)
            .write(reinterpret_cast<const char*>(out.GetBytes().data()),
                   static_cast<std::streamsize>(out.GetBytes().size()));
    }
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    // Clears what the user was told during the set-up, so that the message found below comes from
    // the drop.
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(DragPreview("TB-400", 300, 200), IDragDropController::DragResult::kDropFailed)
        << HeadlessUser::Get().Dump();
    // The snippet has to be placed before its label can run, so an equal dump shows that the
    // placed frame was taken back too.
    EXPECT_EQ(DocumentDumper::Dump(db), before);
    EXPECT_NE(HeadlessUser::Get().Dump().find("nosuchthing"), std::string::npos) << HeadlessUser::Get().Dump();
}

TEST_F(TBUILayoutDragFlavorHelperTest, ASnippetThatCannotBeReadLeavesThePageAsItWas)
{
    // Not a snippet's bytes under a snippet's name.
    std::ofstream(fSandbox / "X.IDMS") << "not a snippet";
    // The stream above was a temporary and is closed by now, so the drag finds the complete file.
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    EXPECT_EQ(DragPreview("TB-400", 300, 200), IDragDropController::DragResult::kDropFailed);
    EXPECT_EQ(DocumentDumper::Dump(db), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
    // The file exists and only its content is unusable, so the user must not be told that it is
    // not available.
    EXPECT_EQ(HeadlessUser::Get().Dump().find("not available"), std::string::npos) << HeadlessUser::Get().Dump();
}

TEST(TBUILayoutDragFlavorHelperNames, TheExtensionDecidesWhetherAFileIsASnippetInAnyCase)
{
    // Only the last extension counts, and all of it: "a.b.Idms" is a snippet, "x.idms.png" and
    // "lamp.idmsx" are not. A name that is nothing but the extension, with or without its dot, is
    // not one either.
    const struct {
        const char* fName;
        bool fSnippet;
    } cases[] = {{"lamp.idms", true},     {"LAMP.IDMS", true},  {"a.b.Idms", true}, {".idms", false},
                 {"x.idms.png", false},   {"lamp.png", false},  {"idms", false},    {"lamp.idmsx", false}};
    for (const auto& c : cases)
        EXPECT_EQ(TBUILayoutDragFlavorHelper::IsSnippetFileName(LayoutText(c.fName)), c.fSnippet) << c.fName;
}
