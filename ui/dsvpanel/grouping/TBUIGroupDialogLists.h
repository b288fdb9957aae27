#pragma once
// The grouping dialog's two lists and the controls of the selected level, shared by its
// controller (which fills them when the dialog opens) and its observer (which refills them
// after every edit). Every operation takes the dialog's panel, which carries the working
// copy, the view's UID data and the widget utilities, and stops quietly at a missing part.

#include "ITBDSVGroupOptions.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <vector>

class IControlView;
class IPMUnknown;
class ITBTableController;
class ITBUITableController;
class TBUIColumnHeaderRow;
class TBUIGroupOptionsRow;

class TBUIGroupDialogLists {
public:
    // The widgets of dialog 300.
    static constexpr WidgetID kFieldsList{0x8cc02};
    static constexpr WidgetID kFilterBox{0xe54b2};
    static constexpr WidgetID kAddButton{0x8cca7};
    static constexpr WidgetID kLevelsList{0x8cca6};
    static constexpr WidgetID kLevelsScrollBar{0xe5431};
    static constexpr WidgetID kRemoveButton{0x8cca8};
    static constexpr WidgetID kLevelField{0x8cca2};
    static constexpr WidgetID kLevelSecondText{0x8cca5};
    static constexpr WidgetID kAscending{0x8cca3};
    static constexpr WidgetID kDescending{0x8cca4};
    static constexpr WidgetID kDisplayCheck{0x8ccd7};
    static constexpr WidgetID kDisplayList{0x8ccd6};
    static constexpr WidgetID kSortCheck{0xe5418};
    static constexpr WidgetID kSortList{0xe5419};
    static constexpr WidgetID kLevelControls{0x8ccd8};
    static constexpr WidgetID kHideSingleEmpty{0x146c8e};
    // The sort value that asks for the data source's order before grouping.
    static constexpr const char* kSortAsFileKey = "0x53500kTBSortAsFilePriorToGroupTextKey";

    // A list widget with its two table controllers (one reference each).
    struct Table {
        IControlView* fView = nullptr;
        ITBTableController* fModel = nullptr;
        ITBUITableController* fController = nullptr;
        Table() = default;
        Table(const Table&) = delete;
        Table& operator=(const Table&) = delete;
        ~Table();
        explicit operator bool() const { return fView && fModel && fController; }
    };
    static bool FindTable(IPMUnknown* dialog, const WidgetID& id, Table& table);

    // The view the dialog edits (from its UID data) and its column names in column order.
    static UIDRef GetView(IPMUnknown* dialog);
    static std::vector<PMString> GetColumnNames(IPMUnknown* dialog);

    // The first selected row of either list, borrowed from its table, or nil.
    static TBUIColumnHeaderRow* GetSelectedField(IPMUnknown* dialog);
    static TBUIGroupOptionsRow* GetSelectedLevelRow(IPMUnknown* dialog);
    // The selected level's row with a copy of its criteria from the working copy; nil for
    // none, a filler row or a field the working copy does not group by.
    static TBUIGroupOptionsRow* GetSelectedLevel(IPMUnknown* dialog, ITBDSVGroupOptions::GroupCriteria& criteria);

    static void FillAvailableFields(IPMUnknown* dialog);
    // Sorts the available fields by `position` (0 ascending, 1 descending, 2 column order)
    // and moves the position on.
    static void SortAvailableFields(IPMUnknown* dialog, int32& position);
    static void RebuildLevelsList(IPMUnknown* dialog, bool16 reset);
    static void UpdateLevelDetails(IPMUnknown* dialog);
    static void FillDisplayFieldList(IPMUnknown* dialog);
    static void FillSortFieldList(IPMUnknown* dialog);
    static void UpdateControlStates(IPMUnknown* dialog);
    static void Refresh(const Table& table);
};
