/*
 * Creates a table inside an existing story and gives each of its cells a thread there. The item
 * list carries the story in and the new table out, so the story is remembered separately for the
 * notification that follows. The row and column counts come from a small data interface that has
 * to be filled in before the command runs.
 */
#include "tables/INewTableCmdData.h"
#include "tables/ITableModel.h"
#include "tables/ITableTextContainer.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

namespace {

class NewTableCmdData : public CPMUnknown<INewTableCmdData> {
public:
    explicit NewTableCmdData(IPMUnknown* boss) : CPMUnknown<INewTableCmdData>(boss) {}

    void Set(int32 rows, int32 cols) override
    {
        fRows = rows;
        fCols = cols;
    }
    int32 GetRows() const override { return fRows; }
    int32 GetCols() const override { return fCols; }

private:
    // Zero counts are refused by Do, so a command whose data was never set fails instead of making
    // an empty table.
    int32 fRows = 0;
    int32 fCols = 0;
};

// Each cell gets an empty thread of the story, in the table's cell order.
class NewTableCmd : public Command {
public:
    explicit NewTableCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Insert Table", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<INewTableCmdData> data(this, IID_INEWTABLECMDDATA);
        const UIDList* items = GetItemList();
        if (!data || !items || items->Length() != 1 || data->GetRows() <= 0 || data->GetCols() <= 0) return Fail();
        IDataBase* db = items->GetDataBase();
        const UIDRef storyRef = items->GetRef(0);
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        if (!story) return Fail();

        const UID table = db->NewUID(kTableModelBoss);
        InterfacePtr<ITableModel> model(db, table, IID_ITABLEMODEL);
        InterfacePtr<ITableTextContainer> container(db, table, IID_ITABLETEXTCONTAINER);
        if (!model || !container) return Fail();
        // The grid has to be set before the loop below, which takes its cells and their IDs from
        // it.
        model->SetGrid(data->GetRows(), data->GetCols());
        container->SetTextModelUID(storyRef.GetUID());
        for (const GridAddress& cell : model->GetCellsInArea(model->GetTotalArea())) {
            // The thread is filed under the table's UID and the cell's grid ID; a grid of 2 by 3
            // makes 6 threads.
            if (!story->AddOwnedThread(table, model->GetGridID(cell))) return Fail();
        }
        // The item list is about to be replaced by the table, so DoNotify could no longer find the
        // story there.
        fStory = storyRef;

        UIDList created(db);
        created.Append(table);
        SetItemList(created);
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(fStory, IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
    }

private:
    // Only sets the error code; it does not leave Do, which is why each call is written as a
    // return.
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

    UIDRef fStory;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(NewTableCmdData, kNewTableCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(NewTableCmd, kNewTableCmdImpl)
