#pragma once

// The plug-ins' name for the host's libxml2 and libxslt loaded at their first call
// (XMLLibrary.h): one set of calls, one table and one message for both sides.

#include "XMLLibrary.h"

namespace TBXMLLibrary = XMLLibrary;
