// Fields and field specifiers dragged from a panel into text: what the layout drop observer
// puts in at the selection the host's drop left, and the drops it leaves as they are.

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIDragState.h"
#include "LayoutDropFixture.h"
#include "user/ModifierKeys.h"

namespace {

class TBUIDragDropObserverTest : public LayoutDropTest {
protected:
    ITBFieldDefinition* Definition(const char* name) const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        return definitions ? definitions->GetByName(LayoutText(name)) : nullptr;
    }
    // A field drag of the table, under drag-source `code`, into the text frame's first line.
    IDragDropController::DragResult DragFieldIntoText(int32 code, ITBFieldDefinition* definition,
                                                      const ITBProjectProductField* reference = nullptr)
    {
        fHolder->SetDragFlavor(MakeFlavor("TBFs"), 0);
        TBUIDraggedFieldScope field(definition);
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
    EXPECT_EQ(DragFieldIntoText(ITBUIDragState::kDragColumnField, Definition("Name")),
              IDragDropController::DragResult::kDropped)
        << HeadlessUser::Get().Dump();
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
    EXPECT_NE(after.find("text \"H<FEFF>Name<FEFF>ello world<000D>\""), std::string::npos) << after;
    EXPECT_NE(after.find("specifier start project \"\" key \"\" field \"Name\""), std::string::npos) << after;
}

TEST_F(TBUIDragDropObserverTest, ARecordPanelFieldDroppedIntoTextIsTaggedWithItsRecordInOneStep)
{
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ITBRecord* record = project->FindRecord(LayoutText("TB-100"));
    ASSERT_TRUE(record);
    ITBField* name = record->GetFieldByName(LayoutText("Name"));
    ASSERT_TRUE(name);
    const int32 placed = name->GetPlacedCount();
    IDataBase* db = fDocument.GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    const TBUIFieldReference reference(project, record, name, PMString());

    EXPECT_EQ(DragFieldIntoText(ITBUIDragState::kDragRecordPanelField, name->GetFieldDefinition(), &reference),
              IDragDropController::DragResult::kDropped);
    const std::string story = Story();
    EXPECT_NE(story.find("Oak Desk Lamp"), std::string::npos) << story;
    EXPECT_EQ(name->GetPlacedCount(), placed + 1);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);

    // Without a reference the record panel's drag inserts nothing.
    const std::string once = Story();
    EXPECT_EQ(DragFieldIntoText(ITBUIDragState::kDragRecordPanelField, name->GetFieldDefinition()),
              IDragDropController::DragResult::kDropped);
    EXPECT_EQ(Story(), once);
}
