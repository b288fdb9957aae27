#pragma once
// The XML module: XPath and XSL over XML content with libxml2 and libxslt, offered on the
// utility boss as ITBXPathUtils. Its plug-in is installed beside the model plug-in; without
// it the XPath and XSLT commands and XML tables say the module is missing.
//
// Record data reaches it, so nothing it reads leaves the bytes it is given: no network, no
// document type declarations (and so no entities of any kind), and stylesheets that touch no
// file. Inputs are capped, and so is what a stylesheet may do.

#include "objectmodel/PlugIn.h"

#include <cstddef>

// The plug-in object, for the plug-in library's entry point and for tests that load the
// module beside the model.
PlugIn* TBXMLModulePlugIn();

// The most one stylesheet run may do: the bytes it may hold while it runs (its output and all
// it builds on the way there; 256 MiB) and the steps it may take (template instructions and
// XPath steps, which bound its time). A run that reaches one stops, and the stylesheet fails
// with an error that says which; so does an output whose text is longer than the 64 MiB an
// input may be.
struct TBXMLModuleLimits {
    size_t fMostBytes;
    unsigned long fMostInstructions;
    unsigned long fMostXPathSteps;
};
TBXMLModuleLimits GetXMLModuleLimits();
// For tests that reach the limits without taking their time.
void SetXMLModuleLimits(const TBXMLModuleLimits& limits);
