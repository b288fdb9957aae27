#pragma once
// The XML services' XSLT 1.0 processor (service kXSLTransformerService; a new boss per
// request). The stylesheet's own file goes to the boss's IFileData first, so that its
// imports and includes are found beside it. Stylesheets write no files, create no folders
// and reach no network; what they read is local files only.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "services/ServicesIDs.h"

#include <utility>

class IIDXMLDOMDocument;
class IPMStream;

class IXSLTransformer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IXSLTRANSFORMER;
    // Name and value; each value is passed as a string, never read as an expression.
    using Parameters = K2Vector<std::pair<PMString, PMString>>;

    // The result of applying the stylesheet read from `stylesheet` to `document`, with one
    // reference for the caller; null when the stylesheet cannot be read or the run fails,
    // `error` (when given) then says why.
    virtual IIDXMLDOMDocument* Transform(IIDXMLDOMDocument* document, IPMStream* stylesheet,
                                         const Parameters& parameters, PMString* error = nullptr) = 0;
};
