#include "ITBGenericDlgData.h"

using Params = ITBGenericDlgData::TBUIControlSpec;

namespace {

void SetCommon(ITBGenericDlgData::TBUIControl& control, int32 kind, const Params& params)
{
    control.fKind = kind;
    control.fID = params.fID;
    control.fEnabled = params.fEnabled;
    control.fVisible = params.fVisible;
    control.fBounds = params.fBounds;
}

void SetCallback(ITBGenericDlgData::TBUIControl& control, const Params& params)
{
    control.fCallbackScript = params.fCallbackScript;
    control.fCallback = params.fCallback;
    control.fParentID = params.fParentID;
}

// Everything a control holds, as the description its constructor reads: copies go through the
// constructors so that a copy carries exactly what a new control of its class would.
Params ParamsOf(const ITBGenericDlgData::TBUIControl& control)
{
    Params params;
    params.fTitle = control.fTitle;
    params.fID = control.fID;
    params.fOwnerID = control.fOwnerID;
    params.fBounds = control.fBounds;
    params.fButtonKind = control.fKind;
    params.fCallbackScript = control.fCallbackScript;
    params.fCallback = control.fCallback;
    params.fRowTable = control.fRowTable;
    params.fClickCallback = control.fClickCallback;
    params.fClickScript = control.fClickScript;
    params.fDoubleClickCallback = control.fDoubleClickCallback;
    params.fDoubleClickScript = control.fDoubleClickScript;
    params.fParentID = control.fParentID;
    params.fEnabled = control.fEnabled;
    params.fVisible = control.fVisible;
    params.fAlignment = control.fAlignment;
    params.fRowIndex = control.fRowIndex;
    if (const auto* edit = dynamic_cast<const ITBGenericDlgData::TBUIEditControl*>(&control))
        params.fContent = edit->fContent;
    if (const auto* menu = dynamic_cast<const ITBGenericDlgData::TBUIDropDownMenuControl*>(&control)) {
        params.fMenuItems = menu->fItems;
        params.fSelectedText = menu->fSelectedText;
        params.fSelectedIndex = menu->fSelectedIndex;
    }
    if (const auto* box = dynamic_cast<const ITBGenericDlgData::TBUICheckBoxControl*>(&control))
        params.fState = box->fState;
    if (const auto* link = dynamic_cast<const ITBGenericDlgData::TBUIHyperLinkStaticControl*>(&control))
        params.fURL = link->fURL;
    if (const auto* list = dynamic_cast<const ITBGenericDlgData::TBUICustomControl*>(&control)) {
        params.fVerticalScrollBar = list->fVerticalScrollBar;
        params.fMultipleSelection = list->fMultipleSelection;
        params.fSingleSelection = list->fSingleSelection;
        params.fStepAmount = list->fStepAmount;
        params.fSelectedRows = list->fSelectedRows;
    }
    if (const auto* update = dynamic_cast<const ITBGenericDlgData::TBUIUpdateControl*>(&control)) {
        params.fState = update->fState;
        params.fMenuItems = update->fMenuItems;
        params.fText = update->fText;
        params.fChangeMask = update->fChangeMask;
        params.fSelectedIndex = update->fSelectedIndex;
        params.fSelectedRows = update->fSelectedRows;
    }
    return params;
}

}  // namespace

ITBGenericDlgData::TBUIEditControl::TBUIEditControl(const Params& params, int32 kind)
{
    SetCommon(*this, kind, params);
    fContent = params.fContent;
    SetCallback(*this, params);
}

ITBGenericDlgData::TBUIButtonControl::TBUIButtonControl(const Params& params)
{
    const int32 kind =
        params.fButtonKind == kOKButtonKind || params.fButtonKind == kCancelButtonKind ? params.fButtonKind : kButtonKind;
    SetCommon(*this, kind, params);
    fTitle = params.fTitle;
    SetCallback(*this, params);
}

ITBGenericDlgData::TBUIStaticControl::TBUIStaticControl(const Params& params)
{
    SetCommon(*this, kStaticKind, params);
    fTitle = params.fTitle;
    fAlignment = params.fAlignment;
    SetCallback(*this, params);
}

ITBGenericDlgData::TBUIDropDownMenuControl::TBUIDropDownMenuControl(const Params& params)
{
    SetCommon(*this, kDropDownMenuKind, params);
    for (const PMString& item : params.fMenuItems) fItems.push_back(item);
    fSelectedText = params.fSelectedText;
    fSelectedIndex = params.fSelectedIndex;
    SetCallback(*this, params);
}

ITBGenericDlgData::TBUICheckBoxControl::TBUICheckBoxControl(const Params& params)
{
    SetCommon(*this, kCheckBoxKind, params);
    fTitle = params.fTitle;
    fState = params.fState;
    SetCallback(*this, params);
}

ITBGenericDlgData::TBUIGroupControl::TBUIGroupControl(const Params& params)
{
    SetCommon(*this, kGroupKind, params);
    fTitle = params.fTitle;
}

ITBGenericDlgData::TBUISeparatorControl::TBUISeparatorControl(const Params& params)
{
    SetCommon(*this, kSeparatorKind, params);
    fParentID = params.fParentID;
}

ITBGenericDlgData::TBUIHyperLinkStaticControl::TBUIHyperLinkStaticControl(const Params& params)
{
    SetCommon(*this, kHyperLinkKind, params);
    fTitle = params.fTitle;
    fURL = params.fURL;
    fAlignment = params.fAlignment;
    SetCallback(*this, params);
}

ITBGenericDlgData::TBUICustomControl::TBUICustomControl(const Params& params)
{
    SetCommon(*this, kCustomKind, params);
    fVerticalScrollBar = params.fVerticalScrollBar;
    fMultipleSelection = params.fMultipleSelection;
    fSingleSelection = params.fSingleSelection;
    fStepAmount = params.fStepAmount;
    fSelectedRows = params.fSelectedRows;
    fParentID = params.fParentID;
}

ITBGenericDlgData::TBUICustomDrawControl::TBUICustomDrawControl(const Params& params)
{
    fKind = kCustomDrawKind;
    fID = params.fID;
    fOwnerID = params.fOwnerID;
    fBounds = params.fBounds;
    fCallbackScript = params.fCallbackScript;
    fCallback = params.fCallback;
    fRowTable = params.fRowTable;
    fClickScript = params.fClickScript;
    fClickCallback = params.fClickCallback;
    fDoubleClickScript = params.fDoubleClickScript;
    fDoubleClickCallback = params.fDoubleClickCallback;
}

ITBGenericDlgData::TBUICustomDrawAddControl::TBUICustomDrawAddControl(const Params& params) : TBUICustomDrawControl(params)
{
    fRowIndex = params.fRowIndex;
}

ITBGenericDlgData::TBUICustomDrawRemoveControl::TBUICustomDrawRemoveControl(const Params& params, int32 kind)
{
    fKind = kind;
    fID = params.fID;
    fOwnerID = params.fOwnerID;
    fRowIndex = params.fRowIndex;
}

ITBGenericDlgData::TBUIUpdateControl::TBUIUpdateControl(const Params& params)
{
    fKind = kUpdateKind;
    fID = params.fID;
    fMenuItems = params.fMenuItems;
    fSelectedRows = params.fSelectedRows;
    fText = params.fText;
    fSelectedIndex = params.fSelectedIndex;
    fState = params.fState;
    fEnabled = params.fEnabled;
    fVisible = params.fVisible;
    fChangeMask = params.fChangeMask;
}

ITBGenericDlgData::TBUIControl* ITBGenericDlgData::CopyWidget(const TBUIControl& control)
{
    const Params params = ParamsOf(control);
    switch (control.fKind) {
        case kEditKind:
            return new TBUIEditControl(params);
        case kButtonKind:
        case kOKButtonKind:
        case kCancelButtonKind:
            return new TBUIButtonControl(params);
        case kStaticKind:
            return new TBUIStaticControl(params);
        case kDropDownMenuKind:
            return new TBUIDropDownMenuControl(params);
        case kCheckBoxKind:
            return new TBUICheckBoxControl(params);
        case kGroupKind:
            return new TBUIGroupControl(params);
        case kSeparatorKind:
            return new TBUISeparatorControl(params);
        case kEditPasswordKind:
            return new TBUIEditPasswordControl(params);
        case kHyperLinkKind:
            return new TBUIHyperLinkStaticControl(params);
        case kCustomKind:
            return new TBUICustomControl(params);
        default:
            return nullptr;
    }
}

ITBGenericDlgData::TBUIControl* ITBGenericDlgData::CopyRow(const TBUIControl& control)
{
    const Params params = ParamsOf(control);
    switch (control.fKind) {
        case kCustomDrawKind:
            return new TBUICustomDrawAddControl(params);
        case kCustomDrawRemoveKind:
            return new TBUICustomDrawRemoveControl(params);
        case kCustomDrawEmptyKind:
            return new TBUICustomDrawEmptyControl(params);
        default:
            return nullptr;
    }
}

ITBGenericDlgData::TBUIControl* ITBGenericDlgData::CopyUpdate(const TBUIControl& control)
{
    if (control.fKind == kUpdateKind) return new TBUIUpdateControl(ParamsOf(control));
    return CopyRow(control);
}
