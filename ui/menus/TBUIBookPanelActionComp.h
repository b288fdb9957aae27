#pragma once
// The system's items in the menu of the host's book panel: each runs one of the model's
// book-wide operations over the documents of the panel's book, the selected ones or (none
// selected) all of them; some work with a data source view, the one whose panel holds a
// selection or else the only panel open.

#include "actions/CActionComponent.h"
#include "base/K2Vector.h"
#include "base/UID.h"

class IBook;

class TBUIBookPanelActionComp : public CActionComponent {
public:
    explicit TBUIBookPanelActionComp(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

    // The book the panel holding `widget` shows (borrowed), or nil.
    static IBook* FindPanelBook(IPMUnknown* widget);
    // The view to work with: the one whose panel holds a selection; else that of the one
    // panel open, when exactly one data source has exactly one; else the null reference.
    static UIDRef FindBookDataSourceView();
    // Whether the book's update also re-applies its documents' formatting rule sets.
    static bool GetBookOption(IBook* book);
};
