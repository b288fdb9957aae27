#pragma once
// The XML form of the parts of a data source view that a view package carries: the "sort"
// element (a "field" child per criterion with "name" and "ascending") and the "group"
// element ("hidesingleemptygroups", a "group" child per level with "field", "display",
// "sort", "ascending" and, for a matched level, "matchvalue" and "matchlock").
//
// So far only sort and grouping travel: the filters, the filter list and the advanced
// filter options join once they have an XML form of their own.

class IPMUnknown;
class ITBXMLNode;

class TBDSVViewPartsXML {
public:
    TBDSVViewPartsXML() = delete;

    // Adds the view's parts as children of `document`.
    static void Write(IPMUnknown* view, ITBXMLNode* document);
    // Adopts each part that `document` holds into the view; parts it lacks stay as they are.
    static void Read(ITBXMLNode* document, IPMUnknown* view);
};
