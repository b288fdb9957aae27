// Fields and field specifiers dragged from a panel into text: what the layout drop observer
// puts in at the selection the host's drop left, and the drops it leaves as they are.

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIDragState.h"
#include "LayoutDropFixture.h"
#include "user/ModifierKeys.h"
#include "ITBLibraryUtils.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "drawing/DragDropTypes.h"
#include "drawing/ILibraryAssetDragData.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"

namespace {

// Drags fields from the panel table into the story or page items onto the page, then compares the
// document's dump, placed counts and undo steps with those taken before. What the observer does
// depends on the drag-source code, the dragged field and its reference, which scope objects put in
// force around each drag. The library fixture adds a stored asset for a record and a selection in
// the table's model. There the drop only places the items, and the idle run afterwards fills them,
// so the order of drop, idle and check matters.
class TBUIDragDropObserverTest : public LayoutDropTest {
protected:
    ITBFieldDefinition* Definition(const char* name) const
    {
        // A project without a definition list gives null, as does a name the list does not find.
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        return definitions ? definitions->GetByName(LayoutText(name)) : nullptr;
    }
    // A field drag of the table, under drag-source `code`, into the text frame's first line.
    IDragDropController::DragResult DragFieldIntoText(int32 code, ITBFieldDefinition* definition,
                                                      const ITBProjectProductField* reference = nullptr)
    {
        fHolder->SetDragFlavor(MakeFlavor("TBFs"), 0);
        // Both scopes are local to the method and end only after DragTo has returned, so the field
        // and the source code are in force for the whole drag and gone before the next one.
        TBUIDraggedFieldScope field(definition);
        // Only the address is kept, so the caller's reference has to outlive the call; the default
        // of null makes a drag without a record.
        field.GetField().fReference = reference;
        const TBUIDragSourceScope source(code);
        return DragTo(40, 42);
    }
    std::string Story() const { return DocumentDumper::DumpStory(fStory); }
};

}  // namespace

TEST_F(TBUIDragDropObserverTest, AColumnsFieldDroppedIntoTextBecomesOneSpecifierAndAltLeavesTheDropAlone)
{
    const std::string before = Story();
    ASSERT_NE(before.find("Hello world"), std::string::npos) << before;

    // Option (Alt) held: the host's drop stands, and nothing is added to it.
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
    // The flavour, field and source code are those of the last drag in this test, so the modifier
    // key alone accounts for the different outcome.
    EXPECT_EQ(DragFieldIntoText(ITBUIDragState::kDragColumnField, Definition("Name")),
              IDragDropController::DragResult::kDropped)
        << HeadlessUser::Get().Dump();
    // The modifier belongs to the shared headless user, not to one drag; left set, it would hold
    // for the drags below as well.
    HeadlessUser::Get().SetModifierKeys(0);
    EXPECT_EQ(Story(), before);

    // Rows of a panel (code 1) are left to the host as well.
    EXPECT_EQ(DragFieldIntoText(ITBUIDragState::kDragRows, Definition("Name")),
              IDragDropController::DragResult::kDropped);
    EXPECT_EQ(Story(), before);

    EXPECT_EQ(DragFieldIntoText(ITBUIDragState::kDragColumnField, Definition("Name")),
              IDragDropController::DragResult::kDropped);
    // One specifier at the insertion point the drop left (after the "H" under the pointer).
    const std::string after = Story();
    // The name stands between two U+FEFF marker characters, and the drop splits "Hello world"
    // after its first letter: "H", marker, "Name", marker, "ello world".
    EXPECT_NE(after.find("text \"H<FEFF>Name<FEFF>ello world<000D>\""), std::string::npos) << after;
    // Project and key are empty because this drag carries no reference to a record; only the
    // field's name is known.
    EXPECT_NE(after.find("specifier start project \"\" key \"\" field \"Name\""), std::string::npos) << after;
}

TEST_F(TBUIDragDropObserverTest, ARecordPanelFieldDroppedIntoTextIsTaggedWithItsRecordInOneStep)
{
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ITBRecord* record = project->FindRecord(LayoutText("TB-100"));
    ASSERT_TRUE(record);
    ITBField* name = record->GetFieldByName(LayoutText("Name"));
    ASSERT_TRUE(name);
    // Placed count and undo steps are read before the drag, since the checks below are on the
    // difference and not on absolute values.
    const int32 placed = name->GetPlacedCount();
    IDataBase* db = fDocument.GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    // Kept in a local of the test because the drag holds just its address.
    const TBUIFieldReference reference(project, record, name, PMString());

    EXPECT_EQ(DragFieldIntoText(ITBUIDragState::kDragRecordPanelField, name->GetFieldDefinition(), &reference),
              IDragDropController::DragResult::kDropped);
    const std::string story = Story();
    EXPECT_NE(story.find("Oak Desk Lamp"), std::string::npos) << story;
    EXPECT_EQ(name->GetPlacedCount(), placed + 1);
    // The host's drop and the observer's tagging together add a single step, so one undo takes
    // back both.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);

    // Without a reference the record panel's drag inserts nothing.
    const std::string once = Story();
    // The source code and the definition are the same as above and only the reference is missing,
    // so the story must stay as the first drop left it.
    EXPECT_EQ(DragFieldIntoText(ITBUIDragState::kDragRecordPanelField, name->GetFieldDefinition()),
              IDragDropController::DragResult::kDropped);
    EXPECT_EQ(Story(), once);
}

namespace {

// A record's stored page items (its geometry: a text frame with a Name specifier) dragged out
// of the panel table onto the page, as the table's single-row drag of page items does.
class TBUIDragDropObserverLibraryTest : public TBUIDragDropObserverTest {
protected:
    static InterfacePtr<ILibraryService> Libraries()
    {
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        return InterfacePtr<ILibraryService>(provider, IID_ILIBRARYSERVICE);
    }
    // Makes the library file at the path the project names for the record, puts one snippet into
    // it as an asset, closes it and then marks the record as having geometry. The directories come
    // first because the library is created inside them. A failed assertion leaves only this
    // helper, which is why the tests call it within ASSERT_NO_FATAL_FAILURE.
    void StoreGeometry(const char* key)
    {
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        ITBRecord* record = project->FindRecord(LayoutText(key));
        ASSERT_TRUE(record);
        IDFile file;
        PMString error;
        ASSERT_EQ(project->GetRecordsAssetFile(record, file, error), 0) << error.GetUTF8String();
        std::filesystem::create_directories(file.GetPath().parent_path());
        ILibrary* made = nullptr;
        ASSERT_EQ(Libraries()->CreateLibrary(file, &made), kSuccess);
        InterfacePtr<ILibrary> library(made);
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        LibraryAssetID id;
        ASSERT_EQ(assets->AddAsset(LayoutText("Shelf"), NameSnippet(), &id), kSuccess);
        Libraries()->CloseLibrary(library);
        record->SetHasGeometry(1);
    }
    InterfacePtr<ITBTableController> Model() const
    {
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        // Without the access interface the result is an empty pointer, so a test checks the model
        // before selecting in it.
        return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
    }
    IDragDropController::DragResult DragPageItems()
    {
        fHolder->SetDragFlavor(kPageItemFlavor, 0);
        // The code marks the drag as one of page items and lasts until DragTo has returned.
        const TBUIDragSourceScope source(ITBUIDragState::kDragPageItems);
        return DragTo(300, 200);
    }
    std::string Dump() const { return DocumentDumper::Dump(fDocument.GetDataBase()); }
};

}  // namespace

TEST_F(TBUIDragDropObserverLibraryTest, ARecordsPageItemsArePopulatedAtIdleWithThePanelsSelectionInOneStep)
{
    ASSERT_NO_FATAL_FAILURE(StoreGeometry("TB-100"));
    InterfacePtr<ITBTableController> model(Model());
    ASSERT_TRUE(model);
    // The test relies on row 0 being TB-100, because the text and the placed count checked below
    // are that record's.
    model->SelectRow(0, kFalse);
    IDataBase* db = fDocument.GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ITBField* name = project->FindRecord(LayoutText("TB-100"))->GetFieldByName(LayoutText("Name"));
    ASSERT_TRUE(name);
    const int32 placed = name->GetPlacedCount();

    ASSERT_EQ(DragPageItems(), IDragDropController::DragResult::kDropped) << HeadlessUser::Get().Dump();
    // The fixture's own text frame and the dropped item make two. This is checked before the idle
    // run, so it covers the placing alone.
    ASSERT_EQ(Items().Length(), 2) << Dump();
    fHost->RunIdle();
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Oak Desk Lamp"), std::string::npos) << "populated with the selected record\n" << dump;
    EXPECT_EQ(name->GetPlacedCount(), placed + 1);
    // The empty test comes first because back() on an empty list is undefined.
    EXPECT_TRUE(AlertTexts().empty() || AlertTexts().back().find("Selected") == std::string::npos);

    // The population undoes first, then the items.
    const int32 after = CmdUtils::GetUndoStepCount(db);
    // Placing and populating may take more than one step, so the loop undoes down to the count
    // from before instead of a fixed number of times. Each undo is asserted, so a failing one ends
    // the test and not in an endless loop.
    EXPECT_GE(after, steps + 1);
    while (CmdUtils::GetUndoStepCount(db) > steps) ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Items().Length(), 1);
}

TEST_F(TBUIDragDropObserverLibraryTest, NoSelectedRecordTellsTheUserAndClearsTheDroppedItems)
{
    ASSERT_NO_FATAL_FAILURE(StoreGeometry("TB-100"));
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    IDFile file;
    PMString error;
    // Asks for the same path that StoreGeometry wrote to, so the library opened next is the one
    // with the asset.
    ASSERT_EQ(project->GetRecordsAssetFile(project->FindRecord(LayoutText("TB-100")), file, error), 0);
    ILibrary* opened = nullptr;
    ASSERT_EQ(Libraries()->OpenLibrary(file, &opened), kSuccess);
    InterfacePtr<ILibrary> library(opened);
    InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
    InterfacePtr<ILibraryAsset> asset(assets->QueryNthAsset(0));
    InterfacePtr<IPMUnknown> dragged(DrawingUtils::QueryLibraryAssetDragSource(asset));
    InterfacePtr<ILibraryAssetDragData> source(dragged, IID_ILIBRARYASSETDRAGDATA);
    ASSERT_TRUE(source);
    // The drag data is given its library by hand, since this test drags the asset itself and not a
    // row of the panel table.
    source->SetLibrary(library);
    const std::string before = Dump();
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());

    // Nothing selected in the panel.
    {
        // The block limits the source code to this one drag; the next drag has to run with no code
        // in force.
        const TBUIDragSourceScope code(ITBUIDragState::kDragPageItems);
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
        PMPoint to;
        // The point is given in page coordinates, while the drag's target is in pasteboard
        // coordinates, so it is converted first.
        ASSERT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(300, 200), to));
        controller->RunDrag(source, PMPoint(0, 0), "library", layout, to, "page 1");
    }
    EXPECT_NE(HeadlessUser::Get().Dump().find("Select the records to populate the dropped items"), std::string::npos)
        << HeadlessUser::Get().Dump();
    EXPECT_EQ(Items().Length(), 1) << "the dropped items went again\n" << Dump();

    // A library without the catalogue's mark, from no panel drag (code 0): left as placed.
    {
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
        PMPoint to;
        ASSERT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(300, 200), to));
        // The message from the first drag would still be in the record and make the check for its
        // absence below fail.
        HeadlessUser::Get().ClearRecord();
        controller->RunDrag(source, PMPoint(0, 0), "library", layout, to, "page 1");
    }
    // The same asset as before now stays: the fixture's frame and the placed item make two.
    EXPECT_EQ(Items().Length(), 2) << Dump();
    EXPECT_EQ(HeadlessUser::Get().Dump().find("Select the records to populate the dropped items"), std::string::npos);
    EXPECT_GE(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps);

    // The catalogue library's items, with a record selected: populated at idle.
    ASSERT_EQ(Utils<ITBLibraryUtils>()->SetOvtarLibrary(library, 1), 1);
    // The earlier drags ran with nothing selected; this selection is what gives the marked
    // library's items a record.
    Model()->SelectRow(0, kFalse);
    {
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
        PMPoint to;
        ASSERT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(100, 400), to));
        controller->RunDrag(source, PMPoint(0, 0), "library", layout, to, "page 1");
    }
    fHost->RunIdle();
    // One frame of the fixture, one item left from the unmarked drag and one from this drag make
    // three.
    EXPECT_EQ(Items().Length(), 3) << Dump();
    EXPECT_NE(Dump().find("Oak Desk Lamp"), std::string::npos) << Dump();
    // The same open library serves all three drags through the drag data, so it is closed only
    // after the last of them.
    Libraries()->CloseLibrary(library);
}
