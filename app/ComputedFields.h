#pragma once
// Custom fields of the example's products computed by the field command language over a
// data source made from the products file through the File provider and held in the
// workspace for the run: one text per product, and a group total that every product of its
// group shows.

#include <filesystem>
#include <iosfwd>

// Reads `products` (key field SKU) and prints each product's computed fields to `out`; false
// (with the reason printed) when the file cannot be read or the plug-in cannot compute them.
bool ShowComputedFields(const std::filesystem::path& products, std::ostream& out);

// Reads the example's specs.csv (key field SKU) and prints, per product, fields the command
// language computes from outside the record: a text file beside the data file, the script
// Scripts/label.jsx (copied into `workspace`'s Scripts folder), the page count of
// brochure.pdf, an XPath value of the product's XML, the session's decimal separator and an
// SQL query, whose module the program does not load; false when any other field fails.
bool ShowOutsideDataFields(const std::filesystem::path& example, const std::filesystem::path& workspace,
                           std::ostream& out);

// Writes the reference of the field commands into the workspace's reports folder through the
// plug-in's reports service and prints how many entries it holds; false when none was written.
bool ShowCommandReference(std::ostream& out);
