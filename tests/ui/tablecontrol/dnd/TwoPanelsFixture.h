/*
 * Builds the shared starting state for row drag tests and turns row numbers and record keys into
 * the points and selections a simulated drag needs. SetUp starts the host, writes the sources,
 * opens the panels through OpenPanel and narrows the second one. A test then calls Select,
 * DragRows and the key readers in that order, since the drag takes whatever is selected at that
 * moment. TearDown lets go of every panel before the host itself is taken down.
 */
#pragma once
// Two data source panels of one File data source of five records (TB-100 to TB-104, with a
// Room field): panel 1 lists them all, panel 2 only TB-100 and TB-104; a third panel shows
// another data source. Helpers drag rows from one panel's table onto another's through the
// session's drag and drop, as the user does, and read a panel's records in row order.

#include "DndTestPlugIn.h"
#include "FileSource.h"
#include "ITBDSVCache.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "UIHostTest.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <string>
#include <vector>

class TwoPanelsTest : public UIHostTest {
protected:
    // Filled by OpenPanel and emptied by TearDown. The table is a plain pointer that holds no
    // reference, so use it only while the dialog is open; the model and utilities are held by
    // smart pointers.
    struct Panel {
        UIDRef fView;
        ViewPanel fDialog;
        IControlView* fTable = nullptr;
        InterfacePtr<ITBTableController> fModel;
        InterfacePtr<ITBDSVUtils> fUtils;
    };

    std::vector<PlugIn*> ExtraPlugIns() const override { return {DndTestPlugIn()}; }

    void SetUp() override
    {
        // An ASSERT inside a called function returns from that function only. The wrapper makes
        // SetUp stop too, so no panel is opened on a host that failed to start.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Items",
                                  "Code,Name,Room\nTB-100,Chair,Living\nTB-101,Table,Living\nTB-102,Lamp,Study\n"
                                  "TB-103,Desk,Study\nTB-104,Shelf,Hall\n");
        fOther = MakeFileSource(fSandbox, "Other", "Code,Name\nX-1,Bench\nX-2,Stool\n");
        ASSERT_NO_FATAL_FAILURE(OpenPanel(fProject, "Items", fFirst));
        ASSERT_NO_FATAL_FAILURE(OpenPanel(fProject, "Items 2", fSecond));
        ASSERT_NO_FATAL_FAILURE(OpenPanel(fOther, "Other", fThird));
        // With all five records listed in the second panel, a drop from the first would have
        // nothing new to add. Leaving out TB-101 to TB-103 gives the tests rows that can arrive
        // between TB-100 and TB-104.
        ShowOnly(fSecond, {"TB-100", "TB-104"});
        ASSERT_EQ(Keys(fSecond), "TB-100 TB-104");
    }
    void TearDown() override
    {
        // Runs after a failed SetUp as well, so a panel that was never opened has an empty dialog
        // and skips the close. The interfaces are released before the base class takes the host
        // down.
        for (Panel* panel : {&fFirst, &fSecond, &fThird}) {
            if (panel->fDialog) panel->fDialog.Close();
            panel->fDialog.reset();
            panel->fModel.reset();
            panel->fUtils.reset();
        }
        UIHostTest::TearDown();
    }

    // Returns void because the ASSERT macros need it; callers learn of a failure through
    // ASSERT_NO_FATAL_FAILURE.
    void OpenPanel(const UIDRef& project, const char* name, Panel& panel)
    {
        panel.fView = MakeView(project, name, true);
        ASSERT_TRUE(panel.fView.GetDataBase()) << name;
        panel.fTable = StartPanelTable(panel.fView, panel.fDialog);
        ASSERT_TRUE(panel.fTable) << name;
        InterfacePtr<ITBTableControllerAccess> access(panel.fTable, IID_ITBTABLECONTROLLERACCESS);
        // Without the access interface the model stays null, and the ASSERT below reports it with
        // the panel's name.
        panel.fModel.reset(access ? access->QueryTableController() : nullptr);
        panel.fUtils = InterfacePtr<ITBDSVUtils>(panel.fView, IID_ITBDSVUTILS);
        ASSERT_TRUE(panel.fModel && panel.fUtils) << name;
        panel.fTable->ForceRedraw(nullptr, kTrue);
        InterfacePtr<ITBUITableController>(panel.fTable, IID_ITBUITABLECONTROLLER)->FitToFrame();
    }
    // Looks only in the source behind the first two panels, so ShowOnly, which relies on it, does
    // not suit the third.
    ITBRecord* Record(const char* key) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records ? records->GetByUniqueIdentifier(PMString(key)) : nullptr;
    }
    // The panel shows exactly these records, kept as its own.
    void ShowOnly(Panel& panel, std::initializer_list<const char*> keys) const
    {
        TBRefCountedList<ITBRecord> records;
        for (const char* key : keys) records.Append(Record(key));
        panel.fUtils->PopulateWith(records);
        panel.fUtils->CacheRecordsPermanently();
    }
    // "TB-100 TB-104": the panel's records in row order.
    static std::string Keys(const Panel& panel)
    {
        std::string out;
        // Rows without a record, such as component rows, are skipped. A key's place in the text
        // can therefore differ from its row index.
        for (int32 i = 0; i < panel.fModel->GetNumberOfRows(); ++i) {
            TBTableRow* row = panel.fModel->GetRow(i);
            if (!row || !row->GetRowRecord()) continue;
            out += (out.empty() ? "" : " ") + std::string(row->GetRowRecord()->GetUniqueIdentifier().GetUTF8String());
        }
        return out;
    }
    static std::string SelectedKeys(const Panel& panel)
    {
        std::string out;
        // The keys come in the order the model returns the indexes, not in the order the rows were
        // clicked.
        for (int32 index : panel.fModel->GetSelectedRowIndexes())
            if (TBTableRow* row = panel.fModel->GetRow(index); row && row->GetRowRecord())
                out += (out.empty() ? "" : " ") +
                       std::string(row->GetRowRecord()->GetUniqueIdentifier().GetUTF8String());
        return out;
    }
    // Gives -1 for a key the panel does not list. Select hands the result straight to the model,
    // so its keys must be listed.
    static int32 IndexOf(const Panel& panel, const char* key)
    {
        for (int32 i = 0; i < panel.fModel->GetNumberOfRows(); ++i)
            if (TBTableRow* row = panel.fModel->GetRow(i);
                row && row->GetRowRecord() && row->GetRowRecord()->GetUniqueIdentifier() == PMString(key))
                return i;
        return -1;
    }
    static void Select(Panel& panel, std::initializer_list<const char*> keys)
    {
        bool add = false;
        for (const char* key : keys) {
            // The first key starts a new selection and the later ones add to it. An empty list
            // leaves the old selection standing.
            panel.fModel->SelectRow(IndexOf(panel, key), add ? kTrue : kFalse);
            add = true;
        }
    }
    // The middle of a row in the view's own coordinates, counting rows from the one at the top of
    // the view. With a header of 20, cells of 18 and no scrolling, row 1 gives 20 + 18 + 9 = 47.
    // The row isn't checked against the row count, which is how a drop below the last row is
    // aimed.
    static double RowY(const Panel& panel, int32 row)
    {
        return panel.fModel->GetHeaderHeight() + (row - panel.fModel->GetViewTopRow()) * panel.fModel->GetCellHeight() +
               panel.fModel->GetCellHeight() / 2.0;
    }
    // The selected rows of `from` dragged as products onto row `row` of `to` (a row past the
    // last drops below it), with `keys` held at the release.
    IDragDropController::DragResult DragRows(Panel& from, Panel& to, int32 row, uint32 keys = 0) const
    {
        InterfacePtr<IFlavorHolder> holder(from.fTable, IID_IFLAVORHOLDER);
        holder->SetDragFlavor(MakeFlavor("PROD"), 0);
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        HeadlessUser::Get().SetModifierKeys(keys);
        // The press is on row 0 of the source whichever rows are selected, so the source should be
        // scrolled to its top. Both points are converted to global coordinates because the two
        // tables are different views.
        const auto result = controller->RunDrag(from.fTable, from.fTable->ViewToGlobal(PMPoint(60, RowY(from, 0))),
                                                "panel", to.fTable, to.fTable->ViewToGlobal(PMPoint(60, RowY(to, row))),
                                                "other panel");
        // The modifier state belongs to the shared user object; left set, it would turn a later
        // plain move into a copy.
        HeadlessUser::Get().SetModifierKeys(0);
        return result;
    }
    static std::vector<std::string> RecordLines(UserEventKind kind)
    {
        std::vector<std::string> lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(kind)) lines.push_back(event.ToString());
        return lines;
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    }

    // The source behind both the first and second panel, and the one Record searches.
    UIDRef fProject;
    UIDRef fOther;
    Panel fFirst;
    Panel fSecond;
    Panel fThird;
};
