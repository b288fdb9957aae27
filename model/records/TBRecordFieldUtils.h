#pragma once
// Small helpers the record forms share: a field's whole flag byte, and the XML rules for the
// names and texts a record writes.

#include "ITBField.h"
#include "base/PMString.h"

class TBRecordFieldUtils {
public:
    // All eight flag bits of `field`. Fields of other classes than TBField answer the bits
    // their getters expose.
    static ITBField::Flags FlagsOf(const ITBField* field);

    // True when `name` may be used as an XML element name (XML 1.0 Name production).
    static bool16 IsXMLName(const PMString& name);
    // `text` with "&", "<", ">", '"' and "'" written as entities.
    static PMString EscapeXMLText(const PMString& text);
};
