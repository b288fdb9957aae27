#pragma once
// The part of the Lua reference that lists the host's scripting objects as the running host
// describes them: every object type with its properties (what each takes, read-only ones
// marked), its methods with their parameters and results, and its collections. Written from
// the description itself, so that it names every member a script can reach.

#include <string>

class TBLUAHostObjectsReference {
public:
    // The section as HTML; empty when the host has no scripting description.
    static std::string Html();
};
