#pragma once
// How a data source view orders its rows: an ordered list of sort criteria, the first the
// most significant. On the view (persistent) and on the set-sort-options command, whose
// copy the caller fills before processing it.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ILanguage.h"

class ITBFieldDefinitionList;
class ITBXMLClassMapper;

class ITBDSVSortOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVSORTOPTIONS;

    // One sort level. `fIndex` is the field's index in the field definition list (-1: the
    // data source's order); the group position is the record organiser's working value;
    // the language, when set, collates text. Only the index and direction are streamed.
    struct SortCriteria {
        int32 fIndex = 0;
        bool16 fAscending = kTrue;
        PMString fName;
        int32 fGroupIndex = 0;
        InterfacePtr<ILanguage> fLanguage;

        bool operator==(const SortCriteria& other) const
        {
            return fIndex == other.fIndex && fAscending == other.fAscending && fName == other.fName;
        }
    };

    virtual const K2Vector<SortCriteria>& GetCriteriaList() const = 0;
    virtual void SetCriteriaList(const K2Vector<SortCriteria>& criteria) = 0;
    virtual void Clear() = 0;
    // Makes this object's criteria a copy of `other`'s; nil changes nothing.
    virtual void Clone(const ITBDSVSortOptions* other) = 0;
    // Same length, and level by level the same direction and name (case-sensitive).
    virtual bool16 Compare(const ITBDSVSortOptions* other) const = 0;
    // A "field" child with "name" and "ascending" per criterion.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // Names to indexes and back through the definition list; criteria whose field is
    // gone are dropped. Nil changes nothing.
    virtual void ConvertNameToIndex(const ITBFieldDefinitionList* definitions) = 0;
    virtual void ConvertIndexToName(const ITBFieldDefinitionList* definitions) = 0;
    virtual bool16 IsEmpty() const = 0;
};
