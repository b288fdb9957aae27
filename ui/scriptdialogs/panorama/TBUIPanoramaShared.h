#pragma once
// What the Panorama view, its observer and its event handler find from the view: the
// Panorama data and the panel of the nearest parents that carry them, and the scroll bars.

#include "objectmodel/IDs.h"

class ICounterControlData;
class IPanelControlData;
class IPMUnknown;
class ITBEPanoramaData;

namespace TBUIPanoramaShared {

constexpr WidgetID kViewID{0x8CC02};
constexpr WidgetID kVerticalBarID{0x8CC04};
constexpr WidgetID kHorizontalBarID{0x8CC05};

// Each a new reference, or nil.
ITBEPanoramaData* QueryData(const IPMUnknown* view);
IPanelControlData* QueryPanel(const IPMUnknown* view);
ICounterControlData* QueryBar(const IPanelControlData* panel, const WidgetID& id);

}  // namespace TBUIPanoramaShared
