#pragma once
// The hierarchy browser (kTBUIHierarchyBrowserWidgetBoss): its data (hierarchy/), its folder
// adaptor and its view, with the horizontal scroll bar of the dialog it sits in.

#include "ui/UIIDs.h"
