#pragma once
// The tabular data field dialog's observer (the registered name keeps its spelling): the data
// source choice, the four move buttons and the clicks of the two field tables. The chosen
// fields live in the dialog's string list, in their stored order; the observer keeps the
// names of the loaded data source's fields, and both tables are always rebuilt from the two.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CDialogObserver.h"

#include <vector>

class ITBFieldDefinition;
class ITBProject;

class TBUITablularDataDialogObserver : public CDialogObserver {
public:
    // The widgets of dialog 430.
    static constexpr WidgetID kDataSourceList{0x146c9d};
    static constexpr WidgetID kMatchFieldList{0x146c9e};
    static constexpr WidgetID kWithFieldList{0x146c9f};
    static constexpr WidgetID kChosenTable{0x146ca0};
    static constexpr WidgetID kChosenScrollBar{0x146ca1};
    static constexpr WidgetID kAvailableScrollBar{0x146ca2};
    static constexpr WidgetID kAvailableTable{0x146ca3};
    static constexpr WidgetID kAddButton{0x146ca4};
    static constexpr WidgetID kRemoveButton{0x146ca5};
    static constexpr WidgetID kAddAllButton{0xa4258};
    static constexpr WidgetID kRemoveAllButton{0xa4259};
    // The layout's own entries at the top of each drop-down, which name no field or source.
    static constexpr int32 kLayoutEntries = 2;

    explicit TBUITablularDataDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
    ~TBUITablularDataDialogObserver() override = default;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    // The definition the dialog edits and the chosen fields (the dialog's own list).
    ITBFieldDefinition* GetDefinition() const;
    K2Vector<PMString> GetChosen() const;
    void SetChosen(const K2Vector<PMString>& chosen);
    const std::vector<PMString>& GetAllFields() const { return fAllFields; }

    // The data source selected in the list: its fields, both tables from the start, its
    // match field list with the definition's match field selected.
    void LoadChosenDataSource();
    // Another data source picked: the chosen fields are emptied and it is loaded.
    void DataSourceChosen();
    void RebuildTables(bool16 resetScroll);
    void UpdateButtons();

    void AddAll();
    void RemoveAll();
    void AddSelected();
    void RemoveSelected();

    // The texts of the available table: the data source's fields less one entry per chosen
    // name, in the data source's order.
    static std::vector<PMString> AvailableFields(const std::vector<PMString>& all, const K2Vector<PMString>& chosen);

private:
    void Follow(bool16 attach);
    // The names of the rows selected in one table, in the model's order.
    std::vector<PMString> SelectedNames(const WidgetID& table) const;
    void DeselectAll(const WidgetID& table);
    // Fills the match list from `project`; false, with the message shown, when its names
    // cannot be read.
    bool FillMatchList(ITBProject* project);
    void SelectStoredMatchField();

    std::vector<PMString> fAllFields;
};
