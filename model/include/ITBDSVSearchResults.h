#pragma once
// A view's quick search: the term the user typed, the fields that matched it and the
// definitions of matching fields and column headers. Lives as long as the view boss.

#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBFieldDefinition;

class ITBDSVSearchResults : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVSEARCHRESULTS;

    virtual bool16 IsApplied() const = 0;
    virtual void SetApplied(bool16 applied) = 0;
    // Runs the stored term again unless it is applied already.
    virtual void ApplyIfNeeded() = 0;
    virtual void Reapply() = 0;
    virtual const PMString& GetSearchTerm() const = 0;
    virtual int32 GetHitCount() const = 0;
    virtual void Reset() = 0;
    // Shows only the records with a visible field that holds the term: "term" in double
    // quotes must be the whole content, term* its start, *term its end; letter case and
    // its foldings (ß and SS) are ignored. An empty term shows the filtered records again.
    virtual void Search(const PMString& term) = 0;
    virtual bool16 IsFieldInSearchResults(const ITBField* field) const = 0;
    virtual const TBRefCountedList<ITBFieldDefinition>& GetHitFieldDefinitions() const = 0;
    virtual const TBRefCountedList<ITBFieldDefinition>& GetHitHeaderDefinitions() const = 0;
    virtual bool16 HasSearchTerm() const = 0;
};
