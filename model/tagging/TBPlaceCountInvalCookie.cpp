/*
 * Replays placed-count changes when the host undoes or redoes a step. Each crumb holds one change
 * with its direction, and Apply sends it to the field either as made or reversed. The project list
 * is separate from the crumbs and serves the redraw that follows, one per project.
 */
#include "TBPlaceCountInvalCookie.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"

#include "objectmodel/InterfacePtr.h"

#include <iterator>

namespace {

void Apply(const TBPlaceCountInvalCookieCrumb& crumb, bool increment)
{
    const TBProjectProductField& changed = crumb.fField;
    ITBField* field = changed.GetField();
    if (!field) return;
    if (increment)
        field->IncrementPlacedCount(changed.GetProject(), changed.GetProduct(), changed.GetTabularKey(), 0);
    else
        field->DecrementPlacedCount(changed.GetProject(), changed.GetProduct(), changed.GetTabularKey());
}

}  // namespace

// Gives back the one reference that AddNewCookieCrumb took for each listed project; the crumbs
// look after their own.
TBPlaceCountInvalCookie::~TBPlaceCountInvalCookie()
{
    for (ITBProject* project : fProjectList)
        if (project) project->Release();
}

void TBPlaceCountInvalCookie::AddNewCookieCrumb(ITBProject* project, ITBRecord* record, ITBField* field,
                                                const PMString& tabularKey, int16 increment)
{
    fFieldList.push_back(TBPlaceCountInvalCookieCrumb{TBProjectProductField(project, record, field, tabularKey), increment});
}

void TBPlaceCountInvalCookie::AddNewCookieCrumb(ITBProject* project)
{
    // Location gives a negative index for a project not yet listed. Returning before AddRef keeps
    // one reference per list entry, which the destructor relies on.
    if (fProjectList.Location(project) >= 0) return;
    if (project) project->AddRef();
    fProjectList.push_back(project);
}

void TBPlaceCountInvalCookie::Merge(IInvalCookie* later)
{
    auto* other = dynamic_cast<TBPlaceCountInvalCookie*>(later);
    if (!other) return;
    // The changes move over with their references: a step's cookie takes each command's in turn.
    fFieldList.insert(fFieldList.end(), std::make_move_iterator(other->fFieldList.begin()),
                      std::make_move_iterator(other->fFieldList.end()));
    // Emptied so that the other cookie no longer holds crumbs whose contents have moved here.
    other->fFieldList.clear();
    // Projects are not moved: this cookie takes its own reference, and the other releases its own
    // when it is destroyed.
    for (ITBProject* project : other->fProjectList) AddNewCookieCrumb(project);
}

void TBPlaceCountInvalCookie::InvalAfterUndo()
{
    // For an increment of A followed by a decrement of B, undo first increments B and then
    // decrements A.
    for (auto crumb = fFieldList.rbegin(); crumb != fFieldList.rend(); ++crumb) Apply(*crumb, crumb->fIncrement == 0);
    RedrawProjects();
}

void TBPlaceCountInvalCookie::InvalAfterRedo()
{
    // The crumb's tabular key goes with the change, so a cell's placed status follows redo
    // as it follows undo.
    for (const TBPlaceCountInvalCookieCrumb& crumb : fFieldList) Apply(crumb, crumb.fIncrement == 1);
    RedrawProjects();
}

void TBPlaceCountInvalCookie::RedrawProjects() const
{
    for (ITBProject* project : fProjectList) {
        InterfacePtr<ITBProjectUtils> utilities(project, IID_ITBPROJECTUTILS);
        if (utilities) utilities->RedrawDSVs(1);
    }
}
