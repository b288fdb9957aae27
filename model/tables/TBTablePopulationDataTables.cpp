// TBTablePopulationData's operations that put tabular data into tables: a table filled from
// the tabular field of a record by its update strategy, replaced by a new one for its data,
// or by the content of a formatting rule.

#include "TBTablePopulationData.h"

#include "ITBField.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "ITBTabularData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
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
            if (!ReplaceAndPopulateFR(table, settings.fRuleName, data, &error)) result = 1;
            break;
        case kRecreateTable:
            settings.fDataSource = projectName;
            settings.fRecord = recordKey;
            if (!ReplaceTableWithNewTabularField(table, data)) result = 1;
            break;
        case kPopulatePrototype:
            // A prototype laid out across repeats its columns rather than its rows.
            result = settings.fVertical ? data->PopulateTableProtoype(table, this, error)
                                        : data->PopulateTableProtoypeByColumn(table, this, error);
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
    // Whether a new table can be made shows only once the old one is gone: deleting, making
    // and filling are one undo step, or taken back together so that the user keeps the table.
    TBAbortableCmdSequenceContext sequence(kFailure);
    InterfacePtr<ITextModel> story;
    int32 anchor = -1;
    if (!DeleteTable(table, story, anchor)) return kFalse;
    InterfacePtr<ITableModel> replacement(data->QueryNewTable(story.get(), anchor));
    if (!replacement) return kFalse;
    int32 populated = 0;
    data->PopulateTable(replacement.get(), this, kTrue, populated);
    Assign(replacement.get());
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBTablePopulationData::ReplaceAndPopulateFR(ITableModel* table, const PMString& ruleName, ITBTabularData* data)
{
    return ReplaceAndPopulateFR(table, ruleName, data, nullptr);
}

bool16 TBTablePopulationData::ReplaceAndPopulateFR(ITableModel* table, const PMString& ruleName, ITBTabularData* data,
                                                   PMString* error)
{
    if (!table || !data) return kFalse;
    IDataBase* db = ::GetDataBase(table);
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db ? db->GetRootUID() : kInvalidUID, IID_ITBFORMATTINGRULESMGR);
    if (!rules) return kFalse;
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(ruleName, nullptr, nullptr));
    if (!rule) {
        if (error) *error = rules->FormattingRuleNotFoundError(WideString(ruleName));
        return kFalse;
    }
    // The reason given when the rule's content cannot stand in for the table.
    const auto notReplaced = [&](const char* reason) {
        if (!error || !error->IsEmpty()) return kFalse;
        *error = PMString("The formatting rule \"", PMString::kDontTranslateDuringCall);
        error->Append(ruleName);
        error->Append(PMString(reason, PMString::kDontTranslateDuringCall));
        error->SetTranslatable(kFalse);
        return kFalse;
    };
    // Whether the rule holds a table shows only once its content stands where the table was;
    // a rule without one must not cost the user the table, so deleting, inserting and filling
    // are kept or taken back together.
    TBAbortableCmdSequenceContext sequence(kFailure);
    InterfacePtr<ITextModel> story;
    int32 anchor = -1;
    if (!DeleteTable(table, story, anchor))
        return notReplaced("\" cannot replace the table: the table cannot be deleted.");
    if (!InterfacePtr<ITBRuleSetFacade>(story, IID_ITBRULESETFACADE))
        return notReplaced("\" cannot be put into this text.");
    int32 inserted = 0;
    try {
        rules->InsertFormattingRuleContentIntoText(ruleName, ::GetUIDRef(rules), story.get(), anchor, &inserted);
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
        return notReplaced("\" cannot be put into the text.");
    }
    UIDRef found;
    if (inserted <= 0 || !TBTextUtils::RangeContainsTable(story.get(), anchor, inserted, found))
        return notReplaced("\" holds no table.");
    InterfacePtr<ITableModel> replacement(found, IID_ITABLEMODEL);
    if (!replacement) return notReplaced("\" holds no table.");
    int32 populated = 0;
    data->PopulateTable(replacement.get(), this, kTrue, populated);
    Assign(replacement.get());
    sequence.SetState(kSuccess);
    return kTrue;
}
