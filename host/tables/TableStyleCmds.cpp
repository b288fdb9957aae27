// The commands that apply table and cell styles and define what a style sets.

#include "tables/ICellStyleAttributes.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableStyleRegions.h"
#include "tables/ITableStyles.h"
#include "tables/TableStyleUtils.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/StyleUtils.h"

namespace {

// Whether `style` is a style of `kind` in the manager of `db`'s document; `isRoot` tells
// whether it is the manager's "no style" style.
bool IsStyleOfKind(IDataBase* db, const UIDRef& style, IStyleInfo::StyleKind kind, bool& isRoot)
{
    if (!db || style.GetDataBase() != db || !style.GetUID().IsValid() || !db->IsValidUID(style.GetUID())) return false;
    InterfacePtr<IStyleInfo> info(style, IID_ISTYLEINFO);
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(db, kind));
    if (!info || !manager || info->GetStyleKind() != kind) return false;
    isRoot = style.GetUID() == manager->GetRootStyleUID();
    return true;
}

// Every attribute of the cell but its script label goes.
void ClearOverrides(ITableCellAttributes* attributes, GridID cell)
{
    for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
        const auto attribute = ITableCellAttributes::NthAttribute(n);
        if (attribute != ITableCellAttributes::kLabel) attributes->Set(cell, attribute, PMString());
    }
}

void ApplyValues(ITableCellAttributes* attributes, GridID cell, const TableStyleUtils::CellAttributeValues& values)
{
    for (const auto& [attribute, value] : values) attributes->Set(cell, attribute, value);
}

class TableStyleCommand : public Command {
public:
    explicit TableStyleCommand(IPMUnknown* boss) : Command(boss) {}

protected:
    // What both commands work on: the table of the item list with its parts, the style
    // (IUIDData) with the attributes its chain defines, and the numbers (IIntListData).
    struct Parts {
        InterfacePtr<ITableModel> fTable;
        InterfacePtr<ITableCellAttributes> fAttributes;
        InterfacePtr<ITableStyles> fStyles;
        InterfacePtr<ITableSpans> fSpans;
        UIDRef fStyle;
        bool fIsRoot = false;
        TableStyleUtils::CellAttributeValues fValues;
        K2Vector<int32> fNumbers;
    };

    // False when a part is missing, the style is not one of `kind` or the numbers are not
    // `numberCount` long.
    bool Gather(IStyleInfo::StyleKind kind, int32 numberCount, Parts& parts)
    {
        const UIDList& items = GetItemListReference();
        if (items.Length() != 1) return false;
        parts.fTable = InterfacePtr<ITableModel>(items.GetRef(0), IID_ITABLEMODEL);
        parts.fAttributes = InterfacePtr<ITableCellAttributes>(parts.fTable, IID_ITABLECELLATTRIBUTES);
        parts.fStyles = InterfacePtr<ITableStyles>(parts.fTable, IID_ITABLESTYLES);
        parts.fSpans = InterfacePtr<ITableSpans>(parts.fTable, IID_ITABLESPANS);
        InterfacePtr<IUIDData> style(this, IID_IUIDDATA);
        InterfacePtr<IIntListData> data(this, IID_IINTLISTDATA);
        if (!parts.fAttributes || !parts.fStyles || !parts.fSpans || !style || !data ||
            data->Get().Length() != numberCount)
            return false;
        parts.fStyle = style->Get();
        parts.fNumbers = data->Get();
        if (!IsStyleOfKind(::GetDataBase(parts.fTable), parts.fStyle, kind, parts.fIsRoot)) return false;
        if (!parts.fIsRoot) parts.fValues = TableStyleUtils::GetResolvedCellAttributes(parts.fStyle);
        return true;
    }
};

// IUIDData: the cell style; IIntListData: top, left, bottom, right of the area and whether
// the cells' overrides are cleared first.
class ApplyCellStyleCmd : public TableStyleCommand {
public:
    using TableStyleCommand::TableStyleCommand;

protected:
    PMString CreateName() override { return FixedName("Apply Cell Style"); }

    void Do() override
    {
        Parts p;
        if (!Gather(IStyleInfo::kCellStyle, 5, p)) return Fail();
        const GridArea area(p.fNumbers[0], p.fNumbers[1], p.fNumbers[2], p.fNumbers[3]);
        if (area.IsEmpty() || p.fTable->GetCellsInArea(area).empty()) return Fail();
        for (const GridAddress& cell : p.fTable->GetCellsInArea(area)) {
            const GridAddress anchor = p.fSpans->GetCellArea(cell).GetTopLeft();
            // A merged cell is met once per cell it covers; its anchor speaks for it once.
            if (anchor != cell && area.Contains(anchor)) continue;
            const GridID id = p.fTable->GetGridID(anchor);
            if (p.fNumbers[4]) ClearOverrides(p.fAttributes, id);
            ApplyValues(p.fAttributes, id, p.fValues);
            p.fStyles->SetCellStyle(id, p.fIsRoot ? kInvalidUID : p.fStyle.GetUID());
        }
    }
};

// IUIDData: the table style; IIntListData: whether the cells' overrides and whether their
// cell styles are cleared first.
class ApplyTableStyleCmd : public TableStyleCommand {
public:
    using TableStyleCommand::TableStyleCommand;

protected:
    PMString CreateName() override { return FixedName("Apply Table Style"); }

    void Do() override
    {
        Parts p;
        if (!Gather(IStyleInfo::kTableStyle, 2, p)) return Fail();
        for (const GridAddress& cell : p.fTable->GetCellsInArea(p.fTable->GetTotalArea())) {
            if (!p.fSpans->IsAnchor(cell)) continue;
            const GridID id = p.fTable->GetGridID(cell);
            if (p.fNumbers[0]) ClearOverrides(p.fAttributes, id);
            if (p.fNumbers[1]) p.fStyles->SetCellStyle(id, kInvalidUID);
            ApplyValues(p.fAttributes, id, p.fValues);
        }
        p.fStyles->SetTableStyle(p.fIsRoot ? kInvalidUID : p.fStyle.GetUID());
    }
};

// Item list: a table or cell style. IIntListData: attributes; IStringListData: their
// values, one for each (empty: the style no longer defines it). Cells already styled keep
// what they were given: the style's change shows where it is applied next.
class SetStyleCellAttributesCmd : public Command {
public:
    explicit SetStyleCellAttributesCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Edit Style"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<ICellStyleAttributes> defined(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull,
                                                   IID_ICELLSTYLEATTRIBUTES);
        InterfacePtr<IStyleInfo> info(defined, IID_ISTYLEINFO);
        InterfacePtr<IIntListData> attributes(this, IID_IINTLISTDATA);
        InterfacePtr<IStringListData> values(this, IID_ISTRINGLISTDATA);
        if (!defined || !info || !attributes || !values || attributes->Get().Length() != values->Get().Length())
            return Fail();
        if (info->GetStyleKind() != IStyleInfo::kCellStyle && info->GetStyleKind() != IStyleInfo::kTableStyle)
            return Fail();
        for (int32 attribute : attributes->Get())
            if (!ITableCellAttributes::IsAttribute(attribute)) return Fail();
        for (int32 i = 0; i < attributes->Get().Length(); ++i)
            defined->Set(static_cast<ITableCellAttributes::eAttribute>(attributes->Get()[i]), values->Get()[i]);
    }
};

// Item list: a table style. IUIDData: a cell style of the same document (kInvalidUID: none);
// IIntListData: the region and whether it takes the body's cell style instead.
class SetTableStyleRegionCmd : public Command {
public:
    explicit SetTableStyleRegionCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Edit Style"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        const UIDRef table = items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull;
        InterfacePtr<ITableStyleRegions> regions(table, IID_ITABLESTYLEREGIONS);
        InterfacePtr<IUIDData> style(this, IID_IUIDDATA);
        InterfacePtr<IIntListData> data(this, IID_IINTLISTDATA);
        bool isRoot = false;
        if (!regions || !style || !data || data->Get().Length() != 2 ||
            !IsStyleOfKind(table.GetDataBase(), table, IStyleInfo::kTableStyle, isRoot) ||
            !ITableStyleRegions::IsRegion(data->Get()[0]))
            return Fail();
        const UIDRef cellStyle = style->Get();
        bool cellIsRoot = false;
        if (cellStyle.GetUID().IsValid() &&
            !IsStyleOfKind(table.GetDataBase(), cellStyle, IStyleInfo::kCellStyle, cellIsRoot))
            return Fail();
        regions->Set(static_cast<ITableStyleRegions::eRegion>(data->Get()[0]), cellStyle.GetUID(),
                     data->Get()[1] != 0 ? kTrue : kFalse);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ApplyCellStyleCmd, kApplyCellStyleCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetTableStyleRegionCmd, kSetTableStyleRegionCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyTableStyleCmd, kApplyTableStyleCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetStyleCellAttributesCmd, kSetStyleCellAttributesCmdImpl)
