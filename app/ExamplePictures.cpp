/*
 * Points the catalogue's "Picture" field at a folder of images by way of its XML form. The
 * session's project manager gives the project, the project its field definitions, and the
 * definition found there is written to a node, altered and read back.
 */
#include "ExamplePictures.h"

#include "CatalogueProject.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <filesystem>


namespace {

PMString PictureText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The definition written to its XML form, the picture settings changed there, and read back.
bool SetPictureSettings(ITBFieldDefinition* definition, const std::filesystem::path& images)
{
    Utils<ITBClassFactory> factory;
    // New nodes and mappers come without a reference: their first owner takes one.
    TBRefCountedPtr<ITBXMLNode> node(factory ? factory->NewXMLNode() : nullptr, kTrue);
    if (!node) return false;
    node->SetName(PictureText("field"));
    TBRefCountedPtr<ITBXMLClassMapper> writer(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite), kTrue);
    if (!writer) return false;
    // ReadWriteXML goes both ways, as the mapper's mode tells it. Writing first fills the node
    // with the current settings, so those not set below go back as they were.
    definition->ReadWriteXML(writer.get());
    node->SetAttribute(PictureText("locationtype"), PictureText("folder"));
    node->SetAttribute(PictureText("imagepath"), PictureText(images.string().c_str()));
    node->SetAttribute(PictureText("imagescale"), PictureText("proportionally"));
    node->SetAttribute(PictureText("imagealign"), PictureText("centre"));
    node->SetAttribute(PictureText("clipping"), PictureText("default"));
    // So far the changes are in the node alone: when no reader can be made, the definition keeps
    // its old settings.
    TBRefCountedPtr<ITBXMLClassMapper> reader(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eRead), kTrue);
    if (!reader) return false;
    definition->ReadWriteXML(reader.get());
    return true;
}

}  // namespace

bool UseExamplePictures(const std::filesystem::path& example)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(catalogue, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* definition = definitions ? definitions->GetByName(PictureText("Picture")) : nullptr;
    // Made absolute because the path is stored in the definition and must not depend on the
    // working folder when it is used.
    return definition && SetPictureSettings(definition, std::filesystem::absolute(example / "images"));
}
