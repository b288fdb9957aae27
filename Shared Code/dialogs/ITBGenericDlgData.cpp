#include "ITBGenericDlgData.h"

using Spec = ITBGenericDlgData::TBUIControlSpec;

namespace {

void SetCommon(ITBGenericDlgData::TBUIControl& control, int32 kind, const Spec& spec)
{
    control.fKind = kind;
    control.fID = spec.fID;
    control.fEnabled = spec.fEnabled;
    control.fVisible = spec.fVisible;
    control.fBounds = spec.fBounds;
}

void SetCallback(ITBGenericDlgData::TBUIControl& control, const Spec& spec)
{
    control.fCallbackScript = spec.fCallbackScript;
    control.fCallback = spec.fCallback;
    control.fParentID = spec.fParentID;
}

// Everything a control holds, as the description its constructor reads: copies go through the
// constructors so that a copy carries exactly what a new control of its class would.
Spec SpecOf(const ITBGenericDlgData::TBUIControl& control)
{
    Spec spec;
    spec.fTitle = control.fTitle;
    spec.fID = control.fID;
    spec.fOwnerID = control.fOwnerID;
    spec.fBounds = control.fBounds;
    spec.fButtonKind = control.fKind;
    spec.fCallbackScript = control.fCallbackScript;
    spec.fCallback = control.fCallback;
    spec.fRowTable = control.fRowTable;
    spec.fClickCallback = control.fClickCallback;
    spec.fClickScript = control.fClickScript;
    spec.fDoubleClickCallback = control.fDoubleClickCallback;
    spec.fDoubleClickScript = control.fDoubleClickScript;
    spec.fParentID = control.fParentID;
    spec.fEnabled = control.fEnabled;
    spec.fVisible = control.fVisible;
    spec.fAlignment = control.fAlignment;
    spec.fRowIndex = control.fRowIndex;
    if (const auto* edit = dynamic_cast<const ITBGenericDlgData::TBUIEditControl*>(&control))
        spec.fContent = edit->fContent;
    if (const auto* menu = dynamic_cast<const ITBGenericDlgData::TBUIDropDownMenuControl*>(&control)) {
        spec.fMenuItems = menu->fItems;
        spec.fSelectedText = menu->fSelectedText;
        spec.fSelectedIndex = menu->fSelectedIndex;
    }
    if (const auto* box = dynamic_cast<const ITBGenericDlgData::TBUICheckBoxControl*>(&control))
        spec.fState = box->fState;
    if (const auto* link = dynamic_cast<const ITBGenericDlgData::TBUIHyperLinkStaticControl*>(&control))
        spec.fURL = link->fURL;
    if (const auto* list = dynamic_cast<const ITBGenericDlgData::TBUICustomControl*>(&control)) {
        spec.fVerticalScrollBar = list->fVerticalScrollBar;
        spec.fMultipleSelection = list->fMultipleSelection;
        spec.fSingleSelection = list->fSingleSelection;
        spec.fStepAmount = list->fStepAmount;
        spec.fSelectedRows = list->fSelectedRows;
    }
    return spec;
}

}  // namespace

ITBGenericDlgData::TBUIEditControl::TBUIEditControl(const Spec& spec, int32 kind)
{
    SetCommon(*this, kind, spec);
    fContent = spec.fContent;
    SetCallback(*this, spec);
}

ITBGenericDlgData::TBUIButtonControl::TBUIButtonControl(const Spec& spec)
{
    const int32 kind =
        spec.fButtonKind == kOKButtonKind || spec.fButtonKind == kCancelButtonKind ? spec.fButtonKind : kButtonKind;
    SetCommon(*this, kind, spec);
    fTitle = spec.fTitle;
    SetCallback(*this, spec);
}

ITBGenericDlgData::TBUIStaticControl::TBUIStaticControl(const Spec& spec)
{
    SetCommon(*this, kStaticKind, spec);
    fTitle = spec.fTitle;
    fAlignment = spec.fAlignment;
    SetCallback(*this, spec);
}

ITBGenericDlgData::TBUIDropDownMenuControl::TBUIDropDownMenuControl(const Spec& spec)
{
    SetCommon(*this, kDropDownMenuKind, spec);
    for (const PMString& item : spec.fMenuItems) fItems.push_back(item);
    fSelectedText = spec.fSelectedText;
    fSelectedIndex = spec.fSelectedIndex;
    SetCallback(*this, spec);
}

ITBGenericDlgData::TBUICheckBoxControl::TBUICheckBoxControl(const Spec& spec)
{
    SetCommon(*this, kCheckBoxKind, spec);
    fTitle = spec.fTitle;
    fState = spec.fState;
    SetCallback(*this, spec);
}

ITBGenericDlgData::TBUIGroupControl::TBUIGroupControl(const Spec& spec)
{
    SetCommon(*this, kGroupKind, spec);
    fTitle = spec.fTitle;
}

ITBGenericDlgData::TBUISeparatorControl::TBUISeparatorControl(const Spec& spec)
{
    SetCommon(*this, kSeparatorKind, spec);
    fParentID = spec.fParentID;
}

ITBGenericDlgData::TBUIHyperLinkStaticControl::TBUIHyperLinkStaticControl(const Spec& spec)
{
    SetCommon(*this, kHyperLinkKind, spec);
    fTitle = spec.fTitle;
    fURL = spec.fURL;
    fAlignment = spec.fAlignment;
    SetCallback(*this, spec);
}

ITBGenericDlgData::TBUICustomControl::TBUICustomControl(const Spec& spec)
{
    SetCommon(*this, kCustomKind, spec);
    fVerticalScrollBar = spec.fVerticalScrollBar;
    fMultipleSelection = spec.fMultipleSelection;
    fSingleSelection = spec.fSingleSelection;
    fStepAmount = spec.fStepAmount;
    fSelectedRows = spec.fSelectedRows;
    fParentID = spec.fParentID;
}

ITBGenericDlgData::TBUICustomDrawControl::TBUICustomDrawControl(const Spec& spec)
{
    fKind = kCustomDrawKind;
    fID = spec.fID;
    fOwnerID = spec.fOwnerID;
    fBounds = spec.fBounds;
    fCallbackScript = spec.fCallbackScript;
    fCallback = spec.fCallback;
    fRowTable = spec.fRowTable;
    fClickScript = spec.fClickScript;
    fClickCallback = spec.fClickCallback;
    fDoubleClickScript = spec.fDoubleClickScript;
    fDoubleClickCallback = spec.fDoubleClickCallback;
}

ITBGenericDlgData::TBUICustomDrawAddControl::TBUICustomDrawAddControl(const Spec& spec) : TBUICustomDrawControl(spec)
{
    fRowIndex = spec.fRowIndex;
}

ITBGenericDlgData::TBUICustomDrawRemoveControl::TBUICustomDrawRemoveControl(const Spec& spec, int32 kind)
{
    fKind = kind;
    fID = spec.fID;
    fOwnerID = spec.fOwnerID;
    fRowIndex = spec.fRowIndex;
}

ITBGenericDlgData::TBUIUpdateControl::TBUIUpdateControl(const Spec& spec)
{
    fKind = kUpdateKind;
    fID = spec.fID;
    fMenuItems = spec.fMenuItems;
    fSelectedRows = spec.fSelectedRows;
    fText = spec.fText;
    fSelectedIndex = spec.fSelectedIndex;
    fState = spec.fState;
    fEnabled = spec.fEnabled;
    fVisible = spec.fVisible;
    fChangeMask = spec.fChangeMask;
}

ITBGenericDlgData::TBUIControl* ITBGenericDlgData::CopyWidget(const TBUIControl& control)
{
    const Spec spec = SpecOf(control);
    switch (control.fKind) {
        case kEditKind:
            return new TBUIEditControl(spec);
        case kButtonKind:
        case kOKButtonKind:
        case kCancelButtonKind:
            return new TBUIButtonControl(spec);
        case kStaticKind:
            return new TBUIStaticControl(spec);
        case kDropDownMenuKind:
            return new TBUIDropDownMenuControl(spec);
        case kCheckBoxKind:
            return new TBUICheckBoxControl(spec);
        case kGroupKind:
            return new TBUIGroupControl(spec);
        case kSeparatorKind:
            return new TBUISeparatorControl(spec);
        case kEditPasswordKind:
            return new TBUIEditPasswordControl(spec);
        case kHyperLinkKind:
            return new TBUIHyperLinkStaticControl(spec);
        case kCustomKind:
            return new TBUICustomControl(spec);
        default:
            return nullptr;
    }
}

ITBGenericDlgData::TBUIControl* ITBGenericDlgData::CopyRow(const TBUIControl& control)
{
    Spec spec = SpecOf(control);
    // A row's place is where the list holds it: a copied row addition appends.
    if (control.fKind == kCustomDrawKind) spec.fRowIndex = 0;
    switch (control.fKind) {
        case kCustomDrawKind:
            return new TBUICustomDrawAddControl(spec);
        case kCustomDrawRemoveKind:
            return new TBUICustomDrawRemoveControl(spec);
        case kCustomDrawEmptyKind:
            return new TBUICustomDrawEmptyControl(spec);
        default:
            return nullptr;
    }
}
