#pragma once
// The placed-count changes of one undo step, kept by the host with the step. Holds the
// changes in the order they were made and the projects they concern, once each, with a
// reference on every project, record and field, so that undo and redo can apply the
// changes again to the same objects.

#include "TBProjectProductField.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "database/IInvalHandler.h"

class ITBField;
class ITBProject;
class ITBRecord;

struct TBPlaceCountInvalCookieCrumb {
    TBProjectProductField fField;  // project, record, field and tabular key, held
    int16 fIncrement = 0;          // 1 for an increment, 0 for a decrement
};

class TBPlaceCountInvalCookie : public IInvalCookie {
public:
    TBPlaceCountInvalCookie() = default;
    ~TBPlaceCountInvalCookie() override;
    TBPlaceCountInvalCookie(const TBPlaceCountInvalCookie&) = delete;
    TBPlaceCountInvalCookie& operator=(const TBPlaceCountInvalCookie&) = delete;

    void AddNewCookieCrumb(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& tabularKey,
                           int16 increment);
    // Adds the project, with a reference, unless it is listed already.
    void AddNewCookieCrumb(ITBProject* project);
    bool16 HasContent() const { return !fFieldList.empty(); }

    // Takes the later cookie's changes after its own, and its projects not yet listed.
    void Merge(IInvalCookie* later) override;
    void InvalBeforeUndo() override {}
    // Applies the opposite changes, last first, and redraws the projects' panels.
    void InvalAfterUndo() override;
    void InvalBeforeRedo() override {}
    // Applies the changes again, first first, cells of tabular fields included.
    void InvalAfterRedo() override;

    const K2Vector<TBPlaceCountInvalCookieCrumb>& GetFieldList() const { return fFieldList; }
    const K2Vector<ITBProject*>& GetProjectList() const { return fProjectList; }

private:
    void RedrawProjects() const;

    K2Vector<TBPlaceCountInvalCookieCrumb> fFieldList;
    K2Vector<ITBProject*> fProjectList;
};
