#pragma once
// Updating the user's selection through the update suite, on the example's catalogue:
// TB-200's price changes in the data, the user selects its placed price, the selection is
// updated (its summary printed), and the document is then synchronised with the data, each
// placed field's count and state printed.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowUpdateSuite(std::ostream& out);
