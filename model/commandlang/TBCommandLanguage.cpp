// The field command language's service (see ITBCommandLanguage): parsers of the language
// for the subsystems that do not build against it.

#include "ITBCommandLanguage.h"
#include "TBEmbeddedCommandParser.h"
#include "TBID.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

// Keeps no state of its own: the NewParser overloads pass their arguments unchanged to the
// matching TBEmbeddedCommandParser constructor, and callers see only the interface type.
class TBCommandLanguage : public CPMUnknown<ITBCommandLanguage> {
public:
    explicit TBCommandLanguage(IPMUnknown* boss) : CPMUnknown<ITBCommandLanguage>(boss) {}

    ITBEmbeddedCommandParser* NewParser(const PMString& fieldName) const override
    {
        // Each call makes a new parser and no pointer to it is kept here, so its release is up to
        // the receiver.
        return new TBEmbeddedCommandParser(fieldName);
    }
    ITBEmbeddedCommandParser* NewParser(ITBProject* project, const PMString& fieldName,
                                        int16 collectDependencies) const override
    {
        return new TBEmbeddedCommandParser(project, fieldName, collectDependencies);
    }
    ITBEmbeddedCommandParser* NewParser(ITBProject* project, ITBRecord* const* begin, ITBRecord* const* end,
                                        const PMString& fieldName, int16 collectDependencies) const override
    {
        return new TBEmbeddedCommandParser(project, begin, end, fieldName, collectDependencies);
    }
};

}  // namespace

// The class sits in an unnamed namespace, so this registration under kTBCommandLanguageImpl is
// what makes it reachable from outside.
REGISTER_IMPLEMENTATION(TBCommandLanguage, kTBCommandLanguageImpl)
