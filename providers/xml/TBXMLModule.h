#pragma once
// The XML module: XPath and XSL over XML content with libxml2 and libxslt, offered on the
// utility boss as ITBXPathUtils. Its plug-in is installed beside the model plug-in; without
// it the XPath and XSLT commands and XML tables say the module is missing.
//
// Record data reaches it, so nothing it reads leaves the bytes it is given: no network, no
// document type declarations (and so no entities of any kind), and stylesheets that touch no
// file. Inputs are capped.

#include "objectmodel/PlugIn.h"

// The plug-in object, for the plug-in library's entry point and for tests that load the
// module beside the model.
PlugIn* TBXMLModulePlugIn();
