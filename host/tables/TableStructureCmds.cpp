// The commands that change a table's structure. Each works on the one table of its item
// list. Merging is carried out; the others are refused until the table model can insert
// rows and columns with their cells' text, split cells and hand a table's text to its story.

#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

namespace {

void Fail()
{
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
}

class TableCommand : public Command {
public:
    explicit TableCommand(IPMUnknown* boss) : Command(boss) {}

protected:
    // The table of the item list, or null when the list holds anything but one table.
    InterfacePtr<ITableModel> QueryTable() const
    {
        const UIDList& items = GetItemListReference();
        if (items.Length() != 1) return InterfacePtr<ITableModel>();
        return InterfacePtr<ITableModel>(items.GetRef(0), IID_ITABLEMODEL);
    }
};

// IIntListData: top, left, bottom, right of the area to merge.
class MergeCellsCmd : public TableCommand {
public:
    explicit MergeCellsCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Merge Cells", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        InterfacePtr<IIntListData> data(this, IID_IINTLISTDATA);
        if (!spans || !data || data->Get().Length() != 4) return Fail();
        const K2Vector<int32>& edges = data->Get();
        const GridArea area(edges[0], edges[1], edges[2], edges[3]);
        if (!spans->CanMerge(area)) return Fail();
        spans->Merge(area);
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(QueryTable(), IID_ISUBJECT);
        if (subject) subject->Change(kCellsMergedMessage, IID_ITABLEMODEL, this);
    }
};

// A table command whose change the table model cannot make yet: refused, so that no caller
// takes it for done.
class RefusedTableCmd : public TableCommand {
public:
    RefusedTableCmd(IPMUnknown* boss, const char* name) : TableCommand(boss), fName(name) {}

protected:
    PMString CreateName() override { return PMString(fName, PMString::kDontTranslateDuringCall); }
    void Do() override { Fail(); }

private:
    const char* fName;
};

class InsertRowsCmd : public RefusedTableCmd {
public:
    explicit InsertRowsCmd(IPMUnknown* boss) : RefusedTableCmd(boss, "Insert Rows") {}
};

class InsertColsCmd : public RefusedTableCmd {
public:
    explicit InsertColsCmd(IPMUnknown* boss) : RefusedTableCmd(boss, "Insert Columns") {}
};

class SplitCellCmd : public RefusedTableCmd {
public:
    explicit SplitCellCmd(IPMUnknown* boss) : RefusedTableCmd(boss, "Split Cell") {}
};

class TableToTextCmd : public RefusedTableCmd {
public:
    explicit TableToTextCmd(IPMUnknown* boss) : RefusedTableCmd(boss, "Convert Table to Text") {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MergeCellsCmd, kMergeCellsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(InsertRowsCmd, kInsertRowsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(InsertColsCmd, kInsertColsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SplitCellCmd, kSplitCellCmdImpl)
REGISTER_HOST_IMPLEMENTATION(TableToTextCmd, kTableToTextCmdImpl)
