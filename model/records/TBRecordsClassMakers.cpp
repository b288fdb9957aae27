// The class factory's makers of records, fields and tabular data.

#include "TBClassMakers.h"
#include "TBComplexField.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBRecordBatch.h"
#include "TBTabularData.h"

// The return type is spelled out because a lambda left to deduce it would give TBRecord*, not the
// interface pointer. Nothing here keeps hold of the new object.
REGISTER_CLASS_MAKER(fNewRecord, []() -> ITBRecord* { return new TBRecord; })
REGISTER_CLASS_MAKER(fNewRecordBatch, [](const std::vector<ITBFieldDefinition*>& columns) -> ITBRecordBatch* {
    // The only maker here that takes an argument.
    return new TBRecordBatch(columns);
})
REGISTER_CLASS_MAKER(fNewField, []() -> ITBField* { return new TBField; })
REGISTER_CLASS_MAKER(fNewComplexField, []() -> ITBField* { return new TBComplexField; })
REGISTER_CLASS_MAKER(fNewTabularData, []() -> ITBTabularData* { return new TBTabularData; })
