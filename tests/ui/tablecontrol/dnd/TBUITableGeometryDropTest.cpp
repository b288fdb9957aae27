// Page items dragged from the layout onto a panel's record or group row become its stored
// geometry: a library of one asset at the row's file, with the overwrite question; a record's
// flag goes through one undoable command, and a failing one leaves no file behind; a row with
// geometry drags its items back onto a page.

#include "FailingCommand.h"
#include "ITBDSVGroupOptions.h"
#include "ITBLibraryUtils.h"
#include "TBGroupRow.h"
#include "TBID.h"
#include "TwoPanelsFixture.h"
#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "drawing/DrawingUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using UITableGeometryDropDragResult = IDragDropController::DragResult;

// Reads the file unchanged, without translating line ends, so that two states of a library can be
// compared byte by byte. A file that cannot be opened gives an empty string, so two missing files
// would compare as equal.
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Here whole drags are run through the session's controller, from the layout onto panel 1, and the
// results are read from the library file, the record's flag and the project's undo steps. The
// document and the project have separate databases; Steps and the undo calls work on the
// project's.
class TBUITableGeometryDropTest : public TwoPanelsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TwoPanelsTest::SetUp());
        DocumentBuilder builder;
        // Two frames on the first page, 100 by 50 and 200 by 50, so that storing one after the
        // other gives files with different content. GetFrame counts them in the order they are
        // added here.
        fDocument = builder.Pages(2)
                        .TextFrame(0, PMRect(36, 36, 136, 86), "Box")
                        .TextFrame(0, PMRect(36, 136, 236, 186), "Wide box")
                        .Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        // The drag back onto a page asks for the front layout view, which needs this document in
        // front.
        DocumentManager::Get().SetFrontDocument(fDocument);
        fBox = builder.GetFrame(0);
        fWide = builder.GetFrame(1);
    }
    // `frame` selected on the layout and dragged onto row `row` of panel 1, `keys` held.
    UITableGeometryDropDragResult DropFrame(const UIDRef& frame, int32 row, uint32 keys = 0)
    {
        // The selection comes first, since the drag source queried next stands for what is
        // selected on the layout.
        Utils<ISelectionUtils>()->SelectItems(UIDList(frame));
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryLayoutSelectionDragSource());
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        HeadlessUser::Get().SetModifierKeys(keys);
        const UITableGeometryDropDragResult result = controller->RunDrag(layout, PMPoint(0, 0), "layout", fFirst.fTable,
                                                      fFirst.fTable->ViewToGlobal(PMPoint(60, RowY(fFirst, row))),
                                                      "panel");
        // The keys are released before returning; otherwise a Shift held for one drop would still
        // count in the next.
        HeadlessUser::Get().SetModifierKeys(0);
        return result;
    }
    // Gives the path only. The file need not exist, and tests use the path to check that it does
    // not.
    IDFile AssetFile(const char* key)
    {
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        IDFile file;
        PMString error;
        EXPECT_EQ(project->GetRecordsAssetFile(Record(key), file, error), 0);
        return file;
    }
    // The library's asset names, and its mark.
    static std::string Library(const IDFile& file)
    {
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        InterfacePtr<ILibraryService> libraries(provider, IID_ILIBRARYSERVICE);
        ILibrary* opened = nullptr;
        if (libraries->OpenLibrary(file, &opened) != kSuccess) return "no library";
        InterfacePtr<ILibrary> library(opened);
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        std::string out;
        for (int32 i = 0; i < assets->GetAssetCount(); ++i) {
            InterfacePtr<ILibraryAsset> asset(assets->QueryNthAsset(i));
            out += "\"" + std::string(asset->GetName().GetUTF8String()) + "\" ";
        }
        out += Utils<ITBLibraryUtils>()->GetOvtarLibrary(library) ? "marked" : "unmarked";
        // Closed again before returning, as the tests go on to replace, compare or remove the same
        // file.
        libraries->CloseLibrary(library);
        return out;
    }
    // The order of the fields is the nesting: "Room", "Name" gives names inside rooms. The rows
    // are regrouped by ApplySort, so indexes and row pointers taken before this call no longer
    // hold.
    void GroupFirstPanel(std::initializer_list<const char*> fields)
    {
        InterfacePtr<ITBDSVGroupOptions> groups(fFirst.fView, IID_ITBDSVGROUPOPTIONS);
        K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria;
        for (const char* field : fields) {
            ITBDSVGroupOptions::GroupCriteria criterion;
            criterion.fField = PMString(field);
            criterion.fDisplay = PMString(field);
            criteria.push_back(criterion);
        }
        groups->SetCriteriaList(criteria);
        fFirst.fUtils->ApplySort();
    }
    // Searches the rows the model holds at the moment, so a nested group is found only once its
    // parent is expanded. The row type is tested before the cast, as only a group row has a group
    // value. Gives -1 if there is none.
    int32 GroupIndex(const char* value) const
    {
        for (int32 i = 0; i < fFirst.fModel->GetNumberOfRows(); ++i)
            if (TBTableRow* row = fFirst.fModel->GetRow(i); row && row->GetRowType() == TBTableRow::kTwistableRow &&
                                                            static_cast<TBGroupRow*>(row)->GetGroupValue() ==
                                                                PMString(value))
                return i;
        return -1;
    }
    // Meant for comparing before and after, since setting up the project may have left steps of
    // its own.
    int32 Steps() const { return CmdUtils::GetUndoStepCount(fProject.GetDataBase()); }

    UIDRef fDocument;
    UIDRef fBox;
    UIDRef fWide;
};

}  // namespace

TEST_F(TBUITableGeometryDropTest, ARecordsGeometryIsAOneAssetLibraryAtItsAssetFileFlaggedByOneUndoableCommand)
{
    ITBRecord* chair = Record("TB-100");
    ASSERT_EQ(IndexOf(fFirst, "TB-100"), 0);
    const IDFile file = AssetFile("TB-100");
    const int32 steps = Steps();
    ASSERT_EQ(DropFrame(fBox, 0), UITableGeometryDropDragResult::kDropped) << Joined(RecordLines(UserEventKind::kDrag));
    PMString name;
    FileUtils::GetFileName(file, name);
    // The single asset bears the file's own name.
    EXPECT_EQ(Library(file), "\"" + std::string(name.GetUTF8String()) + "\" marked");
    EXPECT_EQ(chair->HasGeometry(), 1);
    // The drop stores a file and sets a flag, yet the user has one step to undo.
    EXPECT_EQ(Steps(), steps + 1);
    CmdUtils::Undo(fProject.GetDataBase());
    EXPECT_EQ(chair->HasGeometry(), 0) << "undo takes the flag back";
    CmdUtils::Redo(fProject.GetDataBase());
    // The flag has to be set again here, since the next part relies on the record having geometry.
    ASSERT_EQ(chair->HasGeometry(), 1);

    // Again: "No" keeps what is stored, "Yes" replaces it.
    const std::string stored = FileBytes(file.GetPath());
    HeadlessUser::Get().QueueAlertAnswer(2);
    // Answering "No" is no failure: the drop still counts as dropped, and only the unchanged bytes
    // show that nothing was stored.
    ASSERT_EQ(DropFrame(fWide, 0), UITableGeometryDropDragResult::kDropped);
    EXPECT_EQ(FileBytes(file.GetPath()), stored);
    EXPECT_EQ(chair->HasGeometry(), 1);
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(DropFrame(fWide, 0), UITableGeometryDropDragResult::kDropped);
    EXPECT_NE(FileBytes(file.GetPath()), stored);
    EXPECT_EQ(Library(file), "\"" + std::string(name.GetUTF8String()) + "\" marked");
    bool asked = false;
    for (const std::string& line : RecordLines(UserEventKind::kAlert))
        asked = asked || line.find("has page items stored already") != std::string::npos;
    EXPECT_TRUE(asked);

    // Its row dragged out onto page 2 places the stored frame.
    fFirst.fModel->SelectRow(0, kFalse);
    // The flavor decides what the selected row offers: with this one it gives its stored page
    // items.
    InterfacePtr<IFlavorHolder>(fFirst.fTable, IID_IFLAVORHOLDER)->SetDragFlavor(kPageItemFlavor, 0);
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    PMPoint to;
    // Pages count from 0, so 1 is page 2. The point is converted because the drag ends in
    // pasteboard coordinates, not in those of the page.
    ASSERT_TRUE(DrawingUtils::PagePointToPasteboard(1, PMPoint(100, 100), to));
    InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
    ASSERT_EQ(controller->RunDrag(fFirst.fTable, fFirst.fTable->ViewToGlobal(PMPoint(60, RowY(fFirst, 0))), "panel",
                                  layout, to, "page 2"),
              UITableGeometryDropDragResult::kDropped);
    const std::string dump = DocumentDumper::Dump(fDocument.GetDataBase());
    size_t wide = 0;
    // Searching on from one character after each hit counts them all. Two are expected: the frame
    // on page 1 and the copy placed from the library, which holds the wide frame since the answer
    // "Yes".
    for (size_t at = dump.find("Wide box"); at != std::string::npos; at = dump.find("Wide box", at + 1)) ++wide;
    EXPECT_EQ(wide, 2u) << dump;
}

TEST_F(TBUITableGeometryDropTest, AFailingFlagCommandRemovesTheNewFileAndSetsNoFlag)
{
    const IDFile file = AssetFile("TB-101");
    {
        // The command is refused only while this object lives.
        FailingCommand refuse(kTBSetRecordsLibraryStatusCmdBoss, 1);
        EXPECT_EQ(DropFrame(fBox, 1), UITableGeometryDropDragResult::kDropFailed);
        // Shows that the drop got as far as the command, so the failure is the refused flag and
        // not something earlier.
        EXPECT_EQ(refuse.Seen(), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(file.GetPath()));
    EXPECT_EQ(Record("TB-101")->HasGeometry(), 0);
    // Looks through the whole folder, so a leftover under another name is found too. The folder
    // itself must exist, or the iterator throws.
    for (const auto& entry : std::filesystem::directory_iterator(file.GetPath().parent_path()))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(TBUITableGeometryDropTest, AGroupsGeometryIsNamedByItsPathAndShiftCopiesItToItsRecords)
{
    GroupFirstPanel({"Room"});
    const int32 living = GroupIndex("Living");
    ASSERT_GE(living, 0);
    // The cast holds because GroupIndex returns group rows only, and the assertion above has ruled
    // out -1.
    auto* group = static_cast<TBGroupRow*>(fFirst.fModel->GetRow(living));
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    IDFile file;
    ASSERT_TRUE(group->GetGeometryFile(project, file, 1));
    EXPECT_EQ(file.GetPath().parent_path().filename(), "Living");

    ASSERT_EQ(DropFrame(fBox, living), UITableGeometryDropDragResult::kDropped) << Joined(RecordLines(UserEventKind::kDrag));
    EXPECT_EQ(Library(file), "\"Living\" marked");
    EXPECT_EQ(group->HasGeometry(), 1);
    // Also the starting point for the Shift drop below: the record's file found there cannot stem
    // from this first drop.
    EXPECT_FALSE(std::filesystem::exists(AssetFile("TB-100").GetPath())) << "without Shift the records keep theirs";
    int32 told = 0;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        if (event.ToString().find("0x8cc09") != std::string::npos && event.ToString().find("not shown") == std::string::npos)
            ++told;
    EXPECT_EQ(told, 1);

    // With Shift (and "Yes" to replacing): the group's records get it too.
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(DropFrame(fWide, living, ModifierKeys::kShift), UITableGeometryDropDragResult::kDropped);
    EXPECT_TRUE(std::filesystem::exists(AssetFile("TB-100").GetPath()));
    EXPECT_TRUE(std::filesystem::exists(AssetFile("TB-101").GetPath()));
    EXPECT_FALSE(std::filesystem::exists(AssetFile("TB-102").GetPath())) << "a record of another group";
}

TEST_F(TBUITableGeometryDropTest, ANestedGroupsAssetIsNamedByTheWholePath)
{
    GroupFirstPanel({"Room", "Name"});
    const int32 living = GroupIndex("Living");
    ASSERT_GE(living, 0);
    // Without this the "Chair" row is not among the model's rows and GroupIndex would give -1.
    fFirst.fModel->Expand(living, 0);
    const int32 chair = GroupIndex("Chair");
    // A nested row comes after its parent. As `living` is at least 0, this also rules out -1.
    ASSERT_GT(chair, living);
    ASSERT_EQ(DropFrame(fBox, chair), UITableGeometryDropDragResult::kDropped);
    auto* group = static_cast<TBGroupRow*>(fFirst.fModel->GetRow(chair));
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    IDFile file;
    ASSERT_TRUE(group->GetGeometryFile(project, file, 0));
    // The top-level group's asset was named "Living" alone; one level deeper the parent's value is
    // put in front, so equal names in different rooms stay apart.
    EXPECT_EQ(Library(file), "\"Living->Chair\" marked");
}

// The file goes through these states: box, wide, undo to box, redo to wide, two undos to no file,
// redo to box. Each step has to bring back the content of the file as well as the flag.
TEST_F(TBUITableGeometryDropTest, UndoingAReplacingDropBringsTheEarlierGeometryBackAndRedoTheNewOne)
{
    const IDFile file = AssetFile("TB-100");
    const int32 steps = Steps();
    ASSERT_EQ(DropFrame(fBox, 0), UITableGeometryDropDragResult::kDropped);
    // Read between the two drops, as the second one overwrites the file at the same path.
    const std::string earlier = FileBytes(file.GetPath());
    // Queued for the second drop only; the first finds nothing stored and has nothing to ask.
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(DropFrame(fWide, 0), UITableGeometryDropDragResult::kDropped);
    ASSERT_EQ(Steps(), steps + 2) << "a step each";
    const std::string replaced = FileBytes(file.GetPath());
    // If both drops wrote the same bytes, the comparisons below could not tell undo from redo.
    ASSERT_NE(replaced, earlier);

    ASSERT_EQ(CmdUtils::Undo(fProject.GetDataBase()), kSuccess);
    EXPECT_EQ(FileBytes(file.GetPath()), earlier) << "the earlier geometry is back";
    // The flag stays set, because the earlier drop had set it already; only the content goes back.
    EXPECT_EQ(Record("TB-100")->HasGeometry(), 1);
    ASSERT_EQ(CmdUtils::Redo(fProject.GetDataBase()), kSuccess);
    EXPECT_EQ(FileBytes(file.GetPath()), replaced);
    ASSERT_EQ(CmdUtils::Undo(fProject.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fProject.GetDataBase()), kSuccess);
    EXPECT_FALSE(std::filesystem::exists(file.GetPath())) << "the first drop undone: no geometry";
    EXPECT_EQ(Record("TB-100")->HasGeometry(), 0);
    ASSERT_EQ(CmdUtils::Redo(fProject.GetDataBase()), kSuccess);
    EXPECT_EQ(FileBytes(file.GetPath()), earlier);
}

TEST_F(TBUITableGeometryDropTest, AGeometryThatCannotBeWrittenIsToldAndTheDropFails)
{
    const IDFile file = AssetFile("TB-100");
    // A file where the asset folder should be: no library can be made inside it.
    std::filesystem::remove_all(file.GetPath().parent_path());
    // The stream below creates a file but no folders, so the level above has to exist.
    std::filesystem::create_directories(file.GetPath().parent_path().parent_path());
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is checked.
    std::ofstream(file.GetPath().parent_path()) << "not a folder";
    ASSERT_TRUE(std::filesystem::is_regular_file(file.GetPath().parent_path()));
    // Earlier alerts are dropped, so the message found below comes from this drop.
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(DropFrame(fBox, 0), UITableGeometryDropDragResult::kDropFailed);
    EXPECT_EQ(Record("TB-100")->HasGeometry(), 0);
    bool told = false;
    for (const std::string& line : RecordLines(UserEventKind::kAlert))
        told = told || line.find("could not be stored for \\\"TB-100\\\"") != std::string::npos;
    EXPECT_TRUE(told) << Joined(RecordLines(UserEventKind::kAlert));
}
