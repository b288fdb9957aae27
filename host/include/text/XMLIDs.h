#pragma once
// IDs of XML elements on text (text module range).

#include "objectmodel/IDs.h"

constexpr PMIID IID_IIDXMLELEMENT{0xF08C40};      // IIDXMLElement: an element's tag, attributes, markers, children
constexpr PMIID IID_IXMLREFERENCEDATA{0xF08C41};  // IXMLReferenceData: the element a story's structure starts from
constexpr PMIID IID_IXMLUTILS{0xF08C42};          // IXMLUtils (utility): element markers, the element walk, tagging

constexpr ClassID kXMLElementBoss{0xF08C40};      // an element of a document's XML structure
constexpr ClassID kTagTextCmdBoss{0xF08C41};      // command: a new element round a range of a story

constexpr ImplementationID kTextXMLElementImpl{0xF08C40};        // persistent IIDXMLElement
constexpr ImplementationID kTextXMLReferenceDataImpl{0xF08C41};  // persistent IXMLReferenceData on stories
constexpr ImplementationID kTextXMLUtilsImpl{0xF08C42};          // IXMLUtils on the utility boss
constexpr ImplementationID kTextTagTextCmdImpl{0xF08C43};        // the tag-text command
