#pragma once
// The XSL table dialog's buttons: transform the template and preview the HTML table it makes,
// open the source XML in the browser. It owns the HTML table of the last transform.

#include "ui/CDialogObserver.h"

class ITBHTMLTable;

class TBUITableXSLDialogObserver : public CDialogObserver {
public:
    explicit TBUITableXSLDialogObserver(IPMUnknown* boss);
    ~TBUITableXSLDialogObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    // The preview table (0x8cc02) rebuilt from the HTML table: a row-number column, then one
    // column per HTML column named 1, 2, ..., sized to its texts.
    void BuildPreview(ITBHTMLTable* table, bool16 redraw);
    void TransformAndShow();
    void ShowSourceInBrowser();

private:
    ITBHTMLTable* fHTMLTable = nullptr;
};
