#pragma once
// A reference to one field of one record of one project by live objects, plus the key of a
// cell inside a tabular field. A plain value interface: neither a host interface nor
// reference counted; its objects live on the stack, in vectors or are made with new.

#include "base/PMString.h"

class ITBField;
class ITBProject;
class ITBRecord;

class ITBProjectProductField {
public:
    virtual ~ITBProjectProductField() = default;

    // Borrowed from the reference; nil when not set.
    virtual ITBProject* GetProject() const = 0;
    virtual ITBRecord* GetProduct() const = 0;
    virtual ITBField* GetField() const = 0;
    // Empty for a whole field. Some holders keep a field command here instead.
    virtual const PMString& GetTabularKey() const = 0;
    // The same objects (identity) and equal tabular keys (case matters).
    virtual bool16 operator==(const ITBProjectProductField& other) const = 0;
    // Takes the other's objects, each with a reference of its own, and its tabular key.
    virtual ITBProjectProductField& operator=(const ITBProjectProductField& other) = 0;
    // Lets go of project, record and field; the tabular key stays.
    virtual void Reset() = 0;

protected:
    ITBProjectProductField() = default;
    ITBProjectProductField(const ITBProjectProductField&) = default;
};
