#pragma once
// The example's product list as the model plug-in's own field definitions and records,
// made through its class factory, with the content the model formats for each field.

#include <iosfwd>
#include <string>
#include <vector>

struct CatalogueRecord {
    std::string fKey;                     // the record's key, built from its key fields
    std::vector<std::string> fFormatted;  // one formatted text per column
};

// `rows[0]` names the columns. Prints the definitions and the formatted records to `out`;
// false (with the reason printed) when the plug-in cannot make them.
bool FormatCatalogueRecords(const std::vector<std::vector<std::string>>& rows, std::vector<CatalogueRecord>& records,
                            std::ostream& out);
