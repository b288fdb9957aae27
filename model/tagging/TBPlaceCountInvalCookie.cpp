#include "TBPlaceCountInvalCookie.h"

void TBPlaceCountInvalCookie::AddNewCookieCrumb(ITBProject* project, ITBRecord* record, ITBField* field,
                                                const PMString& tabularKey, int16 increment)
{
    fFieldList.push_back({project, record, field, tabularKey, increment});
}

void TBPlaceCountInvalCookie::AddNewCookieCrumb(ITBProject* project)
{
    if (fProjectList.Location(project) < 0) fProjectList.push_back(project);
}

void TBPlaceCountInvalCookie::Merge(IInvalCookie* later)
{
    auto* other = dynamic_cast<TBPlaceCountInvalCookie*>(later);
    if (!other) return;
    fFieldList.insert(fFieldList.end(), other->fFieldList.begin(), other->fFieldList.end());
    for (ITBProject* project : other->fProjectList) AddNewCookieCrumb(project);
}
