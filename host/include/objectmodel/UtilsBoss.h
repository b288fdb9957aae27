#pragma once
// The utility boss: one process-wide boss of class kUtilsBoss on which the host modules
// and both plug-ins put their stateless services (add-ins in their resources). Made at
// the first query; remade after more resources register, so it always carries every
// add-in known at its making.

#include "objectmodel/IPMUnknown.h"

class UtilsBoss {
public:
    // Interface `iid` of the utility boss (one reference), or null.
    static IPMUnknown* QueryUtils(PMIID iid);
};

// Lets go of the utility boss (shut-down, registrations, tests); holders keep theirs.
void ResetUtilsBoss();
