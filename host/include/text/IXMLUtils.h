#pragma once
// XML elements on text, as a utility on the utility boss.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/XMLIDs.h"

#include <utility>

class ICommand;
class IIDXMLElement;
class ITextModel;

class IXMLUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IXMLUTILS;

    // The visitor of an element walk.
    class IXMLCallback {
    public:
        virtual ~IXMLCallback() = default;
        // The walk goes on whatever the answer; it is the visitor's own result.
        virtual int32 Visit(IIDXMLElement* element) = 0;
    };

    using AttributeList = K2Vector<std::pair<PMString, PMString>>;

    // The story positions of the element's start and end markers: false, both -1, for an
    // element without markers (a story root) or one whose marker was deleted.
    virtual bool16 GetElementMarkerPositions(const IIDXMLElement* element, int32* start, int32* end) const = 0;
    // The story holding the element (one reference), or null.
    virtual ITextModel* QueryTextModel(const IIDXMLElement* element) const = 0;
    // `element`, then its descendants depth first in text order. Children are read as the
    // walk reaches them, so a visitor may edit the story's text.
    virtual void VisitElements(IIDXMLElement* element, IXMLCallback* callback) const = 0;

    // A new element `tag` round [start, end) of the story's primary thread: a marker goes in
    // before and after the range. It becomes a child of the innermost element holding the
    // range (the story root, made when missing, otherwise) and takes over the elements the
    // range holds; a range that cuts an element's markers apart fails. After processing, the
    // item list holds the element.
    virtual ICommand* CreateTagTextCmd(const UIDRef& story, int32 start, int32 end, const PMString& tag,
                                       const AttributeList& attributes) const = 0;
};
