#pragma once
// A set of text attributes, at most one per attribute class, kept in class order. An
// attribute is a boss of any registered class (host or plug-in); it is compared through
// its IAttrCompare when it has one and byte for byte (its streamed data) otherwise.
//
// Copying a list shares its attribute objects; Duplicate copies them. ApplyAttribute
// keeps a copy of the attribute it is given, so the caller's object stays the caller's.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

class IDataBase;
class IPMStream;

class AttributeBossList {
public:
    AttributeBossList();
    AttributeBossList(const AttributeBossList& other);
    AttributeBossList& operator=(const AttributeBossList& other);
    // Runs shift inside their strand's vector on every edit: moving keeps that from copying
    // each later run's attributes.
    AttributeBossList(AttributeBossList&& other) noexcept;
    AttributeBossList& operator=(AttributeBossList&& other) noexcept;
    ~AttributeBossList();

    int32 CountBosses() const;
    ClassID GetClassN(int32 n) const;  // kInvalidClass out of range
    // Interface `iid` of the n-th attribute (one reference), or null.
    IPMUnknown* QueryBossN(int32 n, PMIID iid) const;
    IPMUnknown* QueryByClassID(ClassID cls, PMIID iid) const;
    bool16 ContainsAttribute(ClassID cls) const;

    // Adds a copy of `attribute`, replacing the attribute of its class.
    void ApplyAttribute(const IPMUnknown* attribute);
    // Adds `attribute` itself, shared and not copied, replacing the attribute of its class:
    // for a list only handed to a command, which keeps its own copy.
    void ShareAttribute(const IPMUnknown* attribute);
    // Adds every attribute of `other` (shared, not copied: lists hand out copies).
    void ApplyAttributes(const AttributeBossList* other);
    void ClearOverride(ClassID cls);
    // Removes every class that `other` holds.
    void ClearOverrides(const AttributeBossList* other);
    void ClearAllOverrides();

    bool16 IsEqual(const AttributeBossList& other, IDataBase* db = nullptr) const;
    // A deep copy the caller owns.
    AttributeBossList* Duplicate() const;

    // The count, then per attribute its class and the data of its persistent interfaces.
    // An attribute whose class is not loaded is read into a stand-in that keeps its bytes
    // and writes them back unchanged.
    void ReadWrite(IPMStream* stream);

    // Equality of two attributes (see above); the same object is always equal to itself.
    static bool16 AttributesEqual(const IPMUnknown* a, const IPMUnknown* b, IDataBase* db);
    // A new attribute object equal to `attribute` (one reference), or null.
    static IPMUnknown* CopyAttribute(const IPMUnknown* attribute);
    // The class an attribute stands for (for a stand-in: the class it keeps).
    static ClassID GetAttributeClass(const IPMUnknown* attribute);

private:
    int32 Find(ClassID cls) const;
    void Put(InterfacePtr<IPMUnknown> attribute);
    void Put(InterfacePtr<IPMUnknown> attribute, ClassID cls);

    std::vector<InterfacePtr<IPMUnknown>> fAttributes;
    // The class of each attribute, at the same index: look-ups by class are the strands'
    // most frequent question.
    std::vector<ClassID> fClasses;
};
