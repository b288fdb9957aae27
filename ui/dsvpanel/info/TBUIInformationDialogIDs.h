/*
 * Gives names to the dialog's widget IDs and computes those of the parameter rows from the row
 * number. The controller fills, shows and moves widgets by these names, and the observer attaches
 * to the buttons among them.
 */
#pragma once
// The widgets of the panel information dialog (resource kTBUIInformationDialogResourceID),
// shared by its controller, its observer and its resource.

#include "ui/UIIDs.h"

namespace TBUIInfo {
constexpr WidgetID kProjectName{0x8cc64};
constexpr WidgetID kSpecifier{0x8cc65};
constexpr WidgetID kCached{0x8cc78};
constexpr WidgetID kObtainedOn{0x8cc95};
constexpr WidgetID kRecordCount{0x8cc6b};
constexpr WidgetID kUpdatedCount{0x8cc67};
constexpr WidgetID kInsertedCount{0x8cc68};
constexpr WidgetID kDeletedCount{0x8cc66};
constexpr WidgetID kPlacedCount{0x8cc6a};
constexpr WidgetID kDifferentCount{0x8cc69};
constexpr WidgetID kViewCount{0x8ccf4};
constexpr WidgetID kShowUpdated{0x8cc6d};
constexpr WidgetID kShowDeleted{0x8cc6e};
constexpr WidgetID kShowInserted{0x8cc6f};
constexpr WidgetID kSynchronize{0x8cc72};
constexpr WidgetID kSynchronizeWithDocument{0x8cc73};
constexpr WidgetID kShowPlaced{0x8cc74};
constexpr WidgetID kShowDifferences{0x8cc75};
constexpr WidgetID kEditConfiguration{0x8cc76};
constexpr WidgetID kSaveViewDefaults{0x8cc7b};
constexpr WidgetID kDeleteProject{0x8cc7d};
constexpr WidgetID kPurge{0x8cc8a};
constexpr WidgetID kReport{0x8ccab};
constexpr WidgetID kPackage{0x146c69};
constexpr WidgetID kApplyParameters{0xe5454};
constexpr WidgetID kProviderOption{0xe542c};
constexpr WidgetID kTopAnchor{0xa42c0};
constexpr WidgetID kParametersGroup{0xe544b};
// In order from top to bottom; ResizeDialog stacks them below the parameters group in this order.
constexpr WidgetID kLowerGroups[3] = {WidgetID(0xe5448), WidgetID(0xe5449), WidgetID(0xe544a)};
// Raising this needs new IDs: row 4 would give its label 0xe5454, which is kApplyParameters.
constexpr int32 kMaxCustomParameters = 4;
// Labels and values alternate, hence the step of 2: row 1 has its label at 0xe544e and its value
// at 0xe544f. Rows run from 0 to kMaxCustomParameters - 1.
inline WidgetID ParameterLabel(int32 row) { return WidgetID(0xe544c + 2 * row); }
inline WidgetID ParameterValue(int32 row) { return WidgetID(0xe544d + 2 * row); }
inline WidgetID ParameterList(int32 row) { return WidgetID(0xa42b6 + row); }
}  // namespace TBUIInfo
