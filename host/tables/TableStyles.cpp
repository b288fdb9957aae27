// The style data of tables and of table and cell styles: which styles a table and its cells
// show, the cell attributes a style defines and the cell styles of a table style's regions.

#include "tables/ICellStyleAttributes.h"
#include "tables/ITableStyleRegions.h"
#include "tables/ITableStyles.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <array>
#include <map>

namespace {

// Maps cells to the style each shows and keeps the table's own style beside them. Every setter
// compares first, calls PreDirty and then writes, so an unchanged value never marks the object as
// changed.
class TableStyles : public CPMUnknown<ITableStyles> {
public:
    explicit TableStyles(IPMUnknown* boss) : CPMUnknown<ITableStyles>(boss) {}

    UID GetTableStyle() const override { return fTableStyle; }
    UID GetCellStyle(GridID cell) const override
    {
        // A cell without an entry reads as kInvalidUID, the same value that SetCellStyle takes to
        // clear a style.
        const auto found = fCellStyles.find(cell);
        return found == fCellStyles.end() ? kInvalidUID : found->second;
    }

    void SetTableStyle(UID style) override
    {
        if (style == fTableStyle) return;
        PreDirty();
        fTableStyle = style;
    }
    void SetCellStyle(GridID cell, UID style) override
    {
        // Comparing through the getter also covers clearing an unstyled cell: both sides are
        // kInvalidUID, so nothing is dirtied.
        if (GetCellStyle(cell) == style) return;
        // PreDirty has to come while the map still holds its old contents.
        PreDirty();
        // An invalid style removes the entry instead of storing it, which keeps the stored count
        // equal to the number of styled cells.
        if (style.IsValid())
            fCellStyles[cell] = style;
        else
            fCellStyles.erase(cell);
    }
    void CellsDeleted(const K2Vector<GridID>& cells) override
    {
        // Going through the setter makes unstyled and repeated cells harmless; the second removal
        // of a cell finds nothing to change.
        for (GridID cell : cells) SetCellStyle(cell, kInvalidUID);
    }

    // The table style, the count of styled cells, then each cell's grid ID and style.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferReference(fTableStyle);
        // When reading, this first value is overwritten by the transfer below; when writing, it is
        // what goes out.
        int32 count = static_cast<int32>(fCellStyles.size());
        stream->XferInt32(count);
        if (!stream->IsReading()) {
            for (auto& [cell, style] : fCellStyles) {
                int32 id = cell;
                stream->XferInt32(id);
                stream->XferReference(style);
            }
            return;
        }
        // The count comes from the stream, so it is checked against two int32 sizes per entry
        // before the old map is dropped and the loop relies on it.
        StreamUtil::CheckStoredCount(stream, count, 2 * StreamUtil::kInt32Bytes);
        fCellStyles.clear();
        for (int32 i = 0; i < count; ++i) {
            int32 id = 0;
            UID style;
            stream->XferInt32(id);
            stream->XferReference(style);
            // Both values are read before the test, so a skipped entry still leaves the stream at
            // the next one. With a repeated ID the later style wins.
            if (style.IsValid()) fCellStyles[id] = style;
        }
    }

private:
    UID fTableStyle;
    // Holds valid styles only; both the setter and the reader keep invalid ones out.
    std::map<GridID, UID> fCellStyles;
};

class CellStyleAttributes : public CPMUnknown<ICellStyleAttributes> {
public:
    explicit CellStyleAttributes(IPMUnknown* boss) : CPMUnknown<ICellStyleAttributes>(boss) {}

    PMString Get(ITableCellAttributes::eAttribute attribute) const override
    {
        const auto found = fValues.find(attribute);
        // An empty string stands for an attribute the style does not define, so Set treats an
        // empty value as removal.
        return found == fValues.end() ? PMString() : found->second;
    }
    K2Vector<ITableCellAttributes::eAttribute> GetDefined() const override
    {
        K2Vector<ITableCellAttributes::eAttribute> defined;
        // Walks the attributes by their index rather than through the map, so the result follows
        // NthAttribute order whatever order the values were set in.
        for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n)
            if (fValues.count(ITableCellAttributes::NthAttribute(n)))
                defined.push_back(ITableCellAttributes::NthAttribute(n));
        return defined;
    }

    void Set(ITableCellAttributes::eAttribute attribute, const PMString& value) override
    {
        // Clearing an undefined attribute compares empty with empty and leaves here without
        // dirtying.
        if (Get(attribute) == value) return;
        PreDirty();
        if (value.IsEmpty())
            fValues.erase(attribute);
        else
            fValues[attribute] = value;
    }

    // The count, then each attribute and its value.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = static_cast<int32>(fValues.size());
        stream->XferInt32(count);
        if (!stream->IsReading()) {
            for (auto& [key, value] : fValues) {
                int32 attribute = key;
                stream->XferInt32(attribute);
                value.ReadWrite(stream);
            }
            return;
        }
        // As for the cell styles, the count is checked before the present values are cleared.
        StreamUtil::CheckStoredCount(stream, count, 2 * StreamUtil::kInt32Bytes);
        fValues.clear();
        for (int32 i = 0; i < count; ++i) {
            int32 attribute = 0;
            PMString value;
            stream->XferInt32(attribute);
            value.ReadWrite(stream);
            // The test follows the reading of the value: an unknown attribute number is dropped,
            // but its string has been consumed and the next entry starts in the right place.
            if (ITableCellAttributes::IsAttribute(attribute))
                fValues[static_cast<ITableCellAttributes::eAttribute>(attribute)] = value;
        }
    }

private:
    std::map<ITableCellAttributes::eAttribute, PMString> fValues;
};

class TableStyleRegions : public CPMUnknown<ITableStyleRegions> {
public:
    explicit TableStyleRegions(IPMUnknown* boss) : CPMUnknown<ITableStyleRegions>(boss) {}

    UID GetCellStyle(eRegion region) const override
    {
        // The region indexes the array directly, so a value outside the regions must be turned
        // away before the cast.
        return IsRegion(region) ? fRegions[static_cast<size_t>(region)].fStyle : kInvalidUID;
    }
    bool16 GetSameAsBody(eRegion region) const override
    {
        return IsRegion(region) && fRegions[static_cast<size_t>(region)].fSameAsBody ? kTrue : kFalse;
    }

    void Set(eRegion region, UID cellStyle, bool16 sameAsBody) override
    {
        if (!IsRegion(region)) return;
        // The body cannot be the same as itself, so its flag is stored as false whatever the
        // caller passes.
        const bool same = region != kBodyRegion && sameAsBody;
        Region& stored = fRegions[static_cast<size_t>(region)];
        // Compared with the adjusted flag: setting the body again with sameAsBody true is still no
        // change.
        if (stored.fStyle == cellStyle && stored.fSameAsBody == same) return;
        PreDirty();
        stored = Region{cellStyle, same};
    }

    // Each region's cell style and same-as-body flag, in region order.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // No count is stored. The layout depends on kRegionCount and on the region order, so
        // changing either changes how existing data is read.
        for (Region& region : fRegions) {
            stream->XferReference(region.fStyle);
            stream->XferBool(region.fSameAsBody);
        }
        // Reapplies the rule of Set to data just read; after writing, the flag is false already.
        fRegions[kBodyRegion].fSameAsBody = false;
    }

private:
    struct Region {
        UID fStyle;
        bool fSameAsBody = false;
    };
    // Indexed by eRegion; a region not yet set has an invalid style and a false flag.
    std::array<Region, kRegionCount> fRegions;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableStyles, kTableStylesImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableStyleRegions, kTableStyleRegionsImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(CellStyleAttributes, kCellStyleAttributesImpl)
