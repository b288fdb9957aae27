/*
 * Turns mouse events on the preferences table into row changes. HandleClick serves single and
 * double clicks alike: it works out the row from the position, lets ToggleScopeRow open or close a
 * scope when the expand icon was hit, selects the row, redraws and notifies the dialog through the
 * subject. ToggleScopeRow relies on the scope row's settings and category row count to match the
 * rows below it, so both must be kept in step with the table.
 */
#include "TBUIPrefsDefaultDataProviderTableEventHandler.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBUIDialogTableEvents.h"
#include "TBUIID.h"
#include "TBUIPrefDefDataProviderScopeRow.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "user/ModifierKeys.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIPrefsDefaultDataProviderTableEventHandler, kTBUIPrefsDefaultDataProviderTableEventHandlerImpl)

namespace {

using Row = TBUIPrefDefDataProviderScopeRow;
using ScopeRow = TBUIPrefDefDataProviderScopeParentRow;
using SettingRow = TBUIPrefDefDataProviderScopeChildRow;

constexpr int32 kExpandIconRight = 20;

}  // namespace

void TBUIPrefsDefaultDataProviderTableEventHandler::ToggleScopeRow(ITBTableController* model, int32 index,
                                                                   ITBUITableController* redraw)
{
    auto* scope = AsPreferencesRow<ScopeRow>(model->GetRow(index), Row::kScopeRow);
    if (!scope) return;
    scope->SetExpanded(!scope->IsExpanded());
    // The row's new state shows before the rows below it come or go.
    if (redraw) redraw->ForceRedraw(nullptr, kTrue);
    if (!scope->IsExpanded()) {
        // Settings and headings both go, so 5 settings in 2 categories make 7 rows. Deleting at
        // index + 1 again and again works because the remaining rows move up.
        const int32 below = scope->CountSettings() + scope->GetCategoryRowCount();
        for (int32 n = 0; n < below; ++n) model->Delete(index + 1);
        return;
    }
    WideString current;
    int32 headings = 0;
    for (int32 j = 0; j < scope->CountSettings(); ++j) {
        const TBUIPrefDefDataProviderSetting* setting = scope->GetSetting(j);
        if (ScopeRow::StartsNewCategory(setting, current)) {
            // For a scope at index 4 with settings of categories A, A, B the rows land at 5
            // (heading A), 6, 7, 8 (heading B) and 9. A heading is inserted before the count goes
            // up and its setting after, which puts the setting one further down.
            model->Insert(index + j + headings + 1, scope->NewCategoryRow(setting, current));
            scope->SetCategoryRowCount(++headings);
        }
        auto* row = new SettingRow(scope->fName, setting->fIndex, scope->fIndex);
        row->fSetting = *setting;
        model->Insert(index + j + headings + 1, row);
    }
}

void TBUIPrefsDefaultDataProviderTableEventHandler::SetAllScopesExpanded(ITBTableController* model, bool16 expanded)
{
    // The loop also walks over rows that ToggleScopeRow has just inserted; they are not scopes and
    // are passed by. The end is looked for anew at each turn, since the number of rows changes.
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        auto* scope = AsPreferencesRow<ScopeRow>(row, Row::kScopeRow);
        if (scope && scope->IsExpanded() != expanded) ToggleScopeRow(model, i);
    }
}

void TBUIPrefsDefaultDataProviderTableEventHandler::HandleClick(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !subject || !model || !controller) return;
    const PMPoint where = controller->GetEventLocation(view, event);
    const int32 x = static_cast<int32>(std::trunc(where.X().GetValue()));
    const int32 y = static_cast<int32>(std::trunc(where.Y().GetValue()));
    if (y <= model->GetHeaderHeight() || model->GetCellHeight() <= 0) return;
    // With no header, cells 18 high and row 3 at the top, y = 40 gives 40 / 18 = 2, plus 3, so row
    // 5.
    const int32 index = (y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow();
    TBTableRow* row = model->GetRow(index);
    // Where there is no row the selection stays as it is, and a double click is reported as a
    // plain click.
    if (!row) {
        subject->Change(MessageID(0x8cc71), IID_ITBUITABLECLICK, this);
        return;
    }
    if (auto* scope = AsPreferencesRow<ScopeRow>(row, Row::kScopeRow); scope && x < kExpandIconRight) {
        if (IsOptionAltKeyPressed()) {
            SetAllScopesExpanded(model, !scope->IsExpanded());
        } else {
            ToggleScopeRow(model, index, controller);
        }
        controller->ForceRedraw(nullptr, kTrue);
    }
    TBUIDialogTableEvents::SelectPressedRow(model, row, event);
    controller->ForceRedraw(nullptr, kTrue);
    subject->Change(MessageID(doubleClick ? 0x8cc72 : 0x8cc71), IID_ITBUITABLECLICK, this);
}

bool16 TBUIPrefsDefaultDataProviderTableEventHandler::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    return kTrue;
}

bool16 TBUIPrefsDefaultDataProviderTableEventHandler::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

bool16 TBUIPrefsDefaultDataProviderTableEventHandler::RButtonDn(IEvent* event)
{
    TBUIDialogTableEvents::PopUpContextMenu(event, this);
    return kTrue;
}

bool16 TBUIPrefsDefaultDataProviderTableEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !model || !controller) return kFalse;
    TBUIDialogTableEvents::Scroll(event, controller, false);
    return kTrue;
}
