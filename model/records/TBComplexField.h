#pragma once
// A field made of child fields (a structured value of a data source). So far it is a
// plain field carrying the complex mark; its children and attributes come with the
// records subsystem.

#include "TBField.h"

class TBComplexField : public TBField {
public:
    TBComplexField() { SetFlags(GetFlags() | kComplexFieldFlag); }
};
