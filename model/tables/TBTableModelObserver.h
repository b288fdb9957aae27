#pragma once
// The observer of one table. The document command interceptor attaches it before host table
// commands run and tells it, on the table's own protocol, of merges, of command 0xB670 and of
// conversions to text before they happen; the host tells it of inserted rows and columns,
// split and unmerged cells after. It keeps the plug-in's row, column and cell options right
// around those changes: new rows take their columns' options (through the post-insert-rows
// command), new columns their rows' options, the new part of a split cell the options of its
// columns (cut across) or rows (cut down), unmerged cells their columns' options again;
// cells merged away, and a table turned into text, lose their attribute characters first.
// Rows, columns or a table about to be deleted lower the placed counts of the fields their
// cells hold, as deleting the text would. While a TBTableModelObserverEnabler of state 0
// lives it does nothing but that.

#include "session/IObserver.h"

class ICommand;
class ITableModel;

class TBTableModelObserver : public CObserver {
public:
    // The table-to-text counter belongs to the document observers: a table observer made in
    // the middle of a conversion leaves it as it is.
    explicit TBTableModelObserver(IPMUnknown* boss);

    // Attaches to the table's subject for the table protocol, under the observer's own ID.
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void ProcessInsertRowsCmdBoss(ICommand* command);
    void PostInsertColumnsCmdBoss(ICommand* command);
    void PostSplitCellCmdBoss(ICommand* command);
    void PostUnmergeCellCmdBoss(ICommand* command);
    void PreMergeCellsCmdBoss(ICommand* command);
    void PreTableToTextCmdBoss(ICommand* command);
    void PreDeleteCellsCmdBoss(ICommand* command);
};
