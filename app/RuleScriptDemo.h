#pragma once
// The "Kitchen Card" rule with the example's Lua post-processing script
// (Scripts/KitchenCard.lua), placed for the catalogue's Kitchen product: the card's frames
// as the script left them, what dmtxread reads from the Data Matrix it added, and the
// placement undone.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowRuleScript(const std::filesystem::path& example, std::ostream& out);
