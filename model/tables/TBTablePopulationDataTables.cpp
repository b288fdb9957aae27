// TBTablePopulationData's operations that put tabular data into tables: a table replaced by
// a new one for its data, or by the content of a formatting rule.

#include "TBTablePopulationData.h"

#include "ITBTabularData.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "text/ITextModel.h"

namespace {

// The story and anchor index a table stands at, then the table deleted; false (the table
// kept) when it stands in no text or cannot be deleted.
bool16 DeleteTable(ITableModel* table, InterfacePtr<ITextModel>& story, int32& anchor)
{
    story.reset(TBTableUtils::QueryTextModel(table));
    anchor = TBTableUtils::GetAnchorIndex(table);
    if (!story || anchor < 0) return kFalse;
    InterfacePtr<ICommand> remove(TableCommandUtils::CreateDeleteTableCmd(::GetUIDRef(table)));
    if (!remove) return kFalse;
    if (CmdUtils::ProcessCommand(remove) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}

}  // namespace

bool16 TBTablePopulationData::ReplaceTableWithNewTabularField(ITableModel* table, ITBTabularData* data)
{
    if (!table || !data) return kFalse;
    InterfacePtr<ITextModel> story;
    int32 anchor = -1;
    if (!DeleteTable(table, story, anchor)) return kFalse;
    InterfacePtr<ITableModel> replacement(data->QueryNewTable(story.get(), anchor));
    if (!replacement) return kFalse;
    int32 populated = 0;
    data->PopulateTable(replacement.get(), this, kTrue, populated);
    Assign(replacement.get());
    return kTrue;
}

bool16 TBTablePopulationData::ReplaceAndPopulateFR(ITableModel* table, const PMString& ruleName, ITBTabularData* data)
{
    // The formatting rules of a document come with their own subsystem, which this build
    // does not hold yet: no rule can be found, so the table stays as it is and the caller
    // reports the rule as missing.
    (void)table;
    (void)ruleName;
    (void)data;
    return kFalse;
}
