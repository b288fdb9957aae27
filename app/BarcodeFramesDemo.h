#pragma once
// Barcodes of the example's catalogue: each product's EAN-13 and a Data Matrix symbol of its
// SKU drawn into frames of a document of their own, their labels and bounds printed, and the
// document saved and opened again with the barcodes embedded.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowBarcodeFrames(std::ostream& out);
