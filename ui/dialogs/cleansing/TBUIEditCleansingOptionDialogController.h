#pragma once
// The cleansing option editor's controller: one find/change pair shown on the panel of its
// kind (plain text, "REGEX:", "REGEXV2:"), every panel starting with the same texts; OK
// stores the current panel's boxes, with that panel's prefix, into the dialog's string list.

#include "base/PMString.h"
#include "ui/CDialogController.h"

class TBUIEditCleansingOptionDialogController : public CDialogController {
public:
    // Kinds of a pair, as the editor's panels are ordered.
    enum eKind : int32 { kPlainText = 0, kRegex = 1, kRegex2 = 2 };

    explicit TBUIEditCleansingOptionDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // Refuses what the pair's list could not hold or its engine would drop, telling why:
    // a pattern that does not compile, a change-to text starting with "=" and a find-what
    // text starting with ";".
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

    // The kind a find-what text names by its prefix (case-sensitive, colon included).
    static eKind GetKind(const PMString& findWhat);
    static int32 GetPrefixLength(eKind kind);
    static PMString GetPrefix(eKind kind);
    // The panel of a kind, and its two boxes.
    static WidgetID GetPanelWidgetID(eKind kind);
    static WidgetID GetFindWhatWidgetID(eKind kind);
    static WidgetID GetChangeToWidgetID(eKind kind);

private:
    eKind GetCurrentKind() const;
};
