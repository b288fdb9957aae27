#pragma once
// The entries of the increment and decrement placed-count commands: one placed-count
// change per entry, in the order added. Each entry holds a reference on its objects.

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProject;
class ITBRecord;

class ITBPlacedCountCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPLACEDCOUNTCMDDATA;

    // One change: the field of the record of the project, with the text that goes with it
    // (a linked tabular field's key, a rule field's command; empty when none was given).
    struct Entry {
        ITBProject* fProject = nullptr;
        ITBRecord* fRecord = nullptr;
        ITBField* fField = nullptr;
        PMString fText;
    };

    // Appends one entry; `text` may be null.
    virtual void Add(ITBProject* project, ITBRecord* record, ITBField* field, const PMString* text) = 0;
    virtual const Entry* begin() const = 0;
    virtual const Entry* end() const = 0;
};
