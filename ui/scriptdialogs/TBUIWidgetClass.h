/*
 * Declares the widget classes that turn control values into host views. A subclass supplies the
 * boss class, the resource and the way to fill the view, and the base class's Create calls for
 * them in that order. Parent and flags are to be set before Create, as the setters store values
 * and do not touch a view that already exists. Afterwards the object still answers for its
 * control: its ID, script and data can be read back.
 */
#pragma once
// The widgets of a shown script dialog: one plain object per control of its description, each
// making one host view in the dialog's panel (or in its group's panel) and filling it from its
// own copy of the control's values. The dialog's observer keeps them, in step with the
// controls, to match host changes to controls and to read values back.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

#include <string>

class IControlView;
class IPanelControlData;

// Which fields matter depends on the widget: fMenuItems and fSelectedIndex serve the drop-down
// menu, fState the check box, fHyperlink the link text, and fAlign static text, group titles
// included.
struct TBUIWidgetData {
    TBUIWidgetData() { Reset(); }
    void Reset();

    std::string fID;
    PMString fText;
    K2Vector<PMString> fMenuItems;
    int16 fState = 0;
    std::string fAlign;
    PMString fHyperlink;
    // 1-based; 0 when none.
    int32 fSelectedIndex = 0;
};

class TBUIWidgetClass {
public:
    // The kinds of widget: 1 to 12 as the controls' kinds, 13 the Panorama's scroll bar.
    enum eType : int32 { kVScrollBarType = 13 };

    TBUIWidgetClass(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    // Leaves the host view in the panel. The group title and the Panorama's scroll bar depend on
    // this, as both are made through local objects that are gone when InitializeView returns.
    virtual ~TBUIWidgetClass() = default;
    TBUIWidgetClass(const TBUIWidgetClass&) = delete;
    TBUIWidgetClass& operator=(const TBUIWidgetClass&) = delete;

    virtual ClassID GetClassID() const = 0;
    virtual RsrcID GetRsrcID() const = 0;
    // Create calls this after AddToPanel, with the view's frame, visibility and enabled state
    // already set. Create does not look at the result.
    virtual int16 InitializeView(IControlView* view) = 0;
    virtual void AddToPanel(IControlView* view);
    virtual void Create();

    int32 GetType() const { return fType; }
    WidgetID GetWidgetID() const { return fWidgetID; }
    // Set by groups alone; in the other widgets it stays a default ID.
    WidgetID GetTitleWidgetID() const { return fTitleWidgetID; }
    const TBUIWidgetData* GetData() const { return &fData; }
    // Gives the widget's own copy to write to. The view does not follow such a change by itself.
    TBUIWidgetData* GetData() { return &fData; }
    const PMRect& GetFrame() const { return fFrame; }
    void SetScript(const PMString& script) { fScript = script; }
    const PMString& GetScript() const { return fScript; }
    void SetScriptRef(int32 reference) { fScriptRef = reference; }
    int32 GetScriptRef() const { return fScriptRef; }
    void SetParentWidgetID(const WidgetID& id) { fParentWidgetID = id; }
    WidgetID GetParentWidgetID() const { return fParentWidgetID; }
    int16 GetEnabled() const { return fEnabled; }
    void SetEnabled(int16 enabled) { fEnabled = enabled; }
    int16 GetVisible() const { return fVisible; }
    void SetVisible(int16 visible) { fVisible = visible; }
    int16 GetVScroll() const { return fVScroll; }
    // To be set before Create, which then narrows the frame by the bar's width for whatever widget
    // has the flag; CCustomWidget is the one that puts a bar into the gap.
    void SetVScroll(int16 vscroll) { fVScroll = vscroll; }
    int16 GetMultiSelect() const { return fMultiSelect; }
    // Independent of fSingleSelect, which starts as 1: setting one does not clear the other.
    void SetMultiSelect(int16 multi) { fMultiSelect = multi; }
    int16 GetSingleSelect() const { return fSingleSelect; }
    void SetSingleSelect(int16 single) { fSingleSelect = single; }
    int32 GetStepAmount() const { return fStepAmount; }
    void SetStepAmount(int32 step) { fStepAmount = step; }
    // 1 once AddToPanel has put the view into a panel. It stays 0 for OK and Cancel, whose buttons
    // are in the dialog beforehand, and for a widget whose group was not found.
    int16 IsAdded() const { return fAdded; }

protected:
    // Puts fText into the view's text, untranslated.
    void SetViewText(IControlView* view) const;

    IPanelControlData* fPanel;
    TBUIWidgetData fData;
    WidgetID fWidgetID;
    WidgetID fTitleWidgetID;
    // Starts as the caller's frame. With fVScroll set, Create cuts 16 units off the right, so
    // GetFrame then answers the view's frame without the bar.
    PMRect fFrame;
    // Set by the constructors. The most derived one runs last and decides: a Cancel button goes
    // through 2 and 3 before it ends as 4.
    int32 fType = 0;
    PMString fScript;
    // While this is not valid the widget goes straight into fPanel; otherwise it goes into the
    // group with this ID.
    WidgetID fParentWidgetID;
    int16 fAdded = 0;
    int32 fScriptRef = 0;
    int16 fEnabled = 1;
    int16 fVisible = 1;
    int16 fVScroll = 0;
    int16 fMultiSelect = 0;
    int16 fSingleSelect = 1;
    int32 fStepAmount = 0;
};

class CEditBoxWidget : public TBUIWidgetClass {
public:
    CEditBoxWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(102); }
    int16 InitializeView(IControlView* view) override;
};

// Differs from the plain edit box in boss class and kind; the resource and the filling of the text
// are inherited.
class CEditBoxPasswordWidget : public CEditBoxWidget {
public:
    CEditBoxPasswordWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                           const PMRect& frame);
    ClassID GetClassID() const override;
};

class CButtonWidget : public TBUIWidgetClass {
public:
    CButtonWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(104); }
    int16 InitializeView(IControlView* view) override;
};

// The dialog's own OK (or Cancel) button, shown, enabled and moved to the frame; a title other
// than "ok" ("cancel") replaces its label.
class COkButtonWidget : public CButtonWidget {
public:
    COkButtonWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    void Create() override;

protected:
    void CreateDialogButton(const WidgetID& button, const char* ownTitle);
};

// Shares the OK button's handling and differs in the host button it looks up and in the title that
// leaves the label alone.
class CCancelButtonWidget : public COkButtonWidget {
public:
    CCancelButtonWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                        const PMRect& frame);
    ClassID GetClassID() const override;
    void Create() override;
};

class CStaticTextWidget : public TBUIWidgetClass {
public:
    CStaticTextWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(101); }
    int16 InitializeView(IControlView* view) override;

protected:
    void SetAlignment(IControlView* view) const;
};

// Uses the static text's resource and alignment, and adds a link target and the hyperlink
// attribute when the view is filled.
class CHyperlinkTextWidget : public CStaticTextWidget {
public:
    CHyperlinkTextWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                         const PMRect& frame);
    ClassID GetClassID() const override;
    int16 InitializeView(IControlView* view) override;
};

class CDropDownMenuWidget : public TBUIWidgetClass {
public:
    CDropDownMenuWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                        const PMRect& frame);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(120); }
    int16 InitializeView(IControlView* view) override;
};

class CCheckBoxWidget : public TBUIWidgetClass {
public:
    CCheckBoxWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(105); }
    int16 InitializeView(IControlView* view) override;
};

// Needs a second widget ID for its title, which is a static text view of its own inside the group.
class CGroupWidget : public TBUIWidgetClass {
public:
    CGroupWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame,
                 const WidgetID& titleID);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(103); }
    int16 InitializeView(IControlView* view) override;
};

// Has nothing to fill: the data it carries does not show in the view.
class CSeparatorWidget : public TBUIWidgetClass {
public:
    CSeparatorWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(4); }
    int16 InitializeView(IControlView*) override { return 1; }
};

// CCustomWidget makes this beside its own view, on the strip that Create took off the Panorama's
// frame.
class CVScrollBarWidget : public TBUIWidgetClass {
public:
    CVScrollBarWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(109); }
    int16 InitializeView(IControlView*) override { return 1; }
};

// The Panorama view; with a vertical scroll bar the bar takes the right 16 units of the frame.
class CCustomWidget : public TBUIWidgetClass {
public:
    CCustomWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id, const PMRect& frame);
    ClassID GetClassID() const override;
    RsrcID GetRsrcID() const override { return RsrcID(0); }
    int16 InitializeView(IControlView* view) override;
};
