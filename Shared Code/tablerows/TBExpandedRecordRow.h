#pragma once
// A record row with fields opened under it: the rows of its tabular fields and the
// pictures of its image fields, laid side by side in component rows that follow it in
// the table and among its group's children. It remembers the open fields by name, so that
// a rebuilt table or a synchronised record can open them again.

#include "TBRecordRow.h"
#include "TBRowPool.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBField;
class TBComponentRow;

class TBExpandedRecordRow : public TBRecordRow {
public:
    TB_ROW_POOL_ALLOCATED

    explicit TBExpandedRecordRow(ITBRecord* record);
    ~TBExpandedRecordRow() override;

    int16 IsExpandedRecordRow() const override { return 1; }
    // Puts the component rows into the table (when this row is in it) and the parent's
    // children right after this row. The rows must not be shown already.
    void ExposeComponents(ITBTableController* table) override;
    // Takes the component rows out of the table and the parent's children; they stay here.
    void RemoveExposedRows(ITBTableController* table) override;

    // Opens `field`: its component is spread over the component rows, row i of every open
    // field in component row i. False, with the reason in `message`, only when a field
    // that is not shown as pictures has no table.
    bool16 AddField(ITBProject* project, ITBRecord* record, ITBField* field, PMString& message);
    // Opens every field of the record in its order; failures are passed over.
    bool16 AddAllFields(ITBProject* project, ITBRecord* record);
    // Closes the field: its cells go, and so do component rows left without cells (out of
    // `table` too when given).
    void RemoveField(const PMString& name, ITBTableController* table);
    bool16 ContainsField(const PMString& name) const;
    bool16 ContainsField(const ITBField* field) const;
    void GetFields(K2Vector<PMString>& names) const { names.assign(fFieldNames.begin(), fFieldNames.end()); }
    const TBRowPoolVector<TBComponentRow*>& GetComponentRows() const { return fComponentRows; }
    // Forgets every component row and open field.
    void Empty();

    // After a synchronisation: a field shown in the first component row is gone or was
    // changed by it.
    bool16 NeedsRebuildPostSynchronize() const;
    // Opens the same fields again from the record's present fields, with the project of
    // the view that `table` belongs to; fields that are gone or fail drop out.
    void Rebuild(ITBTableController* table);

    // What the panel does when the user opens a field of the record row `row`: the row is
    // replaced by an expanded row (unless it is one) and the field's components are shown
    // under it. On failure the table is as it was and `message` says why. Answers the
    // expanded row (borrowed) or nil.
    static TBExpandedRecordRow* OpenField(ITBTableController* table, TBRecordRow* row, ITBProject* project,
                                          ITBField* field, PMString& message);
    // Closes the field again; when no field is left open, a plain record row takes the
    // expanded row's place.
    static void CloseField(ITBTableController* table, TBExpandedRecordRow* row, const PMString& name);
    // An expanded row of the same record, selection and parent, in the table in place of
    // `row`; `row` itself when it is expanded already. Borrowed; nil when `row` is not in
    // the table.
    static TBExpandedRecordRow* ReplaceWithExpanded(ITBTableController* table, TBRecordRow* row);

private:
    // Out of the table, or out of the parent's children when the table does not show it
    // (its group is collapsed); either way the row has no parent afterwards.
    static void TakeOut(ITBTableController* table, TBComponentRow* row);

    TBRowPoolVector<TBComponentRow*> fComponentRows;
    TBRowPoolVector<PMString> fFieldNames;
};
