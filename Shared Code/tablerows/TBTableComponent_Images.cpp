#include "TBTableComponent_Images.h"

#include "ITBField.h"
#include "ITBPreferences.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

namespace {

constexpr int32 kPreviewSizes[] = {80, 120, 160};
// The panel rows a component spans: one per this many points of preview.
constexpr int32 kPanelRowHeight = 20;

}  // namespace

int32 TBTableComponent_Images::GetPanelImagePreviewSize()
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return kPreviewSizes[0];
    const int32 size = preferences->GetPreviewSize();
    return size >= 0 && size < 3 ? kPreviewSizes[size] : size;
}

TBTableComponent_Images::TBTableComponent_Images(ITBProject*, ITBRecord* record, ITBField* field,
                                                 const PMString& columnName, int32 value, int32* leftPosition)
    : TBTableComponent(columnName, 0, 0, kPanelRowHeight, leftPosition), fField(field), fRecord(record), fValue(value)
{
    fPreviewSize = GetPanelImagePreviewSize();
    fRowCount = fPreviewSize / kPanelRowHeight;
    if (!fField) return;
    PMString selected;
    fField->GetImageList(fImagePaths, selected);
    // The last equal path wins.
    for (int32 i = 0; i < fImagePaths.Length(); ++i)
        if (fImagePaths[static_cast<size_t>(i)] == selected) fSelectedIndex = i;
}

bool16 TBTableComponent_Images::HitTest(ITBTableController* table, const PMRect& area)
{
    const double left = GetAdjustedDrawRect(table, nullptr).Left().GetValue();
    const double x = area.Left().GetValue();
    for (int32 i = 0; i < fImagePaths.Length(); ++i) {
        const double start = std::trunc(left + static_cast<double>(i) * fPreviewSize);
        if (x > start && x < start + fPreviewSize) return kTrue;
    }
    return kFalse;
}
