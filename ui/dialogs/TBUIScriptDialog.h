#pragma once
// The dialog a script builds, while it is shown: the host dialog made from the description's
// widgets, a live copy of the description that the widgets' values and the change requests
// keep current, and the script callbacks the widgets run. Its controller validates through the
// script, its observer runs the widgets' callbacks, its lists paint their rows through the
// script's draw methods.

#include "IGenericDlgData.h"

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"
#include "ui/CDialogController.h"
#include "ui/CDialogObserver.h"
#include "ui/CEventHandler.h"
#include "ui/DVControlView.h"

#include <map>
#include <string>
#include <vector>

class IControlView;
class IDialog;
class IPanelControlData;

class TBUIScriptDialog {
public:
    // The first widget's ID of a shown script dialog (numbers of our choosing); the first OK
    // and Cancel button take the dialog's own OK and Cancel IDs, so the scripted user's "ok"
    // and "cancel" press them.
    static constexpr uint32 kFirstWidgetID = 0x146d00;

    // Shows `data` modally and copies the outcome back; false when the dialog cannot be made.
    static bool16 Show(IGenericDlgData* data);
    // The shown script dialog `data` refers to, or nil (also for a dialog no longer shown).
    static TBUIScriptDialog* Of(const IGenericDlgData* data);
    // The shown script dialog whose panel or list is `widget`, or nil.
    static TBUIScriptDialog* OfPanel(const IPMUnknown* panel);
    static TBUIScriptDialog* OfList(const IControlView* list);

    // Applies and deletes the change requests of `data`.
    void ApplyChanges(IGenericDlgData& data);
    // Reads the widgets' values into the live description.
    void ReadValues();
    const IGenericDlgData& Live() const { return fLive; }
    void CloseCancelled();
    std::vector<std::string> RowIDs() const;

    // For the dialog's controller and observer.
    WidgetID Validate();
    void Finish(bool16 accepted);
    void Attach(class TBUIScriptDialogObserver* observer, IPanelControlData* panel);
    void Detach(class TBUIScriptDialogObserver* observer, IPanelControlData* panel);
    void WidgetChanged(IControlView* widget, MessageID message);
    // For the lists: paints the rows of `list` and answers a click at `where` (view coordinates).
    void PaintRows(IControlView* list, class IViewPort* viewPort, const class RectRegion* updateRegion);
    void ClickRow(IControlView* list, const PMPoint& where, bool16 doubleClick);

private:
    explicit TBUIScriptDialog(IDialog* dialog);
    ~TBUIScriptDialog();

    void Build();
    IControlView* MakeWidget(ITBGenericDlgData::TBUIControl& control, int32 position);
    PMRect FrameOf(const ITBGenericDlgData::TBUIControl& control) const;
    void ApplyUpdate(const ITBGenericDlgData::TBUIUpdateControl& update);
    ITBGenericDlgData::TBUIControl* ControlOf(const IControlView* widget) const;
    IControlView* WidgetOf(const std::string& id) const;
    std::vector<ITBGenericDlgData::TBUIControl*> RowsOf(const std::string& list) const;
    // Runs a callback with the DIALOG over the live description; an error shows one alert.
    bool16 RunCallback(const PMString& script, int32 reference, PMString* answer = nullptr);
    void Redraw(const std::string& list);

    IDialog* fDialog;
    IGenericDlgData fLive;
    std::map<std::string, WidgetID> fWidgetIDs;
    std::map<uint32, std::string> fWidgetNames;
    bool fDrawFailureShown = false;
};

class TBUIScriptDialogController : public CDialogController {
public:
    explicit TBUIScriptDialogController(IPMUnknown* boss) : CDialogController(boss) {}
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;
};

class TBUIScriptDialogObserver : public CDialogObserver {
public:
    explicit TBUIScriptDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};

// A custom list: its rows painted by the script, one under the other.
class TBUIScriptListView : public DVControlView {
public:
    explicit TBUIScriptListView(IPMUnknown* boss) : DVControlView(boss) {}
    void Draw(IViewPort* viewPort, const RectRegion* updateRegion) override;
};

class TBUIScriptListEventHandler : public CEventHandler {
public:
    explicit TBUIScriptListEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}
    bool16 LButtonDn(IEvent* event) override { return Click(event, kFalse); }
    bool16 ButtonDblClk(IEvent* event) override { return Click(event, kTrue); }

private:
    bool16 Click(IEvent* event, bool16 doubleClick);
};
