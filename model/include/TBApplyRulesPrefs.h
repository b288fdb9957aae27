#pragma once
// Whether a document update applies formatting and pagination rules after it has
// updated the field content. Passed through by every update entry point.

enum eApplyPaginationRulesPrefs {
    kDontApplyPaginationRules = 0,
    kApplyPaginationRules = 1,       // applied to the stories the update changed
    kForceApplyPaginationRules = 2,  // applied even where nothing changed
};

enum eApplyFormattingRulesPrefs {
    kDontApplyFormattingRules = 0,
    kApplyFormattingRules = 1,  // placed formatting rules and rule sets are updated too
};
