// TBTablePopulationData's operations that put tabular data into tables: a table filled from
// the tabular field of a record by its update strategy, replaced by a new one for its data,
// or by the content of a formatting rule.

#include "TBTablePopulationData.h"

#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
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

int32 TBTablePopulationData::PopulateTableFromTabularField(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                                          PMString& error)
{
    TabularFieldSettings& settings = fTabularFieldSettings;
    const PMString fieldName = settings.fFieldName;
    ITBField* field = wrapper ? wrapper->GetFieldByName(fieldName) : nullptr;
    ITBProject* project = wrapper ? wrapper->GetProjectForField(fieldName) : nullptr;
    ITBRecord* record = wrapper ? wrapper->GetRecordForField(fieldName) : nullptr;
    if (!field || !project || !record) {
        error = PMString("0x53500kTBFieldNotFoundTextKey");
        error.Translate();
        TBStringUtils::Replace(error, PMString("^1"), fieldName);
        error.SetTranslatable(kFalse);
        return 1;
    }
    int32 status = 0;
    TBRefCountedPtr<ITBTabularData> own(field->QueryTabularData(project, record, status, error, kTrue), kFalse);
    if (status != 0) return status;
    // The filter column is counted from 1 in the settings.
    TBRefCountedPtr<ITBTabularData> filtered(
        own && settings.fApplyFilter ? own->QueryFilterTabularData(settings.fFilterColumn - 1, settings.fFilterValue)
                                     : nullptr,
        kFalse);
    ITBTabularData* data = settings.fApplyFilter ? filtered.get() : own.get();
    int32 header = 0, body = 0, footer = 0;
    if (!data || data->GetHeaderBodyFooterCount(header, body, footer) != data->RowCount() || body == 0)
        return kTBTableDataMismatchErr;

    const PMString projectName = project->GetProjectName();
    const PMString recordKey = record->GetUniqueIdentifier();
    int32 result = 0;
    int32 populated = 0;
    switch (settings.fUpdateStrategy) {
        case kPopulateFromFormattingRule:
            settings.fDataSource = projectName;
            settings.fRecord = recordKey;
            if (!ReplaceAndPopulateFR(table, settings.fRuleName, data)) result = 1;
            break;
        case kRecreateTable:
            settings.fDataSource = projectName;
            settings.fRecord = recordKey;
            if (!ReplaceTableWithNewTabularField(table, data)) result = 1;
            break;
        case kPopulatePrototype:
            result = data->PopulateTableProtoype(table, this, error);
            if (result == 0) WriteToTable(table, projectName, recordKey, field->GetName());
            break;
        default:
            result = data->PopulateTable(table, this, kTrue, populated);
            if (result == 0) WriteToTable(table, projectName, recordKey, field->GetName());
            break;
    }
    return result;
}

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
