#pragma once
// The host's switcher of selectable dialogs, and the base of the plug-ins' own. The panels'
// titles go into the dialog's selection list: a list box, or a tree view listing each panel
// as an integer node (IntNodeID: the panel's index) under its root. A derived switcher may
// show the list its own way through the selection-list operations.

#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/ISelectableDialogSwitcher.h"

#include <vector>

class CSelectableDialogSwitcher : public CPMUnknown<ISelectableDialogSwitcher> {
public:
    explicit CSelectableDialogSwitcher(IPMUnknown* boss) : CPMUnknown<ISelectableDialogSwitcher>(boss) {}
    ~CSelectableDialogSwitcher() override;

    void SetDialogServiceID(ServiceID service, const WidgetID& groupPanel, const WidgetID& selectionList,
                            const WidgetID& title) override;
    ServiceID GetDialogServiceID() const override { return fService; }
    WidgetID GetSelectionListWidgetID() const override { return fList; }
    void LoadDialogPanels() override;
    int32 GetNumDialogPanels() const override { return static_cast<int32>(fPanels.size()); }
    WidgetID GetPanelWidgetID(int32 index) const override;
    IControlView* GetDialogPanel(const WidgetID& id) const override;
    bool16 SwitchDialogPanelByID(const WidgetID& id) override;
    bool16 SwitchDialogPanel(int32 index, bool16 selectInList = kTrue) override;
    WidgetID GetCurrentPanelWidgetID() const override { return fShown ? fShown->GetWidgetID() : kInvalidWidgetID; }
    void SetInitialPanel(const WidgetID& id) override { fInitial = id; }
    WidgetID GetInitialPanel() const override { return fInitial; }
    void DetachPanels() override;
    void ShowDialogPanel(const WidgetID& id, bool16 show) override;
    bool16 IsDialogPanelOffered(const WidgetID& id) const override;

    // The title of panel `index` as the selection list shows it; empty outside the panels.
    virtual PMString GetListItemName(int32 index) const;
    virtual int32 GetListItemCount() const;

protected:
    // Called once per panel as the panels are made, after the panel is counted.
    virtual void AddListItem(const PMString& title);
    // Shows entry `index` selected in the list, telling no one.
    virtual void SelectListItem(int32 index);
    // The selection list widget (borrowed), or null.
    IControlView* GetSelectionList() const;

private:
    int32 IndexOf(const WidgetID& id) const;
    std::vector<ClassID> OrderedCreators() const;

    ServiceID fService;
    WidgetID fGroup = kSelectableDialogGroupPanelWidgetID;
    WidgetID fList = kSelectableDialogSelectionListWidgetID;
    WidgetID fTitle = kSelectableDialogTitleWidgetID;
    bool fLoaded = false;
    std::vector<InterfacePtr<IControlView>> fPanels;
    InterfacePtr<IControlView> fShown;
    InterfacePtr<IControlView> fAttached;
    WidgetID fInitial;
    int32 fTreeItems = 0;
    std::vector<WidgetID> fWithdrawn;
};
