// The main menu's selection views and relinking: the records behind the selected fields, each
// once and in the order met, in one " Selection" view per data source, emptied by the next run;
// and the selected price relinked to the panel's record, undoably.

#include "MenuActionsFixture.h"

#include "TBProjectProductField.h"
#include "TBUISelectionViewActions.h"
#include "objectmodel/IStringData.h"
#include "TBTableRow.h"
#include "ITBDSVBossList.h"
#include "session/IWorkspace.h"

namespace {

// Runs two menu actions on a selected story and checks what they leave behind: the rows of the
// selection views, and the record to which a placed price is linked. The first test places fields
// from two data sources and reads the views back through FindSelectionView, while the second reads
// the keys of the linked records before the action, after it and after an undo. Views and undo
// steps outlive a single action, so their numbers are compared with a count taken beforehand. The
// relinking action needs both a row chosen in the panel and a selection in the story.
class TBUISelectionViewActionsTest : public MenuActionsTest {
protected:
    // The keys of the rows of `project`'s selection view, "(none)" without one.
    static std::string SelectionRows(const UIDRef& project)
    {
        InterfacePtr<ITBProject> owner(project, IID_ITBPROJECT);
        const UIDRef view = TBUISelectionViewActions::FindSelectionView(owner);
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
        // Without a view there is no utils and so no table. A view that exists but has no rows
        // gives no keys instead, which lets the tests tell an emptied view from a missing one.
        if (!table) return "(none)";
        std::string keys;
        // The order is that of the table, and a row without a record adds nothing.
        for (int32 i = 0; i < table->GetNumberOfRows(); ++i)
            if (ITBRecord* record = table->GetRow(i)->GetRowRecord(); record)
                keys += (keys.empty() ? "" : ",") + record->GetUniqueIdentifier().GetUTF8String();
        return keys;
    }
    // Counts the views of the whole workspace, not those of one project, so a test has to compare
    // with an earlier count. A missing list gives -1, which cannot pass for zero views.
    static int32 ViewCount()
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
        return views ? views->Length() : -1;
    }
};

TEST_F(TBUISelectionViewActionsTest, SelectedFieldsFillOneSelectionViewPerDataSourceAndTheNextRunEmptiesThem)
{
    const UIDRef catalogue =
        Source("Catalogue", "SKU,Name,Price,Colour\nTB-100,Lamp,49.90,Oak\nTB-200,Cushion,24.50,Linen\n");
    const UIDRef specs = Source("specs", "SKU,Width\nTB-900,40\n");
    // TB-200 is placed three times and ahead of TB-100. The expected "TB-100,TB-200" thus shows
    // that repeats are dropped and that the rows do not follow the order of placing.
    PlaceFields({{specs, "TB-900", "Width"},
                 {catalogue, "TB-200", "Name"},
                 {catalogue, "TB-100", "Name"},
                 {catalogue, "TB-200", "Price"},
                 {catalogue, "TB-200", "Colour"}});
    SelectStory();
    const int32 before = ViewCount();
    Perform(0x8cce1);
    EXPECT_EQ(ViewCount(), before + 2) << "one for each data source";
    EXPECT_EQ(SelectionRows(catalogue), "TB-100,TB-200") << "each record once, in the view's order";
    EXPECT_EQ(SelectionRows(specs), "TB-900");

    Perform(0x8cce1);
    EXPECT_EQ(ViewCount(), before + 2) << "found again and reused";
    EXPECT_EQ(SelectionRows(catalogue), "TB-100,TB-200") << "each record once, in the view's order";

    // An empty range selects no field, so the run has nothing to add, yet it must still empty the
    // views of the earlier run.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, 0));
    Perform(0x8cce1);
    EXPECT_EQ(ViewCount(), before + 2) << "none made";
    EXPECT_EQ(SelectionRows(catalogue), "");
    EXPECT_EQ(SelectionRows(specs), "");

    // A view of another data source that carries a data source's selection view name.
    const UIDRef other = Source("Other", "SKU\nTB-1\n");
    InterfacePtr<ITBProjectUtils> specsUtils(specs, IID_ITBPROJECTUTILS);
    // The view belongs to specs but is named after Other, so a search by name alone would return
    // it. For Other the answer must be a reference without a database.
    const UIDRef impostor = specsUtils->NewDSV(PMString("Other Selection", PMString::kDontTranslateDuringCall), 0, 1);
    ASSERT_TRUE(impostor.GetDataBase());
    EXPECT_FALSE(
        TBUISelectionViewActions::FindSelectionView(InterfacePtr<ITBProject>(other, IID_ITBPROJECT)).GetDataBase());
}

TEST_F(TBUISelectionViewActionsTest, TheSelectedPriceIsRelinkedToThePanelsRecordAndUndoneInOneStep)
{
    IControlView* table = OpenCatalogue(
        "SKU,Name,Price\nTB-100,Oak Desk Lamp,49.90\nTB-200,Linen Cushion,24.50\nTB-300,Ceramic Mug,12.00\n");
    ASSERT_TRUE(table);
    PlacePrices({"TB-100"});
    // Selects the story anew on each call, so reading the keys also prepares the selection for the
    // next action. The keys come from the records behind the placed fields, not from the story's
    // text.
    auto selectedKeys = [&] {
        SelectStory();
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        K2Vector<TBProjectProductField> fields;
        if (suite) suite->GetSelectedFields(PMString(), fields);
        std::string keys;
        for (const TBProjectProductField& field : fields)
            keys += (keys.empty() ? "" : ",") + field.GetProduct()->GetUniqueIdentifier().GetUTF8String();
        return keys;
    };
    ASSERT_EQ(selectedKeys(), "TB-100");

    // No row is chosen in the panel yet, so the action stops with an alert and the link stays at
    // TB-100.
    Perform(0x146c53);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Please select records in a data source panel first."});
    EXPECT_EQ(selectedKeys(), "TB-100");

    HeadlessUser::Get().ClearRecord();
    // Row 2 is the third record, TB-300. The story is selected after it, and the panel's choice
    // has to survive that.
    SelectRows(fView, {2});
    SelectStory();
    // Counted after both selections, so that the difference is the relinking alone. It must be
    // exactly one step for the single Undo below to bring TB-100 back.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    Perform(0x146c53);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(selectedKeys(), "TB-300");
    ASSERT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);
    CmdUtils::Undo(fDocument.GetDataBase());
    EXPECT_EQ(selectedKeys(), "TB-100");
}

}  // namespace
