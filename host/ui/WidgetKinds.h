#pragma once
// The kind of a widget, as dumps and records name it: the kind of the nearest host widget
// class its class derives from ("widget" when none).

#include "objectmodel/IDs.h"

#include <string>

class IPMUnknown;

namespace WidgetKinds {
std::string GetKindName(ClassID cls);
std::string GetKindName(const IPMUnknown* widget);
// Whether the widget's class is, or derives from, `hostClass`.
bool IsOfClass(const IPMUnknown* widget, ClassID hostClass);
}  // namespace WidgetKinds
