/*
 * Runs one name field for three jobs on the front document's rule sets: add, rename and copy.
 * InitializeDialogFields keeps the name it was handed in fOldName, and that member with the
 * duplicate flag later decides the job. Validation must pass before the fields are applied, and
 * both steps fetch the rule set manager anew.
 */
#include "TBUIFormattingRulesRuleSetDialogController.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/K2Vector.h"
#include "base/WideString.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
#include "user/CAlert.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIFormattingRulesRuleSetDialogController, kTBUIFormattingRulesRuleSetDialogControllerImpl)

namespace {

// forget gives the reference to the caller, who must hold it in an InterfacePtr. The result is
// null when no document is open.
ITBFormattingRuleSetMgr* RuleSetDlgQueryFrontSets()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(front, IID_ITBFORMATTINGRULESETMGR);
    return sets.forget();
}

// Returning the name field's ID marks that field as the one refused; WidgetID(0) means that
// validation passed.
WidgetID RuleSetDlgRefuse()
{
    PMString text("0x53500kTBFormattingRuleNameAlreadyExistsKey");
    text.Translate();
    CAlert::ErrorAlert(text);
    return kTBUIRuleSetDialogNameWidgetID;
}

}  // namespace

void TBUIFormattingRulesRuleSetDialogController::InitializeDialogFields(IActiveContext* context)
{
    // Cleared before any early return, because an empty old name means a new set in
    // ApplyDialogFields.
    fOldName = PMString();
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IStringData> handed(this, IID_ISTRINGDATA);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(RuleSetDlgQueryFrontSets());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!handed || !sets || !utils) return;
    fOldName = TBUIUntranslated(handed->Get());
    utils->SetUntranslatedText(kTBUIRuleSetDialogNameWidgetID, fOldName, kTrue);
}

WidgetID TBUIFormattingRulesRuleSetDialogController::ValidateDialogFields(IActiveContext* /*context*/)
{
    InterfacePtr<IBoolData> duplicate(this, IID_IBOOLDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!duplicate || !utils) return WidgetID(0);
    // "Body " is checked as "Body", and a field holding only spaces becomes empty and is refused.
    const PMString candidate = TBUIUntranslated(
        utils->GetTrimmedText(kTBUIRuleSetDialogNameWidgetID, PMString::kTrailingWhiteSpace));
    if (candidate.IsEmpty()) return RuleSetDlgRefuse();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(RuleSetDlgQueryFrontSets());
    if (!sets) return WidgetID(0);
    K2Vector<WideString> names;
    sets->GetRuleSets(names, nullptr);
    // The list also holds the set being renamed, so this is true for an unchanged name; the next
    // test lets that case through.
    const bool exists = std::find(names.begin(), names.end(), WideString(candidate)) != names.end();
    // Keeping its own name is no clash for a set being renamed; a duplicate needs a new one.
    if (!duplicate->Get() && candidate.IsEqual(fOldName, true)) return WidgetID(0);
    return exists ? RuleSetDlgRefuse() : WidgetID(0);
}

void TBUIFormattingRulesRuleSetDialogController::ApplyDialogFields(IActiveContext* context, const WidgetID& button)
{
    CDialogController::ApplyDialogFields(context, button);
    InterfacePtr<IBoolData> duplicate(this, IID_IBOOLDATA);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(RuleSetDlgQueryFrontSets());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!duplicate || !sets || !utils) return;
    // Stored as typed: only the check ignores trailing white space.
    const WideString name(utils->GetText(kTBUIRuleSetDialogNameWidgetID));
    PMString error;
    ErrorCode result = kSuccess;
    // No old name means a new set, which starts without rules. Otherwise the duplicate flag
    // chooses between a copy and a rename of the old set.
    if (fOldName.IsEmpty()) {
        result = sets->AddRuleSet(name, K2Vector<WideString>(), error);
    } else {
        if (!InterfacePtr<IStringData>(this, IID_ISTRINGDATA)) return;
        result = duplicate->Get() ? sets->CopyRuleSet(WideString(fOldName), name, error)
                                  : sets->RenameRuleSet(WideString(fOldName), name, error);
    }
    if (result != kSuccess && !error.IsEmpty()) CAlert::ErrorAlert(error);
}
