#pragma once
// The custom reports dialog's workbench for one data source panel (its view in the dialog's
// UID data): run the editor's script and show the table it presents, or its error text, as
// report rows; load a report script of the panel's project from the drop-down; save the
// editor's text under a name as a report script ("Custom Reports" in the project's "Scripts").

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CDialogObserver.h"

class ITBDSVUtils;
class ITBHTMLTable;
class ITBTableController;

class TBUICustomReportingDialogObserver : public CDialogObserver {
public:
    explicit TBUICustomReportingDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    void FillReportMenu();
    void ReportMenuChanged();
    void SaveAsNewReport();
    void RunClicked();
    void RefreshResultTable();

    // A name a report may be saved under: no folder separators, not "." or "..", not hidden.
    static bool IsSafeReportName(const PMString& name);

private:
    ITBDSVUtils* QueryViewUtilities() const;
    void FillResultTable(ITBTableController* table);
    int32 RunReport(ITBTableController* table, PMString& error);
    void AddResultRows(ITBTableController* table, ITBHTMLTable* result);
    static void AddErrorRows(ITBTableController* table, const PMString& text);
    bool WriteReport(const PMString& name);

    PMString fScriptText;
    K2Vector<PMString> fReportNames;
    K2Vector<IDFile> fReportFiles;
    PMString fCurrentReportName;
    // While the drop-down is refilled: its entries' notices are not choices.
    bool fFilling = false;
};
