// The cell loop that every kind of template table fills its rows and columns with: each cell
// once at its anchor, redirected to another record by a position index in its own label, its
// cell-style field applied again, its text populated like template text, and a tagged graphic
// cell's frame walked like any template item.

#include "TBProductStyle.h"

#include "ITBClassFactory.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTableUtils.h"
#include "TBError.h"
#include "TBHostTableRow.h"
#include "TBID.h"
#include "TBPositionCodes.h"
#include "TBRefCountedPtr.h"

#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/ITextModel.h"

PMString TBProductStyle::GetPositionIndexFromScriptLabel(const PMString& label)
{
    if (label.CharCount() <= 8 || !label.Contains(PMString("<tbscript", PMString::kDontTranslateDuringCall)))
        return PMString();
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(::CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    if (!data) throw TBError(__FILE__, __LINE__);
    ITBTablePopulationData::CellData cell;
    try {
        if (!data->ReadCellData(label, cell)) return PMString();
    } catch (const TBError&) {
        // A label that is no cell data names no position: the cell keeps the table's record.
        return PMString();
    }
    return cell.fPositionIndex;
}

int32 TBProductStyle::PopulateCells(ITableModel* table, const GridArea& area, ITBProductGroupWrapper* wrapper,
                                    ITBPaginationPageItemAttributes* attributes)
{
    Utils<ITBTableUtils> tableUtils;
    Utils<ITBTableAttributeUtils> attributeUtils;
    Utils<ITBClassFactory> factory;
    if (!table || !tableUtils || !attributeUtils || !factory) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITextModel> story(tableUtils->QueryTextModel(table));
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!story || !spans) throw TBError(__FILE__, __LINE__);
    // Text cells that no record applies to still have their fields emptied and their commands run.
    const TBRefCountedPtr<ITBProductGroupWrapper> fallback(factory->NewGroupWrapper(0), kTrue);
    if (!fallback) throw TBError(__FILE__, __LINE__);

    for (const GridAddress& cell : table->GetCellsInArea(area)) {
        if (!table->IsValidGridAddress(cell) || spans->GetCellArea(cell).GetTopLeft() != cell) continue;
        // Each cell starts from the table's record: a position chosen by one cell's label is
        // that cell's alone.
        ITBProductGroupWrapper* current = wrapper;
        const PMString label = tableUtils->GetCellScriptLabel(table, cell);
        if (!label.IsEmpty()) {
            const PMString position = GetPositionIndexFromScriptLabel(label);
            if (!position.IsEmpty())
                current = wrapper ? TBPositionCodes::ParsePositionCodeString(position, wrapper) : nullptr;
        }
        if (current) {
            PMString message;
            bool16 later = kFalse;
            if (const ErrorCode code = attributeUtils->ReapplyCellStyle(table, cell, current, &message, &later);
                code != kSuccess)
                throw TBError(code, message, kTrue);
            if (later && !fRememberedStyles) fRememberedStyles = kTrue;
        }
        if (CellContentUtils::IsGraphicCell(table, cell)) {
            const UIDRef item = CellContentUtils::GetPageItem(table, cell);
            // An empty graphic cell has no frame to fill.
            if (item == UIDRef::gNull) continue;
            InterfacePtr<ITBPageItemData> tag(item, IID_ITBPAGEITEMDATA);
            InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
            if (!tag || !hierarchy) throw TBError(__FILE__, __LINE__);
            if (tag->GetType() != 0) ProcessHierarchy(hierarchy.get(), wrapper, kTrue);
            continue;
        }
        int32 start = 0, length = 0;
        if (!tableUtils->GetCellTextModelStartAndLength(table, cell, start, length)) throw TBError(__FILE__, __LINE__);
        if (length > 1)
            ProcessTextRange(story, start, length - 1, current ? current : fallback.get(), attributes, kTrue);
    }
    return 0;
}

int32 TBProductStyle::PopulateRow(const TBHostTableRow& row, ITBProductGroupWrapper* wrapper,
                                  ITBPaginationPageItemAttributes* attributes)
{
    return PopulateCells(row.GetTableModel(), row.GetGridArea(), wrapper, attributes);
}

int32 TBProductStyle::PopulateRange(ITableModel* table, const RowRange& rows, ITBProductGroupWrapper* wrapper,
                                    ITBPaginationPageItemAttributes* attributes)
{
    for (int32 r = rows.start; r < rows.End();) {
        const TBHostTableRow row(table, r);
        if (PopulateRow(row, wrapper, attributes) != 0) return 1;
        r += std::max<int32>(row.GetNumberOfRows(), 1);
    }
    return 0;
}

int32 TBProductStyle::PopulateSection(ITableModel* table, RowRange (ITableModel::*section)() const,
                                      ITBProductGroupWrapper* wrapper, ITBPaginationPageItemAttributes* attributes,
                                      int16 merge)
{
    if (!table) throw TBError(__FILE__, __LINE__);
    const int32 result = PopulateRange(table, (table->*section)(), wrapper, attributes);
    if (result == 0 && merge) {
        RowRange rows = (table->*section)();
        MergeCells(table, rows, attributes);
    }
    return result;
}

int32 TBProductStyle::PopulateHeader(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                     ITBPaginationPageItemAttributes* attributes, int16 merge)
{
    return PopulateSection(table, &ITableModel::GetHeaderRows, wrapper, attributes, merge);
}

int32 TBProductStyle::PopulateFooter(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                     ITBPaginationPageItemAttributes* attributes, int16 merge)
{
    return PopulateSection(table, &ITableModel::GetFooterRows, wrapper, attributes, merge);
}
