// Owned items met in populated template text: tables filled as their label, their own data or
// their frame's attributes say, anchored page items walked like any template item, and
// stories of their own populated as text.

#include "TBProductStyle.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBProject.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "TBError.h"
#include "TBTemplateKeys.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

namespace {

// 0 vertical, 1 horizontal, 2 without expansion.
int32 DirectionOf(ITableModel* table, ITBPaginationPageItemAttributes* attributes)
{
    Utils<ITBTableAttributeUtils> tableAttributes;
    InterfacePtr<ITBTablePopulationData> data(tableAttributes ? tableAttributes->QueryTablePopulationData(table)
                                                              : nullptr);
    if (data) return data->GetExpansion();
    PMString value;
    if (!attributes || !attributes->GetAttribute(TemplateKey("0x92100kTBTablePopOptionStringKey"), value)) return 0;
    if (value.IsEqual(TemplateKey("0x92100kTBTablePopOptionVStringKey"), false)) return 0;
    if (value.IsEqual(TemplateKey("0x92100kTBTablePopOptionHStringKey"), false)) return 1;
    return 2;
}

}  // namespace

void TBProductStyle::ProcessTextModelRange_ProcessAnchoredItem(ITextModel* model, int32 position, UID item,
                                                               ITBProductGroupWrapper* wrapper)
{
    if (!fDataBase || !fDataBase->IsValidUID(item)) return;
    InterfacePtr<ITableFrame> tableFrame(fDataBase, item, IID_ITABLEFRAME);
    if (tableFrame) {
        if (!tableFrame->GetTableUID().IsValid()) return;
        InterfacePtr<ITableModel> table(tableFrame->QueryModel());
        if (!table) throw TBError(__FILE__, __LINE__);
        const PMString label = TBScriptLabels::GetScriptLabel(model, position);
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(QueryShowingFrameAttributes(model, position));
        Utils<ITBTableAttributeUtils> tableAttributes;
        InterfacePtr<ITBDSVFilter> filter(tableAttributes ? tableAttributes->QueryTableFilter(table) : nullptr);
        ITBDSVFilter* activeFilter = filter && filter->IsFiltered() ? filter.get() : nullptr;
        Utils<ITBProductGroupWrapperUtils> wrapperUtils;
        if (label.StartsWith(TemplateKey("<matrixtable"))) {
            if (activeFilter && wrapperUtils) {
                ITBProductGroupWrapper* narrowed = wrapperUtils->QueryFilteredWrapper(wrapper, activeFilter);
                try {
                    PopulateMatrixTable(table, narrowed, label, attributes);
                } catch (...) {
                    if (narrowed) narrowed->Release();
                    throw;
                }
                if (narrowed) narrowed->Release();
            } else {
                PopulateMatrixTable(table, wrapper, label, attributes);
            }
            return;
        }
        if (label.Contains(TemplateKey("<xsltable")) || label.Contains(TemplateKey("<htmltable")) ||
            label.Contains(TemplateKey("<tabularfield"))) {
            PopulateXSLTable(table, wrapper, label);
            return;
        }
        const int32 direction = fNoExpansion ? 2 : DirectionOf(table, attributes);
        ITBProductGroupWrapper* used = wrapper;
        ITBProject* root = wrapper ? wrapper->GetRootProject() : nullptr;
        if (root && root->IsCombined() && wrapperUtils)
            used = wrapperUtils->QueryWrapperContainingOnlyUsedFields(table, wrapper, activeFilter);
        else if (activeFilter && wrapperUtils)
            used = wrapperUtils->QueryFilteredWrapper(wrapper, activeFilter);
        if (!used) {
            // No record passes the table's filter: the table goes rather than showing the template's.
            DeleteTable(UIDRef(fDataBase, item));
            return;
        }
        try {
            if (direction == 0)
                PopulateTableVertically(table, used, attributes);
            else if (direction == 1)
                PopulateTableHorizontally(table, used, attributes);
            else
                PopulateTableNoExpansion(table, used, kTrue, kTrue, attributes);
            // A population that produced nothing deleted the table: no columns are left to fit.
            if (fDataBase->IsValidUID(::GetUID(table.get()))) ProcessOptionalColumnResizing(label, table);
        } catch (...) {
            if (used != wrapper) used->Release();
            throw;
        }
        if (used != wrapper) used->Release();
        return;
    }
    InterfacePtr<IHierarchy> pageItem(fDataBase, item, IID_IHIERARCHY);
    if (pageItem) {
        ProcessHierarchy(pageItem, wrapper, kTrue);
        return;
    }
    int32 threadStart = 0;
    const int32 span = model->GetOwnedThreadSpan(item, 0, &threadStart);
    if (span > 0) ProcessTextRange(model, threadStart, span - 1, wrapper, nullptr, kTrue);
}

void TBProductStyle::DeleteTable(const UIDRef& table)
{
    // The table's anchor character in its story: deleting it deletes the table.
    InterfacePtr<IOwnedItem> anchor(table, IID_IOWNEDITEM);
    InterfacePtr<ITextModel> story(anchor ? anchor->QueryTextModel() : nullptr);
    if (!story) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> remove(Utils<ITBCommands>()->QueryDeleteTextCmd(story, anchor->GetTextIndex(), 1));
    if (!remove) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode e = Utils<ITBCommands>()->ProcessCommand(remove); e != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(e);
    }
}

