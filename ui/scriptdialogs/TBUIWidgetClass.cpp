/*
 * Turns a control's values into a host view. The base class's Create makes the view from the class
 * ID and resource ID the subclass answers, gives it its ID, state and frame, adds it to the panel
 * or its group's panel, and then lets InitializeView fill it from fData. A group's title and a
 * Panorama's scroll bar are widgets too, made inside their owner's InitializeView. The OK and
 * Cancel widgets replace Create and rework buttons the dialog already has.
 */
#include "TBUIWidgetClass.h"

#include "TBUIUntranslated.h"

#include "TBUIID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IObserver.h"
#include "ui/IControlView.h"
#include "ui/IDropDownListController.h"
#include "ui/IGroupPanelAttributes.h"
#include "ui/IPanelControlData.h"
#include "ui/IStaticTextAttributes.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/UIIDs.h"

#include <strings.h>

namespace {

// One fixed ID, so a panel can tell just one such bar by it. It lies below
// kScriptDialogFirstWidgetID (0xE544B), so IDs handed out from there upwards do not meet it.
constexpr WidgetID kWidgetVScrollBarID{0x8cc04};
constexpr PMReal kWidgetScrollBarWidth = 16;

// strcasecmp works on the UTF-8 bytes, so ASCII letters alone can be relied on to match in either
// case.
bool WidgetSameIgnoringCase(const PMString& a, const char* b)
{
    return strcasecmp(a.GetUTF8String().c_str(), b) == 0;
}

}  // namespace

// The empty values have meaning to the subclasses: an empty fAlign keeps the view's alignment, and
// fSelectedIndex 0 lets fText choose the menu row.
void TBUIWidgetData::Reset()
{
    fID.clear();
    fText.clear();
    fHyperlink.clear();
    fAlign.clear();
    fMenuItems.clear();
    fState = 0;
    fSelectedIndex = 0;
}

// Copies the data, so later changes to the caller's values do not reach this widget. The panel is
// kept as a plain pointer and must outlive the calls that use it.
TBUIWidgetClass::TBUIWidgetClass(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                 const PMRect& frame)
    : fPanel(panel), fData(data), fWidgetID(id), fFrame(frame)
{
}

void TBUIWidgetClass::SetViewText(IControlView* view) const
{
    InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA);
    if (text) text->SetString(TBUIUntranslated(fData.fText));
}

// Reads the flags and the parent ID as they stand now, so they must be set first. Without a panel,
// or when no object is made, it returns with fAdded still 0.
void TBUIWidgetClass::Create()
{
    if (!fPanel) return;
    InterfacePtr<IControlView> view(static_cast<IControlView*>(CreateObject(GetClassID(), IID_ICONTROLVIEW)));
    if (!view) return;
    view->SetFrameBinding(0);
    view->SetRsrcPluginID(kTBUIPluginID);
    view->SetRsrcID(GetRsrcID());
    view->SetWidgetID(fWidgetID);
    view->Show(fVisible);
    view->Enable(fEnabled, kTrue);
    // Gives up the right 16 units for the bar and keeps the narrower frame in fFrame, whose right
    // edge InitializeView then takes as the bar's left. A right edge of 210 becomes 194, and the
    // bar runs from 194 to 210. Each further Create would narrow it again.
    if (fVScroll) fFrame.Right() = fFrame.Right() - kWidgetScrollBarWidth;
    view->SetFrame(fFrame, kTrue);
    view->DoPostCreate();
    // Must come before InitializeView: a group's title is added by finding the group in the panel,
    // so the group has to be there already.
    AddToPanel(view);
    InitializeView(view);
}

void TBUIWidgetClass::AddToPanel(IControlView* view)
{
    if (!fPanel || !view || fAdded) return;
    if (!fParentWidgetID.IsValid()) {
        fPanel->AddWidget(view, -1, kTrue);
        fAdded = 1;
        return;
    }
    // The group must have been created before its members. If it is not found, the widget stays
    // out of the panel with fAdded 0, though Create still goes on to fill the view.
    InterfacePtr<IPanelControlData> group(fPanel->FindWidget(fParentWidgetID, 9999), IID_IPANELCONTROLDATA);
    if (!group) return;
    group->AddWidget(view, -1, kTrue);
    fAdded = 1;
}

CEditBoxWidget::CEditBoxWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                               const PMRect& frame)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = 1;
}

// The plug-in's own edit box: it tells every change as it is typed.
ClassID CEditBoxWidget::GetClassID() const
{
    return kTBUIEditBoxWidgetBoss;
}

int16 CEditBoxWidget::InitializeView(IControlView* view)
{
    if (!view) return 1;
    SetViewText(view);
    return 1;
}

CEditBoxPasswordWidget::CEditBoxPasswordWidget(IPanelControlData* panel, const TBUIWidgetData& data,
                                               const WidgetID& id, const PMRect& frame)
    : CEditBoxWidget(panel, data, id, frame)
{
    fType = 10;
}

ClassID CEditBoxPasswordWidget::GetClassID() const
{
    return kPasswordEditBoxWidgetBoss;
}

CButtonWidget::CButtonWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                             const PMRect& frame)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = 2;
}

ClassID CButtonWidget::GetClassID() const
{
    return kButtonWidgetBoss;
}

int16 CButtonWidget::InitializeView(IControlView* view)
{
    if (view) SetViewText(view);
    return 1;
}

COkButtonWidget::COkButtonWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                 const PMRect& frame)
    : CButtonWidget(panel, data, id, frame)
{
    fType = 3;
}

// Looks the button up by its host ID instead of making a view, so fWidgetID is not put on it and
// fAdded stays 0. If the panel has no such button, nothing happens.
void COkButtonWidget::CreateDialogButton(const WidgetID& button, const char* ownTitle)
{
    if (!fPanel) return;
    IControlView* view = fPanel->FindWidget(button, 9999);
    if (!view) return;
    // The dialog cannot close without it: whatever the script said, it shows and takes clicks.
    view->Show(kTrue);
    view->Enable(kTrue, kTrue);
    view->SetFrame(fFrame, kTrue);
    // A title that merely repeats the host's own, in whatever case, keeps the label: "OK" changes
    // nothing, "Export" replaces it.
    if (!WidgetSameIgnoringCase(fData.fText, ownTitle)) InitializeView(view);
}

void COkButtonWidget::Create()
{
    CreateDialogButton(kOKButtonWidgetID, "ok");
}

CCancelButtonWidget::CCancelButtonWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                         const PMRect& frame)
    : COkButtonWidget(panel, data, id, frame)
{
    fType = 4;
}

ClassID CCancelButtonWidget::GetClassID() const
{
    return kCancelButtonWidgetBoss;
}

void CCancelButtonWidget::Create()
{
    CreateDialogButton(kCancelButtonWidgetID, "cancel");
}

CStaticTextWidget::CStaticTextWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                     const PMRect& frame)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = 5;
}

ClassID CStaticTextWidget::GetClassID() const
{
    return kStaticTextWidgetBoss;
}

void CStaticTextWidget::SetAlignment(IControlView* view) const
{
    // Empty text keeps the alignment the view came with. Otherwise the words are matched exactly,
    // case included, and whatever is neither "right" nor "centre" means left.
    if (fData.fAlign.empty()) return;
    InterfacePtr<IStaticTextAttributes> attributes(view, IID_ISTATICTEXTATTRIBUTES);
    if (!attributes) return;
    const int32 alignment = fData.fAlign == "right"    ? IStaticTextAttributes::kAlignRight
                            : fData.fAlign == "centre" ? IStaticTextAttributes::kAlignCenter
                                                       : IStaticTextAttributes::kAlignLeft;
    attributes->SetAlignment(alignment);
}

int16 CStaticTextWidget::InitializeView(IControlView* view)
{
    if (!view) return 1;
    SetViewText(view);
    SetAlignment(view);
    return 1;
}

CHyperlinkTextWidget::CHyperlinkTextWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                           const PMRect& frame)
    : CStaticTextWidget(panel, data, id, frame)
{
    fType = 11;
}

ClassID CHyperlinkTextWidget::GetClassID() const
{
    return kHyperlinkTextWidgetBoss;
}

int16 CHyperlinkTextWidget::InitializeView(IControlView* view)
{
    if (!view) return 1;
    SetViewText(view);
    // The link target uses the same interface type as the label but another interface ID, so the
    // two texts are held apart.
    InterfacePtr<ITextControlData> target(view, IID_ILINKTARGETDATA);
    if (target) target->SetString(TBUIUntranslated(fData.fHyperlink));
    InterfacePtr<IStaticTextAttributes> attributes(view, IID_ISTATICTEXTATTRIBUTES);
    if (attributes) attributes->SetHyperlink(kTrue);
    SetAlignment(view);
    return 1;
}

CDropDownMenuWidget::CDropDownMenuWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                         const PMRect& frame)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = 6;
}

ClassID CDropDownMenuWidget::GetClassID() const
{
    return kDropDownListWidgetBoss;
}

int16 CDropDownMenuWidget::InitializeView(IControlView* view)
{
    if (!view) return 1;
    InterfacePtr<IStringListControlData> entries(view, IID_ISTRINGLISTCONTROLDATA);
    int32 chosen = 0;
    for (int32 i = 0; entries && i < static_cast<int32>(fData.fMenuItems.size()); ++i) {
        const PMString item = TBUIUntranslated(fData.fMenuItems[i]);
        // The loop does not stop at a match, so the last of several equal entries wins: with "A4",
        // "Letter", "letter" and the text "LETTER", chosen ends as 2.
        if (!fData.fText.empty() && WidgetSameIgnoringCase(item, fData.fText.GetUTF8String().c_str())) chosen = i;
        entries->AddString(item, IStringListControlData::kEnd, kTrue, kTrue);
    }
    // An index beats the text. It is 1-based while the controller's rows start at 0, so 3 selects
    // row 2. It is not limited here and must lie within the list.
    if (fData.fSelectedIndex > 0) chosen = fData.fSelectedIndex - 1;
    InterfacePtr<IDropDownListController> menu(view, IID_IDROPDOWNLISTCONTROLLER);
    if (menu) menu->Select(chosen);
    return 1;
}

CCheckBoxWidget::CCheckBoxWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                 const PMRect& frame)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = 7;
}

ClassID CCheckBoxWidget::GetClassID() const
{
    return kCheckBoxWidgetBoss;
}

int16 CCheckBoxWidget::InitializeView(IControlView* view)
{
    if (!view) return 1;
    SetViewText(view);
    InterfacePtr<ITriStateControlData> state(view, IID_ITRISTATECONTROLDATA);
    if (!state) return 1;
    // Any nonzero fState counts as ticked.
    state->SetState(fData.fState ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected);
    // Through selected and back, so that the box is told it is cleared whatever it started as.
    if (!fData.fState) {
        state->SetState(ITriStateControlData::kSelected);
        state->SetState(ITriStateControlData::kUnselected);
    }
    return 1;
}

CGroupWidget::CGroupWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                           const PMRect& frame, const WidgetID& titleID)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = 8;
    fTitleWidgetID = titleID;
}

ClassID CGroupWidget::GetClassID() const
{
    return kGroupPanelWidgetBoss;
}

int16 CGroupWidget::InitializeView(IControlView* view)
{
    if (!fPanel) return 0;
    InterfacePtr<IGroupPanelAttributes> attributes(view, IID_IGROUPPANELATTRIBUTES);
    if (attributes) attributes->SetTitleWidgetID(fTitleWidgetID);
    // A short-lived object: the host view it makes stays in the group after it is gone. It copies
    // the group's data, so the group's text and alignment become the title's.
    CStaticTextWidget title(fPanel, fData, fTitleWidgetID, PMRect(fFrame.Left(), -10, 200, 10));
    title.SetParentWidgetID(fWidgetID);
    title.Create();
    return 1;
}

CSeparatorWidget::CSeparatorWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                   const PMRect& frame)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = 9;
}

ClassID CSeparatorWidget::GetClassID() const
{
    return kSeparatorWidgetBoss;
}

CVScrollBarWidget::CVScrollBarWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                                     const PMRect& frame)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = kVScrollBarType;
}

ClassID CVScrollBarWidget::GetClassID() const
{
    return kVScrollBarWidgetBoss;
}

CCustomWidget::CCustomWidget(IPanelControlData* panel, const TBUIWidgetData& data, const WidgetID& id,
                             const PMRect& frame)
    : TBUIWidgetClass(panel, data, id, frame)
{
    fType = 12;
}

ClassID CCustomWidget::GetClassID() const
{
    return kTBUIPanoramaWidgetBoss;
}

int16 CCustomWidget::InitializeView(IControlView* view)
{
    if (!view || !fVScroll) return 1;
    const PMRect bar(fFrame.Right(), fFrame.Top(), fFrame.Right() + kWidgetScrollBarWidth, fFrame.Bottom());
    // The bar's own fVScroll stays 0, so its Create does not narrow the strip a second time.
    CVScrollBarWidget scrollBar(fPanel, fData, kWidgetVScrollBarID, bar);
    scrollBar.SetVisible(fVisible);
    scrollBar.SetEnabled(fEnabled);
    // Same parent as the Panorama, so that the two views land in the same panel, where their
    // frames line up.
    scrollBar.SetParentWidgetID(fParentWidgetID);
    scrollBar.Create();
    InterfacePtr<IObserver> observer(view, IID_IOBSERVER);
    if (observer) observer->AutoAttach();
    return 1;
}
