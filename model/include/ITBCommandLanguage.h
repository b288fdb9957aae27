#pragma once
// The field command language for the subsystems before it, on the utility boss
// (Utils<ITBCommandLanguage>): parsers made for one task each. Stateless. Whether a text
// calls commands at all the command table answers (TBCommandTable, compiled into both
// plug-ins), without the language.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBEmbeddedCommandParser;
class ITBProject;
class ITBRecord;

class ITBCommandLanguage : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCOMMANDLANGUAGE;

    // Each makes a parser the caller deletes. One whose current field is `fieldName`,
    // without a project or records.
    virtual ITBEmbeddedCommandParser* NewParser(const PMString& fieldName) const = 0;
    // A parser for `project` (nil accepted) over all records of its record list; with
    // `collectDependencies` set it only learns which fields the texts read.
    virtual ITBEmbeddedCommandParser* NewParser(ITBProject* project, const PMString& fieldName,
                                                int16 collectDependencies) const = 0;
    // The same over the records [begin, end).
    virtual ITBEmbeddedCommandParser* NewParser(ITBProject* project, ITBRecord* const* begin, ITBRecord* const* end,
                                                const PMString& fieldName, int16 collectDependencies) const = 0;
};
