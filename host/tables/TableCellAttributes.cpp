#include "tables/ITableCellAttributes.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <map>
#include <utility>

namespace {

class TableCellAttributes : public CPMUnknown<ITableCellAttributes> {
public:
    explicit TableCellAttributes(IPMUnknown* boss) : CPMUnknown<ITableCellAttributes>(boss) {}

    PMString Get(GridID cell, eAttribute attribute) const override
    {
        const auto found = fValues.find({cell, attribute});
        return found == fValues.end() ? PMString() : found->second;
    }

    void Set(GridID cell, eAttribute attribute, const PMString& value) override
    {
        if (Get(cell, attribute) == value) return;
        PreDirty();
        if (value.IsEmpty())
            fValues.erase({cell, attribute});
        else
            fValues[{cell, attribute}] = value;
    }

    void CellsDeleted(const K2Vector<GridID>& cells) override
    {
        for (GridID cell : cells)
            for (eAttribute attribute : {kFill, kLabel}) Set(cell, attribute, PMString());
    }

    // The count, then each cell's grid ID, the attribute and its value.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = static_cast<int32>(fValues.size());
        stream->XferInt32(count);
        if (!stream->IsReading()) {
            for (auto& [key, value] : fValues) {
                int32 cell = key.first, attribute = key.second;
                stream->XferInt32(cell);
                stream->XferInt32(attribute);
                value.ReadWrite(stream);
            }
            return;
        }
        StreamUtil::CheckStoredCount(stream, count, 3 * StreamUtil::kInt32Bytes);
        fValues.clear();
        for (int32 i = 0; i < count; ++i) {
            int32 cell = 0, attribute = 0;
            PMString value;
            stream->XferInt32(cell);
            stream->XferInt32(attribute);
            value.ReadWrite(stream);
            if (IsAttribute(attribute)) fValues[{cell, static_cast<eAttribute>(attribute)}] = value;
        }
    }

private:
    std::map<std::pair<GridID, eAttribute>, PMString> fValues;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableCellAttributes, kTableCellAttributesImpl)
