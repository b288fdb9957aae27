#pragma once
// The cleansing options list dialog: the options text as a table, one find/change pair a
// row below the title row; pairs are added, edited (in the option editor), deleted, moved,
// previewed, saved to a text file and loaded from one. The dialog's string list holds
// {options text, sample text}; OK puts the joined table in place of the first.

#include "base/PMString.h"
#include "base/WideString.h"
#include "ui/CDialogObserver.h"

class ITBTableController;
class TBTableRow;
class TBUICleansingOptionsRow;

class TBUICleansingOptionsEditDialogObserver : public CDialogObserver {
public:
    explicit TBUICleansingOptionsEditDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    void LoadOptionsFromStringList();
    // Writes {joined table, sample as it was} into the string list of `dialog` (the dialog's
    // boss, which the controller shares).
    static void SaveOptionsToStringList(IPMUnknown* dialog);
    // The option rows of the table of `dialog` joined into the list text; empty without it.
    static WideString BuildOptionsText(IPMUnknown* dialog);
    // The table index of the first option that cannot be stored as the table stands, with
    // the message saying why; -1 when every option can.
    static int32 FindUnstorableOption(IPMUnknown* dialog, PMString& message);
    // Selects the row at `index` alone and shows it.
    static void SelectOptionRow(IPMUnknown* dialog, int32 index);
    void PopulateTable(const PMString& text);

    void UpdateButtonStates();
    void AddOption();
    void EditSelectedOption();
    void DeleteSelectedOption();
    void MoveSelectedOption(bool up);
    void PreviewOptions();
    void SaveOptionsToFile();
    void LoadOptionsFromFile();

    TBUICleansingOptionsRow* GetSelectedOptionRow() const;
    int32 GetRowCount() const;
    // The option editor on `row`; true when the user changed it.
    bool16 EditOption(TBUICleansingOptionsRow* row);
    void DeleteOptionRow(TBTableRow* row);
    static void SwapOptions(TBUICleansingOptionsRow* a, TBUICleansingOptionsRow* b);

private:
    // The table's model of `dialog` (a new reference), or null.
    static ITBTableController* QueryTableModel(IPMUnknown* dialog);
    void Redraw() const;
};
