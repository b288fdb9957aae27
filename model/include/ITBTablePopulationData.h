#pragma once
// How a table is populated: its kind and, for tables of a tabular field, the settings that
// name the field and say which template rows stay and how the table is filled.

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class ITBTablePopulationData : public ITBRefCountedObject {
public:
    enum ePopulationKind : int32 { kSimpleTable = 0, kHTMLTable = 1, kTabularField = 2 };
    // "updatestrategy": 1 fills data rows into table rows, 4 repeats the template rows of a
    // prototype table once per data body row.
    enum eUpdateStrategy : int32 { kPopulateRows = 1, kPopulatePrototype = 4 };

    // The settings of the kind "tabularfield", by their XML keys.
    struct TabularFieldSettings {
        PMString fFieldName;              // "fieldname"
        bool16 fUseDesignHeader = kTrue;  // "usedesignheader"
        bool16 fUseDesignFooter = kTrue;  // "usedesignfooter"
        bool16 fVertical = kTrue;         // "vertical"
        int32 fUpdateStrategy = 2;        // "updatestrategy"
        bool16 fApplyFilter = kFalse;     // "applyfilter"
        int32 fFilterColumn = 1;          // "filtercolumn"
        PMString fFilterValue;            // "filtervalue"
        PMString fDataSource;             // "datasource": the project name
        PMString fRecord;                 // "record": the record key
        PMString fRuleName;               // "rulename"
    };

    virtual void SetPopulationKind(int32 kind) = 0;
    virtual int32 GetPopulationKind() const = 0;
    virtual TabularFieldSettings& GetTabularFieldSettings() = 0;
};
