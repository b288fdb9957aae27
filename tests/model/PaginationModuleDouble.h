#pragma once
// Tests reach the companion pagination module through its stand-in: a plug-in that gives
// every spline ITBPaginationPageItemAttributes, set per item through Of(item). Link
// tz_pagination_module and return GetPlugIn() from ExtraPlugIns.

#include "PaginationModuleStandIn.h"

using PaginationModuleDouble = PaginationModuleStandIn;
