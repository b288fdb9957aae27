#pragma once
// Searches over product-group wrapper trees.

#include "base/PMString.h"

class ITBProductGroupWrapper;

class TBProductGroupWrapperUtils {
public:
    // The record level that really holds the named field: the wrapper itself when it is a
    // record whose record has the field, else the first such level below it depth first;
    // null when none does. No reference is added.
    static ITBProductGroupWrapper* FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                                   const PMString& fieldName);
};
