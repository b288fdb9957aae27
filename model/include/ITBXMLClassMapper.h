#pragma once
// The two-way mapper between an object and one XML element. A class names its attributes,
// content, child elements and collections once, in a ReadWriteXML(ITBXMLClassMapper*)
// method; the mapper's mode decides whether each call reads the member from the element,
// writes it to the element, or describes it in the dump file.
//
// Structural problems (a missing mandatory attribute or element, a collection of the wrong
// size) are thrown as TBXMLClassMapper::RuleViolationException; callers catch it around a
// whole read or write. "Mandatory" means the flag equals 1 unless said otherwise.
//
// Mappers returned by GetChildNodeMapper and CreateChildNodeMapper carry one reference for
// the caller, who releases it (adopt with TBRefCountedPtr(mapper, kFalse)).

#include "ITBRefCountedObject.h"
#include "TBRefCountedList.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <string>

class ITBXMLNode;

class ITBXMLClassMapper : public ITBRefCountedObject {
public:
    enum eMode : int32 { eRead = 0, eWrite = 1, eDump = 2 };

    // Read mode only: one read-mode mapper per child named `itemName`, in document order;
    // throws when there are fewer than `minimum` or more than `maximum`.
    virtual void ReadCollectionOf(TBRefCountedList<ITBXMLClassMapper>& mappers, const PMString& containerName,
                                  const PMString& itemName, bool16 mandatory, int32 minimum, int32 maximum) = 0;
    virtual void ReadCollectionOf(TBRefCountedList<ITBXMLClassMapper>& mappers, const PMString& itemName, int32 minimum,
                                  int32 maximum) = 0;
    // The attribute holds the URL-encoded text; an optional missing attribute reads as empty.
    virtual void ReadWriteAttributeEncoded(const PMString& name, std::string& utf8, bool16 mandatory) = 0;
    virtual void ReadWriteAttributeEncoded(const PMString& name, PMString& value, bool16 mandatory) = 0;

    // Optional attributes that are missing keep the member's value (its default), except
    // real numbers, which read as 0.
    virtual void ReadWriteAttribute(const PMString& name, PMString& value, bool16 mandatory,
                                    bool16 translatable = kFalse) = 0;
    virtual void ReadWriteAttribute(const PMString& name, WideString& value, bool16 mandatory,
                                    bool16 translatable = kFalse) = 0;
    // "true"/"false"; reads "TRUE", "YES", "Y" and "1" in any case as 1, anything else as 0.
    virtual void ReadWriteAttribute(const PMString& name, bool16& value, bool16 mandatory) = 0;
    virtual void ReadWriteAttribute(const PMString& name, PMReal& value, bool16 mandatory) = 0;
    // Decimal, or by name while enumerations are set (AddEnumeration).
    virtual void ReadWriteAttribute(const PMString& name, int32& value, bool16 mandatory) = 0;
    virtual void ReadWriteAttribute(const PMString& name, uint64& value, bool16 mandatory) = 0;

    // A container element holding one "entry" element per text, the text in its "name".
    virtual void ReadWriteStringArray(const PMString& name, K2Vector<PMString>& values) = 0;
    virtual void ReadWriteWideStringArray(const PMString& name, K2Vector<WideString>& values) = 0;

    virtual void ReadWriteContent(PMString& content) = 0;
    virtual void ReadWriteContent(std::string& utf8) = 0;
    virtual void ReadWriteContent(WideString& content) = 0;

    // Obscured with the mapper's key (EncryptDecrypt), then URL-encoded.
    virtual void ReadWriteAttributeEncrypted(const PMString& name, PMString& value, bool16 mandatory) = 0;

    // Read mode only; always 0 in the other modes.
    virtual bool16 DoesAttributeExist(const PMString& name) const = 0;
    // Write mode only: a new child element (even when one of that name exists) and its mapper.
    virtual ITBXMLClassMapper* CreateChildNodeMapper(const PMString& name) = 0;
    // The mapper of the first child of that name, created in write mode; nil when it is
    // missing and `mandatory` is 0, a RuleViolationException when it is not.
    virtual ITBXMLClassMapper* GetChildNodeMapper(const PMString& name, bool16 mandatory) = 0;

    virtual void ClearEnumerations() = 0;
    virtual void AddEnumeration(int32 value, const PMString& name) = 0;

    virtual bool16 IsReading() const = 0;
    virtual bool16 IsWriting() const = 0;
    virtual bool16 IsDumping() const = 0;
    // Child mappers made earlier keep their mode.
    virtual void SetReadMode() = 0;
    virtual ITBXMLNode* GetNode() const = 0;

    // A member name as an attribute name: "fVisible" gives "visible".
    virtual PMString Normalize(const char* memberName) const = 0;
    // In every mode: sets the element's attribute, creating it when missing.
    virtual void SetAttributeByName(const PMString& name, const PMString& value) = 0;
};
