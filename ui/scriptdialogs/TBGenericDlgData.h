/*
 * Holds one IGenericDlgData and opens it to the dialog's code in two ways: through typed
 * accessors, and as a whole through GetDlgData. Both work on the same object, so a change made
 * through one shows at once in the other. Index access goes through range checks and gives null
 * outside the list, while the list getters hand out the live containers.
 */
#pragma once
// The script dialog boss's own description (ITBGenericDlgData): a copy of the model's, which
// the dialog's widgets keep current and the dialog service copies back when it closes.

#include "IGenericDlgData.h"
#include "ITBGenericDlgData.h"

#include "objectmodel/CPMUnknown.h"

class TBGenericDlgData : public CPMUnknown<ITBGenericDlgData> {
public:
    explicit TBGenericDlgData(IPMUnknown* boss);
    ~TBGenericDlgData() override;

    // Points into this object's own data, as the three getters below do: changes to the list
    // change the description, and the pointer must not outlive this object.
    Controls* GetControls() override { return &fData.fControls; }
    Controls* GetCustomDraws() override { return &fData.fCustomRows; }
    Controls* GetUpdates() override { return &fData.fPendingChanges; }
    Widgets* GetWidgets() override { return &fData.fWidgets; }
    // Null stands for an index out of range as well as for an empty entry, so callers test the
    // result.
    TBUIControl* GetControl(int32 index) const override { return At(fData.fControls, index); }
    int32 GetControlCount() const override { return static_cast<int32>(fData.fControls.size()); }
    TBUIControl* GetUpdate(int32 index) const override { return At(fData.fPendingChanges, index); }
    int32 GetUpdateCount() const override { return static_cast<int32>(fData.fPendingChanges.size()); }
    void ClearUpdates() override;
    TBUIControl* GetCustomDraw(int32 index) const override { return At(fData.fCustomRows, index); }
    int32 GetCustomDrawCount() const override { return static_cast<int32>(fData.fCustomRows.size()); }
    void ClearCustomDraws() override;
    // Keeps the pointer itself, not a copy, so the widget must live as long as it is listed.
    void AddWidget(TBUIWidgetClass* widget) override { fData.fWidgets.push_back(widget); }
    TBUIWidgetClass* GetWidget(int32 index) const override;
    int32 GetWidgetCount() const override { return static_cast<int32>(fData.fWidgets.size()); }
    // Forgets the pointers without deleting the widgets, unlike ClearUpdates and ClearCustomDraws,
    // which delete their entries.
    void ClearWidgets() override { fData.fWidgets.clear(); }
    void SetUpdates(const IGenericDlgData* source) override;
    void AppendUpdates(const IGenericDlgData* source) override;
    void AppendCustomDraws(const IGenericDlgData* source) override;
    void CopyFrom(const IGenericDlgData* source) override;
    IGenericDlgData* GetDlgData() override { return &fData; }
    lua_State* GetLuaState() const override { return fData.fLuaState; }
    void SetResult(int16 result) override { fData.fResult = result; }
    int16 GetResult() const override { return static_cast<int16>(fData.fResult); }
    PMPoint GetSize() const override { return fData.fSize; }
    PMString GetTitle() const override { return fData.fTitle; }
    PMString GetValidateScript() const override { return fData.fValidateScript; }
    int32 GetValidateRef() const override { return fData.fValidateCallback; }
    int16 IsOpen() const override { return fData.fShown ? 1 : 0; }
    // Any value but 0 counts as open: after SetOpen(5), IsOpen returns 1.
    void SetOpen(int16 open) override { fData.fShown = open ? kTrue : kFalse; }
    void SetDialogPanel(IControlView* panel) override { fData.fDialogObserver = panel; }
    // The cast checks nothing at run time, so code that sets this field through GetDlgData must
    // store an IControlView there. The same goes for GetDialog and IDialog.
    IControlView* GetDialogPanel() const override { return static_cast<IControlView*>(fData.fDialogObserver); }
    void SetDialog(IDialog* dialog) override { fData.fDialog = dialog; }
    IDialog* GetDialog() const override { return static_cast<IDialog*>(fData.fDialog); }

private:
    static TBUIControl* At(const Controls& list, int32 index)
    {
        // With three entries, indexes 0 to 2 give an entry, while -1 and 3 give null.
        return index >= 0 && index < static_cast<int32>(list.size()) ? list[index] : nullptr;
    }

    IGenericDlgData fData;
};
