#pragma once
// What a flat record node answers its field look-ups from, for a caller whose node stands for
// records it finds in a way of its own (the furniture update: the first of several positions
// whose record still resolves). The node is made by the wrapper utilities
// (ITBProductGroupWrapperUtils::NewFieldSourceWrapper), which hand it the source to own and
// delete. Not reference-counted.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBField;
class ITBProject;
class ITBRecord;

class ITBWrapperFieldSource {
public:
    virtual ~ITBWrapperFieldSource() = default;

    // What the node's GetTypeName answers.
    virtual PMString GetTypeName() const = 0;
    // The node's field look-ups (see ITBProductGroupWrapper); nil where the source has none.
    virtual ITBField* GetFieldByName(const PMString& name) const = 0;
    virtual ITBProject* GetProjectForField(const PMString& name) const = 0;
    virtual ITBRecord* GetRecordForField(const PMString& name) const = 0;
    virtual ITBProject* GetProjectForFieldByIndex(uint32 index) const = 0;
    virtual ITBRecord* GetRecordForFieldByIndex(uint32 index) const = 0;
};
