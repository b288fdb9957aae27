#include "tables/TableStyleUtils.h"

#include "tables/ICellStyleAttributes.h"
#include "tables/ITableModel.h"
#include "tables/ITableStyles.h"
#include "tables/TablesIDs.h"

#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStyleInfo.h"
#include "text/StyleUtils.h"

#include <map>

namespace {

ICommand* CreateApplyStyleCmd(ClassID cls, const UIDRef& table, const UIDRef& style, const K2Vector<int32>& numbers)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls, UIDList(table)));
    InterfacePtr<IUIDData> styleData(command, IID_IUIDDATA);
    InterfacePtr<IIntListData> data(command, IID_IINTLISTDATA);
    if (!styleData || !data) return nullptr;
    styleData->Set(style);
    data->Set(numbers);
    return command.forget();
}

// The new style and its attributes as one step: a failure of either leaves nothing behind.
UID CreateStyle(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name,
                const TableStyleUtils::CellAttributeValues& values, UID basedOn)
{
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    const UID style = StyleUtils::CreateStyle(db, kind, name, kInvalidUID, basedOn);
    InterfacePtr<ICommand> define(
        style.IsValid() ? TableStyleUtils::CreateSetStyleCellAttributesCmd(UIDRef(db, style), values) : nullptr);
    if (!define || CmdUtils::ProcessCommand(define) != kSuccess) {
        CmdUtils::AbortCommandSequence(sequence);
        return kInvalidUID;
    }
    CmdUtils::EndCommandSequence(sequence);
    return style;
}

InterfacePtr<ITableStyles> QueryStyles(const ITableModel* table)
{
    return InterfacePtr<ITableStyles>(const_cast<ITableModel*>(table), IID_ITABLESTYLES);
}

}  // namespace

namespace TableStyleUtils {

ICommand* CreateApplyCellStyleCmd(const UIDRef& table, const GridArea& area, const UIDRef& style, bool16 clearOverrides)
{
    return CreateApplyStyleCmd(kApplyCellStyleCmdBoss, table, style,
                               K2Vector<int32>{area.Top(), area.Left(), area.Bottom(), area.Right(),
                                               clearOverrides ? 1 : 0});
}

ICommand* CreateApplyTableStyleCmd(const UIDRef& table, const UIDRef& style, bool16 clearCellOverrides,
                                   bool16 clearCellStyles)
{
    return CreateApplyStyleCmd(kApplyTableStyleCmdBoss, table, style,
                               K2Vector<int32>{clearCellOverrides ? 1 : 0, clearCellStyles ? 1 : 0});
}

ICommand* CreateSetTableStyleRegionCmd(const UIDRef& tableStyle, int32 region, const UIDRef& cellStyle,
                                       bool16 sameAsBody)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetTableStyleRegionCmdBoss, UIDList(tableStyle)));
    InterfacePtr<IUIDData> style(command, IID_IUIDDATA);
    InterfacePtr<IIntListData> data(command, IID_IINTLISTDATA);
    if (!style || !data) return nullptr;
    style->Set(cellStyle.GetUID().IsValid() ? cellStyle : UIDRef(tableStyle.GetDataBase(), kInvalidUID));
    data->Set(K2Vector<int32>{region, sameAsBody ? 1 : 0});
    return command.forget();
}

ICommand* CreateSetStyleCellAttributesCmd(const UIDRef& style, const CellAttributeValues& values)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetStyleCellAttributesCmdBoss, UIDList(style)));
    InterfacePtr<IIntListData> attributes(command, IID_IINTLISTDATA);
    InterfacePtr<IStringListData> texts(command, IID_ISTRINGLISTDATA);
    if (!attributes || !texts) return nullptr;
    K2Vector<int32> which;
    K2Vector<PMString> what;
    for (const auto& [attribute, value] : values) {
        which.push_back(attribute);
        what.push_back(value);
    }
    attributes->Set(which);
    texts->Set(what);
    return command.forget();
}

UID CreateCellStyle(IDataBase* db, const PMString& name, const CellAttributeValues& values, UID basedOn)
{
    return CreateStyle(db, IStyleInfo::kCellStyle, name, values, basedOn);
}

UID CreateTableStyle(IDataBase* db, const PMString& name, const CellAttributeValues& values, UID basedOn)
{
    return CreateStyle(db, IStyleInfo::kTableStyle, name, values, basedOn);
}

CellAttributeValues GetResolvedCellAttributes(const UIDRef& style)
{
    // The chain comes style first: walking it from the root down lets the style's own win.
    const UIDList chain = StyleUtils::GetBasedOnChain(style);
    std::map<int32, PMString> merged;
    for (int32 i = chain.Length() - 1; i >= 0; --i) {
        InterfacePtr<ICellStyleAttributes> defined(chain.GetRef(i), IID_ICELLSTYLEATTRIBUTES);
        if (!defined) continue;
        for (ITableCellAttributes::eAttribute attribute : defined->GetDefined())
            merged[attribute] = defined->Get(attribute);
    }
    CellAttributeValues values;
    for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
        const auto found = merged.find(ITableCellAttributes::NthAttribute(n));
        if (found != merged.end()) values.emplace_back(ITableCellAttributes::NthAttribute(n), found->second);
    }
    return values;
}

UID GetCellStyle(const ITableModel* table, const GridAddress& cell)
{
    if (!table || !table->IsValidGridAddress(cell)) return kInvalidUID;
    InterfacePtr<ITableStyles> styles = QueryStyles(table);
    return styles ? styles->GetCellStyle(table->GetGridID(cell)) : kInvalidUID;
}

UID GetTableStyle(const ITableModel* table)
{
    InterfacePtr<ITableStyles> styles = QueryStyles(table);
    return styles ? styles->GetTableStyle() : kInvalidUID;
}

}  // namespace TableStyleUtils
