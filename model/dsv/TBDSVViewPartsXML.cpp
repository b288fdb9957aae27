/*
 * Writes a view's sort and group options as child elements of an XML node and reads them back.
 * Both directions call the same ReadWriteXML on the part, and only the mapper's mode, eWrite or
 * eRead, decides which way the data moves. The two element names are shared constants, so what
 * Write produces is what Read looks up.
 */
#include "TBDSVViewPartsXML.h"

#include "ITBClassFactory.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBXMLNode.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

const PMString kSortElement("sort", PMString::kDontTranslateDuringCall);
const PMString kGroupElement("group", PMString::kDontTranslateDuringCall);

template <class Part>
void WritePart(Part* part, ITBXMLNode* document, const PMString& element)
{
    // Tested before NewChild runs, so a view lacking this part leaves no empty element behind.
    if (!part) return;
    TBRefCountedPtr<ITBXMLClassMapper> mapper(
        Utils<ITBClassFactory>()->NewXMLClassMapper(document->NewChild(element), ITBXMLClassMapper::eWrite), kTrue);
    part->ReadWriteXML(mapper.get());
}

template <class Part>
void ReadPart(ITBXMLNode* document, Part* part, const PMString& element)
{
    ITBXMLNode* node = document->GetUniqueChildNode(element, kFalse);
    if (!part || !node) return;
    TBRefCountedPtr<ITBXMLClassMapper> mapper(
        Utils<ITBClassFactory>()->NewXMLClassMapper(node, ITBXMLClassMapper::eRead), kTrue);
    part->ReadWriteXML(mapper.get());
}

}  // namespace

void TBDSVViewPartsXML::Write(IPMUnknown* view, ITBXMLNode* document)
{
    if (!view || !document) return;
    // The temporary InterfacePtr lives until the whole call ends, which keeps the raw pointer from
    // get() valid inside WritePart.
    WritePart(InterfacePtr<ITBDSVSortOptions>(view, IID_ITBDSVSORTOPTIONS).get(), document, kSortElement);
    WritePart(InterfacePtr<ITBDSVGroupOptions>(view, IID_ITBDSVGROUPOPTIONS).get(), document, kGroupElement);
}

void TBDSVViewPartsXML::Read(ITBXMLNode* document, IPMUnknown* view)
{
    if (!view || !document) return;
    ReadPart(document, InterfacePtr<ITBDSVSortOptions>(view, IID_ITBDSVSORTOPTIONS).get(), kSortElement);
    ReadPart(document, InterfacePtr<ITBDSVGroupOptions>(view, IID_ITBDSVGROUPOPTIONS).get(), kGroupElement);
}
