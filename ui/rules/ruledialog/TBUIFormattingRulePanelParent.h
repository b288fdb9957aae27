#pragma once
// What the formatting rule dialog's panels reach of the dialog: the interfaces of the nearest
// enclosing boss that has them (one reference each, or nil), and the Lua reference that three
// panels write on their button.

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

class IPMUnknown;
class ISelectableDialogSwitcher;
class ISubject;
class ITBPaginationPageItemAttributes;
class ITBRuleData;
class ITBUIFormattingRuleSelDlgUtils;
class ITBUIUtils;

class TBUIFormattingRulePanelParent {
public:
    static ITBRuleData* QueryRuleData(const IPMUnknown* panel);
    static ITBPaginationPageItemAttributes* QueryAttributes(const IPMUnknown* panel);
    static ITBUIFormattingRuleSelDlgUtils* QueryOperators(const IPMUnknown* panel);
    static ISelectableDialogSwitcher* QuerySwitcher(const IPMUnknown* panel);
    // The widget utilities of the nearest enclosing boss that has them (the dialog's).
    static ITBUIUtils* QueryParentUtils(const IPMUnknown* panel);

    // The Lua reference button of a panel: a press writes the reference; true when `subject`
    // is that button (pressed or not).
    static bool HandleLuaReferenceButton(MessageID message, ISubject* subject);
};
