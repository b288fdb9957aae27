#pragma once
// The search and replace fields dialog (resource 310): re-points placed field markers from
// one field of a data source to another, or each field of one field group to its partner in
// another, in the front document (mode 0, limited by a layer scope), the chosen documents of
// a book (mode 1) or the selection (mode 2). The opener puts the data source view in the
// boss's UID data and the mode in its boolean data.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CDialogController.h"

class ITBProject;
class ITBUIUtils;

class TBUISearchReplaceDialogController : public CDialogController {
public:
    explicit TBUISearchReplaceDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

private:
    // The project of the view the boss names (one reference), or nil; `utils` borrowed.
    ITBProject* QuerySearchProject(ITBUIUtils*& utils) const;
    // The names of search and replace for the chosen positions `s` and `r` (list positions
    // less the two leading items); false when two groups cannot be paired.
    bool PairChosen(ITBProject* project, ITBUIUtils* utils, int32 s, int32 r, K2Vector<PMString>& search,
                    K2Vector<PMString>& replace, bool16& placedOnly) const;

    K2Vector<PMString> fFieldNames;
    K2Vector<PMString> fGroupNames;
};
