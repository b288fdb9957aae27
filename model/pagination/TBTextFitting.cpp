#include "TBTextFitting.h"

bool16 TBTextFitting::FitTextToBoxWithConstraints(const UIDRef&, const PMReal&, const PMReal&, const PMReal&,
                                                  const PMReal&, PMString* error)
{
    if (error)
        *error = PMString("TBTextFitting::FitTextToBoxWithConstraints is not available yet.",
                          PMString::kDontTranslateDuringCall);
    return kFalse;
}
