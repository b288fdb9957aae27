#pragma once
// The change keys dialog on one data source: the user names the fields whose values made up
// the old keys and a log file, and every field marker of the front document that still
// carries an old key is given its record's current key, in one step the user can undo.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CDialogController.h"

class TBUIChangeKeysDialogController : public CDialogController {
public:
    explicit TBUIChangeKeysDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;

    // The names of `text` split at every ",": spaces kept, an empty name between two commas
    // or after a trailing one, the whole text without a comma.
    static K2Vector<PMString> SplitFieldNames(const PMString& text);
};
