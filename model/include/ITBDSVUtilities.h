#pragma once
// The views service on the utility boss: what concerns every data source view at once, or
// a view yet to be made: the views of a project, and comparing one field of a record with a
// filter parameter.

#include "ITBDSVFilter.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProject;
class ITBRecord;
class UIDList;
class UIDRef;

class ITBDSVUtilities : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVUTILITIES;

    // The views of the workspace's view list whose project is the object `project` refers
    // to, in list order, as a list on the project's database.
    virtual void GetProjectDSVs(const UIDRef& project, UIDList& views) const = 0;
    // `name` when no view of the workspace has it, else the first of "name(1)", "name(2)",
    // ... that none has.
    virtual PMString GetUniqueDSVName(const PMString& name) const = 0;
    // Whether the field holds under the operand against the other field's formatted content.
    virtual bool16 FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field, ITBDSVFilter::eOperand operand,
                                ITBField* other) const = 0;
    // Numbers and dates compare as numbers within 1e-8, tabular fields by their size, and
    // text without regard to case (a regular expression with it). Without a project and a
    // record a tabular field compares as text.
    virtual bool16 FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field, ITBDSVFilter::eOperand operand,
                                const PMString& value) const = 0;
};
