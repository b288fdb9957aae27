#pragma once
// What a field-name replacement over the selection needs. Built by the caller, which owns
// what it points to for the duration of the call; both plug-ins lay it out alike.

#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBProject;

struct TBReplaceFieldParams {
    ITBProject* fProject = nullptr;  // the data source whose fields are replaced; borrowed
    K2Vector<PMString> fFieldNames;
    K2Vector<PMString> fReplacementFieldNames;  // the n-th replaces the n-th of fFieldNames
    bool16 fSearchFieldNotInDataSource = kFalse;  // the searched name is placed only; the suites do not read it
};
