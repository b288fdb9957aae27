// Copies of tables anchored in pasted text: the text module's paste makes each table the
// copied text anchors anew, through the hook installed here.

#include "tables/CellContentUtils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableCellContent.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableLastBodyRow.h"
#include "tables/ITableModel.h"
#include "tables/ITableRowHeights.h"
#include "tables/ITableSpans.h"
#include "tables/ITableStyles.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemContentHooks.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptLabel.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextScrap.h"
#include "text/TextTableHooks.h"

namespace {

bool TableCopierProcess(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    return command && CmdUtils::ProcessCommand(command) == kSuccess;
}

// Where the cell's thread starts and how many characters it holds before its closing one.
bool TableCopierCellText(ITextModel* story, UID table, GridID cell, int32& start, int32& length)
{
    const int32 span = story ? story->GetOwnedThreadSpan(table, cell, &start) : 0;
    length = span - 1;
    return span > 0;
}

// The text of `from`'s cell with its formatting, markers and anchored items, pasted into
// `onto`'s cell, which is empty.
bool TableCopierCellContent(ITextModel* sourceStory, UID source, GridID from, ITextModel* targetStory, UID target,
                            GridID onto)
{
    int32 fromStart = 0, fromLength = 0, ontoStart = 0, ontoLength = 0;
    if (!TableCopierCellText(sourceStory, source, from, fromStart, fromLength) ||
        !TableCopierCellText(targetStory, target, onto, ontoStart, ontoLength))
        return false;
    if (fromLength == 0) return true;
    boost::shared_ptr<TextScrap> scrap;
    if (sourceStory->CopyRange(fromStart, fromLength, scrap) != kSuccess) return false;
    InterfacePtr<ITextModelCmds> commands(targetStory, IID_ITEXTMODELCMDS);
    return commands && TableCopierProcess(commands->PasteCmd(ontoStart, scrap));
}

// A graphic cell of `to` holding a copy of what `from`'s graphic cell holds.
bool TableCopierGraphicCell(ITableModel* source, UID graphicCell, const UIDRef& to, const GridAddress& cell)
{
    IDataBase* db = ::GetDataBase(source);
    InterfacePtr<IHierarchy> held(db, graphicCell, IID_IHIERARCHY);
    UIDRef item = UIDRef::gNull;
    if (held && held->GetChildCount() > 0) {
        const UIDList copies = PageItemContentHooks::Copy(UIDList(UIDRef(db, held->GetChildUID(0))), to.GetDataBase());
        if (copies.Length() != 1 || !copies[0].IsValid()) return false;
        item = UIDRef(to.GetDataBase(), copies[0]);
    }
    return TableCopierProcess(CellContentUtils::CreateConvertToGraphicCellCmd(to, cell, item));
}

void TableCopierCellAttributes(ITableModel* source, GridID from, ITableModel* target, GridID onto)
{
    InterfacePtr<ITableCellAttributes> read(source, IID_ITABLECELLATTRIBUTES);
    InterfacePtr<ITableCellAttributes> write(target, IID_ITABLECELLATTRIBUTES);
    if (!read || !write) return;
    for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
        const auto attribute = ITableCellAttributes::NthAttribute(n);
        const PMString value = read->Get(from, attribute);
        if (!value.IsEmpty()) write->Set(onto, attribute, value);
    }
    for (const PMString& key : read->GetLabelKeys(from)) write->SetLabel(onto, key, read->GetLabel(from, key));
}

// What the table keeps besides its cells: sections, merged cells, column widths, row
// heights and options, its labels, the last body row it was told of and, within one
// database, its styles.
void TableCopierTableAttributes(ITableModel* source, ITableModel* target)
{
    target->SetSectionRows(source->GetHeaderRows().count, source->GetFooterRows().count);
    target->SetSkipHeaderFooter(source->GetSkipFirstHeader(), source->GetSkipLastFooter());
    InterfacePtr<ITableSpans> fromSpans(source, IID_ITABLESPANS);
    InterfacePtr<ITableSpans> toSpans(target, IID_ITABLESPANS);
    if (fromSpans && toSpans)
        for (const GridAddress& cell : source->GetCellsInArea(source->GetTotalArea())) {
            const GridArea area = fromSpans->GetCellArea(cell);
            if (fromSpans->IsAnchor(cell) && area.GetRowCount() * area.GetColCount() > 1) toSpans->Merge(area);
        }
    InterfacePtr<ITableColumnWidths> fromWidths(source, IID_ITABLECOLUMNWIDTHS);
    InterfacePtr<ITableColumnWidths> toWidths(target, IID_ITABLECOLUMNWIDTHS);
    for (int32 col = 0; fromWidths && toWidths && col < source->GetTotalCols().count; ++col)
        if (fromWidths->GetColumnWidth(col) != toWidths->GetColumnWidth(col))
            toWidths->Resize(col, 1, fromWidths->GetColumnWidth(col));
    InterfacePtr<ITableRowHeights> fromHeights(source, IID_ITABLEROWHEIGHTS);
    InterfacePtr<ITableRowHeights> toHeights(target, IID_ITABLEROWHEIGHTS);
    for (int32 row = 0; fromHeights && toHeights && row < source->GetTotalRows().count; ++row) {
        if (fromHeights->GetRowHeight(row) != toHeights->GetRowHeight(row))
            toHeights->Resize(row, 1, fromHeights->GetRowHeight(row));
        if (fromHeights->GetRowMinimumHeight(row) != toHeights->GetRowMinimumHeight(row))
            toHeights->SetRowMinimumHeight(row, 1, fromHeights->GetRowMinimumHeight(row));
        if (fromHeights->GetKeepWithNext(row) != toHeights->GetKeepWithNext(row))
            toHeights->SetKeepWithNext(row, 1, fromHeights->GetKeepWithNext(row));
    }
    InterfacePtr<IScriptLabel> fromLabels(source, IID_ISCRIPTLABEL);
    InterfacePtr<IScriptLabel> toLabels(target, IID_ISCRIPTLABEL);
    for (int32 n = 0; fromLabels && toLabels && n < fromLabels->GetTagCount(); ++n) {
        const PMString key = fromLabels->GetNthTagKey(n);
        toLabels->SetTag(key, fromLabels->GetTag(key));
    }
    InterfacePtr<ITableLastBodyRow> fromTold(source, IID_ITABLELASTBODYROW);
    InterfacePtr<ITableLastBodyRow> toTold(target, IID_ITABLELASTBODYROW);
    if (fromTold && toTold && fromTold->Get() >= 0) toTold->Set(fromTold->Get());
    // Styles are UIDs of the source's document: another database's would name something else.
    InterfacePtr<ITableStyles> fromStyles(source, IID_ITABLESTYLES);
    InterfacePtr<ITableStyles> toStyles(target, IID_ITABLESTYLES);
    if (!fromStyles || !toStyles || ::GetDataBase(source) != ::GetDataBase(target)) return;
    if (fromStyles->GetTableStyle().IsValid()) toStyles->SetTableStyle(fromStyles->GetTableStyle());
    for (const GridAddress& cell : source->GetCellsInArea(source->GetTotalArea()))
        if (const UID style = fromStyles->GetCellStyle(source->GetGridID(cell)); style.IsValid())
            toStyles->SetCellStyle(target->GetGridID(cell), style);
}

bool CopyAnchoredTable(const UIDRef& tableRef, const UIDRef& storyRef, int32 at)
{
    InterfacePtr<ITableModel> source(tableRef, IID_ITABLEMODEL);
    InterfacePtr<ITableTextContainer> container(source, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> sourceStory(container ? container->QueryTextModel() : nullptr);
    InterfacePtr<ITextModel> targetStory(storyRef, IID_ITEXTMODEL);
    if (!source || !sourceStory || !targetStory) return false;
    const GridArea total = source->GetTotalArea();
    const UIDRef made = TableUtils::CreateTable(storyRef, total.GetRowCount(), total.GetColCount());
    if (made == UIDRef::gNull || !TableCopierProcess(TableAnchorUtils::CreateAnchorTableCmd(made, at))) return false;
    InterfacePtr<ITableModel> target(made, IID_ITABLEMODEL);
    InterfacePtr<ITableCellContent> content(source, IID_ITABLECELLCONTENT);
    if (!target) return false;
    TableCopierTableAttributes(source.get(), target.get());
    for (const GridAddress& cell : source->GetCellsInArea(total)) {
        const GridID from = source->GetGridID(cell);
        const GridID onto = target->GetGridID(cell);
        TableCopierCellAttributes(source.get(), from, target.get(), onto);
        if (const UID graphicCell = content ? content->GetGraphicCell(from) : kInvalidUID; graphicCell.IsValid()) {
            if (!TableCopierGraphicCell(source.get(), graphicCell, made, cell)) return false;
        } else if (!TableCopierCellContent(sourceStory.get(), tableRef.GetUID(), from, targetStory.get(), made.GetUID(),
                                           onto)) {
            return false;
        }
    }
    return true;
}

[[maybe_unused]] const bool gTableCopierInstalled = (TextTableHooks::SetCopier(&CopyAnchoredTable), true);

}  // namespace
