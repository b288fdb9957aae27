#pragma once
// Names an element of a document's XML structure: its database and UID. The invalid
// reference names none.

#include "base/UID.h"

class IIDXMLElement;
class IDataBase;

class XMLReference {
public:
    XMLReference() = default;
    XMLReference(IDataBase* db, UID uid) : fDataBase(db), fUID(uid) {}

    IDataBase* GetDataBase() const { return fDataBase; }
    UID GetUID() const { return fUID; }
    // The element (one reference for the caller), or null when there is none.
    IIDXMLElement* Instantiate() const;

    bool operator==(const XMLReference& other) const { return fDataBase == other.fDataBase && fUID == other.fUID; }
    bool operator!=(const XMLReference& other) const { return !(*this == other); }

private:
    IDataBase* fDataBase = nullptr;
    UID fUID = kInvalidUID;
};

inline const XMLReference kInvalidXMLReference{};
