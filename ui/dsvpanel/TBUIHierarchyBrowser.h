#pragma once
// The hierarchy browser of a data source panel (kTBUIHierarchyBrowserWidgetBoss): its data,
// its data source and its view, with the scroll bar of the panel it follows.

#include "ui/UIIDs.h"

constexpr WidgetID kTBUIHierarchyBrowserScrollBarID{0x146d18};  // number of our choosing
