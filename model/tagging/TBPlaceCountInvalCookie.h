#pragma once
// The placed-count changes of one undo step, kept by the host with the step. Holds the
// changes in the order they were made and the projects they concern, once each.
// Applying them again on undo and redo needs the records' placed counts, which this
// cookie leaves to the records' own code: until then it only carries them.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "database/IInvalHandler.h"

class ITBField;
class ITBProject;
class ITBRecord;

struct TBPlaceCountInvalCookieCrumb {
    ITBProject* fProject;
    ITBRecord* fRecord;
    ITBField* fField;
    PMString fTabularKey;
    int16 fIncrement;  // 1 for an increment, 0 for a decrement
};

class TBPlaceCountInvalCookie : public IInvalCookie {
public:
    void AddNewCookieCrumb(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& tabularKey,
                           int16 increment);
    // Adds the project unless it is listed already.
    void AddNewCookieCrumb(ITBProject* project);
    bool16 HasContent() const { return !fFieldList.empty(); }

    void Merge(IInvalCookie* later) override;
    void InvalBeforeUndo() override {}
    void InvalAfterUndo() override {}
    void InvalBeforeRedo() override {}
    void InvalAfterRedo() override {}

    const K2Vector<TBPlaceCountInvalCookieCrumb>& GetFieldList() const { return fFieldList; }
    const K2Vector<ITBProject*>& GetProjectList() const { return fProjectList; }

private:
    K2Vector<TBPlaceCountInvalCookieCrumb> fFieldList;
    K2Vector<ITBProject*> fProjectList;
};
