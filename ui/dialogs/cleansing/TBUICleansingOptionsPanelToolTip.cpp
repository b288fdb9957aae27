#include "TBUICleansingOptionsPanelToolTip.h"

#include "ITBTableController.h"
#include "TBUICleansingOptionsRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUICleansingOptionsPanelToolTip, kTBUICleansingOptionsPanelToolTipImpl)

namespace {

// The list dialog's row height.
constexpr double kCleansingTipRowHeight = 20;

PMString CleansingTipKey(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

PMString CleansingTipText(const WideString& text)
{
    return TBUIUntranslated(PMString(text.empty() ? WideString(" ") : text));
}

}  // namespace

PMString TBUICleansingOptionsPanelToolTip::GetTipText(const PMPoint& mouseLocation)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    if (!view || !model) return PMString();
    // The host hands the location in window coordinates, as the frame's box is.
    const PMRect frame = view->GetBBox();
    const double x = (mouseLocation.X() - frame.Left()).GetValue();
    const double y = (mouseLocation.Y() - frame.Top()).GetValue();
    const double place = (y - model->GetHeaderHeight()) / kCleansingTipRowHeight + model->GetViewTopRow();
    TBTableRow* row = model->GetRow(static_cast<int32>(std::trunc(place)));
    if (!TBUICleansingOptionsRow::IsOptionRow(row)) return PMString();
    const TBUICleansingOption& option = static_cast<TBUICleansingOptionsRow*>(row)->GetOption();
    const double w1 = option.GetColumnWidth(1);
    const double w2 = option.GetColumnWidth(2);
    const double w3 = option.GetColumnWidth(3);
    const double w4 = option.GetColumnWidth(4);
    if (x < 0) return PMString();
    if (x < w1) {
        switch (option.GetKind()) {
            case kRegexText:
                return CleansingTipKey("0x53500kTBRegexTextStringKey");
            case kRegex2Text:
                return CleansingTipKey("0x53500kTBRegex2TextStringKey");
            default:
                return CleansingTipKey("0x53500kTBPlainTextStringKey");
        }
    }
    if (x < w1 + w2) return CleansingTipText(option.GetFindWhatWithoutPrefix());
    if (x < w1 + w2 + w3) return CleansingTipText(option.GetChangeTo());
    if (x < w1 + w2 + w3 + w4 && row->IsSelected()) return CleansingTipKey("0x53500kTBMoveRowUpOrDownStringKey");
    return PMString();
}
