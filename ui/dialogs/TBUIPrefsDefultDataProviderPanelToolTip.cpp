/*
 * Finds the table row under the mouse from the cell height, the header height and the first
 * visible row, and answers the text that belongs to it, passed through TBUIUntranslated; a place
 * without a row gives an empty tip.
 */
#include "TBUIPrefsDefultDataProviderPanelToolTip.h"

#include "ITBTableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIPrefDefDataProviderScopeRow.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIPrefsDefultDataProviderPanelToolTip, kTBUIPrefsDefultDataProviderPanelToolTipImpl)

namespace {

using Row = TBUIPrefDefDataProviderScopeRow;

// Where the value column starts, from the row's left edge, for a setting drawn by the
// table's renderer.
constexpr int32 kValueColumnAfterName = 74;

}  // namespace

PMString TBUIPrefsDefultDataProviderPanelToolTip::GetTipText(const PMPoint& mouseLocation)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    // The row is found by dividing by the cell height, so it must be above 0.
    if (!view || !model || model->GetCellHeight() <= 0) return PMString();
    const PMRect box = view->GetBBox();
    const double x = (mouseLocation.X() - box.Left()).GetValue();
    const double y = (mouseLocation.Y() - box.Top()).GetValue();
    // The rows are as high as the table's cells.
    const int32 index =
        static_cast<int32>(std::trunc((y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow()));
    TBTableRow* row = model->GetRow(index);
    if (auto* scope = AsPreferencesRow<TBUIPrefDefDataProviderScopeParentRow>(row, Row::kScopeRow))
        return TBUIUntranslated(PMString(scope->fName));
    if (auto* category = AsPreferencesRow<TBUIPrefDefDataProviderScopeCategoryRow>(row, Row::kCategoryRow))
        return TBUIUntranslated(PMString(category->fCategory));
    auto* setting = AsPreferencesRow<TBUIPrefDefDataProviderScopeChildRow>(row, Row::kSettingRow);
    if (!setting) return PMString();
    const TBUIPrefDefDataProviderSetting& record = setting->GetSetting();
    // The name width is the shared one set by ComputeNameWidth: at 85 the limit is 159, so x = 160
    // gives the value and x = 159 the description. An empty value gives a single space and not an
    // empty text.
    if (x > record.fNameWidth + kValueColumnAfterName)
        return TBUIUntranslated(PMString(record.fValue.empty() ? WideString(" ") : record.fValue));
    // A setting without a description falls back on its name.
    return TBUIUntranslated(PMString(record.fDescription.empty() ? record.fName : record.fDescription));
}
