#pragma once
// IDs of the text command hooks. Invented numbers of this part come from 0xF08B00-0xF08BFF
// in every space.

#include "objectmodel/IDs.h"

// Services: providers whose boss carries the hook's interface; called in registration order.
constexpr ServiceID kTextCommandPreProcessService{0xF08B00};   // ITextCommandPreProcess on the provider's boss
constexpr ServiceID kTextCommandPostProcessService{0xF08B01};  // ITextCommandPostProcess on the provider's boss

// Interfaces.
constexpr PMIID IID_ITEXTCOMMANDPREPROCESS{0xF08B00};   // ITextCommandPreProcess: runs before a text command changes text
constexpr PMIID IID_ITEXTCOMMANDPOSTPROCESS{0xF08B01};  // ITextCommandPostProcess: runs after it
