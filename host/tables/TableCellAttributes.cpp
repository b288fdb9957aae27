#include "tables/ITableCellAttributes.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <map>
#include <string>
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
            for (int32 n = 0; n < kAttributeCount; ++n) Set(cell, NthAttribute(n), PMString());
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

const char* ITableCellAttributes::GetName(eAttribute attribute)
{
    static constexpr const char* kEdges[] = {"left", "right", "top", "bottom"};
    switch (attribute) {
    case kFill: return "fill";
    case kLabel: return "label";
    case kVerticalJustification: return "vertical-justification";
    case kFillTint: return "fill-tint";
    default: break;
    }
    static const std::map<int32, std::string> names = [] {
        std::map<int32, std::string> all;
        for (const auto& [property, name] : {std::pair{kStrokeWeight, "stroke"}, std::pair{kStrokeColor, "stroke-colour"},
                                             std::pair{kStrokeTint, "stroke-tint"}})
            for (int32 edge = kLeftEdge; edge <= kBottomEdge; ++edge)
                all[property + edge] = std::string(kEdges[edge]) + "-" + name;
        return all;
    }();
    const auto found = names.find(attribute);
    return found == names.end() ? "" : found->second.c_str();
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableCellAttributes, kTableCellAttributesImpl)
