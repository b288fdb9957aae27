/*
 * Defines the shared null reference as a value-initialised UIDRef.
 */
#include "base/UID.h"

const UIDRef UIDRef::gNull{};
