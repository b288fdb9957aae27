#pragma once
// XPath and XSL over XML content. Offered on the utility boss by the optional XML data
// provider; without it, callers skip their XPath work and XML tables fail.

#include "ITBRefCountedObject.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBXPathUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBXPATHUTILS;

    // An opaque parsed document, owned by the caller until ReleaseDocument; nil with
    // `error` set when the bytes are no XML.
    virtual void* ParseDocument(const char* utf8, int32 length, PMString& error) = 0;
    // The string values the expression selects, in document order; false with `error`
    // set when it cannot be evaluated.
    virtual bool16 Evaluate(void* document, const PMString& expression, K2Vector<PMString>& results,
                            PMString& error) = 0;
    virtual void ReleaseDocument(void* document) = 0;
    // Applies the stylesheet (UTF-8 bytes) to the parsed document; true with the result
    // as text in `output`, false with `error` set.
    virtual bool16 ApplyStylesheet(void* document, const char* utf8, int32 length, PMString& output,
                                   PMString& error) = 0;

    // One node of a parsed document. It keeps its document alive, so a node outlives the
    // caller's ReleaseDocument.
    class INodeWrapper : public ITBRefCountedObject {
    public:
        // The element's or attribute's name; empty for text and the document itself.
        virtual PMString GetName() const = 0;
        // The node's string value: the text of all its descendants.
        virtual PMString GetContent() const = 0;
    };
    // The nodes `expression` selects, relative to `context` (nil: the document), in document
    // order; a result that is no node set selects none. False with `error` set when it cannot
    // be evaluated. With a context node, `document` may be nil: the node's own is used.
    virtual bool16 EvaluateNodes(void* document, const PMString& expression, INodeWrapper* context,
                                 TBRefCountedList<INodeWrapper>& nodes, PMString& error) = 0;
};
