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
        if (attribute == kLabel) return GetLabel(cell, PMString(kLabelKey));
        const auto found = fValues.find({cell, attribute});
        return found == fValues.end() ? PMString() : found->second;
    }

    void Set(GridID cell, eAttribute attribute, const PMString& value) override
    {
        if (attribute == kLabel) return SetLabel(cell, PMString(kLabelKey), value);
        if (Get(cell, attribute) == value) return;
        PreDirty();
        if (value.IsEmpty())
            fValues.erase({cell, attribute});
        else
            fValues[{cell, attribute}] = value;
    }

    PMString GetLabel(GridID cell, const PMString& key) const override
    {
        const auto found = fLabels.find({cell, key.GetUTF8String()});
        return found == fLabels.end() ? PMString() : found->second;
    }

    K2Vector<PMString> GetLabelKeys(GridID cell) const override
    {
        K2Vector<PMString> keys;
        for (auto at = fLabels.lower_bound({cell, std::string()}); at != fLabels.end() && at->first.first == cell; ++at)
            keys.push_back(PMString(at->first.second.c_str(), PMString::kDontTranslateDuringCall));
        return keys;
    }

    void SetLabel(GridID cell, const PMString& key, const PMString& value) override
    {
        if (GetLabel(cell, key) == value) return;
        PreDirty();
        if (value.IsEmpty())
            fLabels.erase({cell, key.GetUTF8String()});
        else
            fLabels[{cell, key.GetUTF8String()}] = value;
    }

    void CellsDeleted(const K2Vector<GridID>& cells) override
    {
        for (GridID cell : cells) {
            for (int32 n = 0; n < kAttributeCount; ++n) Set(cell, NthAttribute(n), PMString());
            for (const PMString& key : GetLabelKeys(cell)) SetLabel(cell, key, PMString());
        }
    }

    // The count, then each cell's grid ID, the attribute and its value; then the count of
    // labels, and each one's grid ID, key and value.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = static_cast<int32>(fValues.size());
        stream->XferInt32(count);
        int32 labels = static_cast<int32>(fLabels.size());
        if (!stream->IsReading()) {
            for (auto& [key, value] : fValues) {
                int32 cell = key.first, attribute = key.second;
                stream->XferInt32(cell);
                stream->XferInt32(attribute);
                value.ReadWrite(stream);
            }
            stream->XferInt32(labels);
            for (auto& [key, value] : fLabels) {
                int32 cell = key.first;
                PMString name(key.second.c_str(), PMString::kDontTranslateDuringCall);
                stream->XferInt32(cell);
                name.ReadWrite(stream);
                value.ReadWrite(stream);
            }
            return;
        }
        StreamUtil::CheckStoredCount(stream, count, 3 * StreamUtil::kInt32Bytes);
        fValues.clear();
        fLabels.clear();
        for (int32 i = 0; i < count; ++i) {
            int32 cell = 0, attribute = 0;
            PMString value;
            stream->XferInt32(cell);
            stream->XferInt32(attribute);
            value.ReadWrite(stream);
            if (IsAttribute(attribute) && attribute != kLabel) fValues[{cell, static_cast<eAttribute>(attribute)}] = value;
        }
        stream->XferInt32(labels);
        StreamUtil::CheckStoredCount(stream, labels, 3 * StreamUtil::kInt32Bytes);
        for (int32 i = 0; i < labels; ++i) {
            int32 cell = 0;
            PMString key, value;
            stream->XferInt32(cell);
            key.ReadWrite(stream);
            value.ReadWrite(stream);
            if (!value.IsEmpty()) fLabels[{cell, key.GetUTF8String()}] = value;
        }
    }

private:
    std::map<std::pair<GridID, eAttribute>, PMString> fValues;
    // The label attribute is the one under kLabelKey.
    std::map<std::pair<GridID, std::string>, PMString> fLabels;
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
    case kRotation: return "rotation";
    default: break;
    }
    static const std::map<int32, std::string> names = [] {
        std::map<int32, std::string> all;
        for (const auto& [property, name] : {std::pair{kStrokeWeight, "stroke"}, std::pair{kStrokeColor, "stroke-colour"},
                                             std::pair{kStrokeTint, "stroke-tint"}, std::pair{kInset, "inset"}})
            for (int32 edge = kLeftEdge; edge <= kBottomEdge; ++edge)
                all[property + edge] = std::string(kEdges[edge]) + "-" + name;
        return all;
    }();
    const auto found = names.find(attribute);
    return found == names.end() ? "" : found->second.c_str();
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableCellAttributes, kTableCellAttributesImpl)
