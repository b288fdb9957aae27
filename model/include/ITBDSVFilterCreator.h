#pragma once
// The settings from which a data source view makes named filters out of the values of one
// field. On the view (persistent) and on the set-filter-creator command.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVFilterList;
class ITBFieldDefinitionList;

class ITBDSVFilterCreator : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVFILTERCREATOR;

    virtual const PMString& GetField() const = 0;
    virtual void SetField(const PMString& field) = 0;
    virtual bool16 GetOnSynchronize() const = 0;
    virtual void SetOnSynchronize(bool16 on) = 0;
    virtual bool16 GetRemovePrevious() const = 0;
    virtual void SetRemovePrevious(bool16 on) = 0;
    // Copies the three settings of `other`; nil changes nothing.
    virtual void Clone(const ITBDSVFilterCreator* other) = 0;
    // Makes one named filter per distinct value of the field (letter case ignored, as the
    // list finds names), each selecting the records whose field equals it, replacing a filter
    // of the same name, as one undoable step; the user is told how many were made. A record
    // without the field is passed over. False without a list, definitions or that field.
    virtual bool16 Create(ITBDSVFilterList* filters, ITBFieldDefinitionList* definitions) = 0;
    // The names Create gives its filters: the field's distinct values (letter case ignored),
    // sorted; empty without definitions, their records or that field.
    virtual K2Vector<PMString> GetValues(ITBFieldDefinitionList* definitions) const = 0;
};
