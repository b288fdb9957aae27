/*
 * Suppresses progress display for the object's lifetime through a counted push and pop, so nested
 * suppressors add up.
 */
#include "user/SuppressProgressBarDisplay.h"

#include "user/HeadlessUser.h"

SuppressProgressBarDisplay::SuppressProgressBarDisplay(bool16 suppress) : fSuppressing(suppress != 0)
{
    if (fSuppressing) HeadlessUser::Get().PushProgressSuppression();
}

SuppressProgressBarDisplay::~SuppressProgressBarDisplay()
{
    if (fSuppressing) HeadlessUser::Get().PopProgressSuppression();
}
