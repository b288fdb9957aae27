/*
 * Sets the catalogue's Picture field to take its images from the example folder and tries it out
 * by importing a picture for each record into a new document. The settings belong to the field
 * definition, so changing them once, through the first record's field, comes before the whole
 * loop. Each frame is created, filled and reported in turn; then the steps are undone and the
 * document is compared with a dump taken before the first frame. UseExamplePictures applies the
 * same settings without placing anything.
 */
#include "PictureFieldsDemo.h"

#include "CatalogueProject.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBRefCountedPtr.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <ostream>
#include <sstream>
#include <string>

namespace {

std::string Rect(const PMRect& r)
{
    // The four numbers are edges, in the order left, top, right, bottom, not a width and a height.
    std::ostringstream text;
    text << r.Left().GetValue() << " " << r.Top().GetValue() << " " << r.Right().GetValue() << " "
         << r.Bottom().GetValue();
    return text.str();
}

PMString Text(const char* text)
{
    // Marked not to be translated, as names such as "imagepath" must reach the XML unchanged.
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The definition written to its XML form, the picture settings changed there, and read back.
bool SetPictureSettings(ITBFieldDefinition* definition, const std::filesystem::path& images)
{
    Utils<ITBClassFactory> factory;
    // New nodes and mappers come without a reference: their first owner takes one.
    TBRefCountedPtr<ITBXMLNode> node(factory ? factory->NewXMLNode() : nullptr, kTrue);
    if (!node) return false;
    node->SetName(Text("field"));
    TBRefCountedPtr<ITBXMLClassMapper> writer(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite), kTrue);
    if (!writer) return false;
    // The node is filled with the present settings first, so that those not changed below are
    // there to be read back; writing after the attributes were set could replace them.
    definition->ReadWriteXML(writer.get());
    node->SetAttribute(Text("locationtype"), Text("folder"));
    node->SetAttribute(Text("imagepath"), Text(images.string().c_str()));
    node->SetAttribute(Text("imagescale"), Text("proportionally"));
    node->SetAttribute(Text("imagealign"), Text("centre"));
    node->SetAttribute(Text("clipping"), Text("default"));
    // A second mapper over the same node, in read mode, turns ReadWriteXML round: the definition
    // now takes its settings from the attributes.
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
    ITBFieldDefinition* definition = definitions ? definitions->GetByName(Text("Picture")) : nullptr;
    // The folder is stored as an absolute path, so that it does not depend on the working
    // directory when a picture is looked up later. A missing definition gives false before
    // anything is changed.
    return definition && SetPictureSettings(definition, std::filesystem::absolute(example / "images"));
}

bool ShowPictureFields(const std::filesystem::path& example, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    // The first record is just a way to reach the field definition; an empty catalogue ends with
    // the message below.
    ITBRecord* first = records && records->Length() > 0 ? records->GetAt(0) : nullptr;
    ITBField* picture = first ? first->GetFieldByName(PMString("Picture")) : nullptr;
    ITBFieldDefinition* definition = picture ? picture->GetFieldDefinition() : nullptr;
    Utils<ITBImageFieldImport> import;
    if (!definition || !import) {
        out << "The catalogue's Picture field is not available.\n";
        return false;
    }
    // The pictures lie in the example's images folder, named by the field; they are fitted
    // proportionally and centred. The field's options are set as its stored settings are read.
    if (!SetPictureSettings(definition, std::filesystem::absolute(example / "images"))) {
        out << "The Picture field's settings could not be set.\n";
        return false;
    }

    const UIDRef document = DocumentBuilder().Name("Pictures").Pages(1).Build();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages) {
        out << "The pictures document could not be built.\n";
        return false;
    }
    // The frames are created under the page's parent, not under the page itself.
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)));
    const std::string empty = DocumentDumper::Dump(document);
    // This count is subtracted later, so that steps from before the frames are not undone: 4 now
    // and 10 after the loop would mean six undos.
    const int32 before = CmdUtils::GetUndoStepCount(document.GetDataBase());

    out << "Pictures placed from the Picture field (fitted proportionally and centred):\n";
    bool expected = true;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        ITBField* field = record->GetFieldByName(PMString("Picture"));
        // Frames are 150 high and start 180 apart, which leaves a gap of 30: the first spans 36 to
        // 186, the second 216 to 366.
        const PMReal top = 36 + i * 180;
        const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(36, top, 236, top + 150));
        // A successful import is not taken as proof of a picture: the frame's content is looked at
        // below for that.
        if (!field || !import->ImportPicture(frame, catalogue, record, field, nullptr, nullptr, nullptr, nullptr, 0,
                                             nullptr)) {
            out << "The picture of " << record->GetUniqueIdentifier().GetUTF8String() << " could not be placed.\n";
            return false;
        }
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        const UIDRef content = FrameUtils::GetGraphicContent(frame);
        out << "  " << record->GetUniqueIdentifier().GetUTF8String() << ": frame "
            << Rect(PageItemUtils::GetPasteboardBounds(frame));
        if (content.GetDataBase())
            out << ", image " << Rect(PageItemUtils::GetPasteboardBounds(content));
        else
            out << ", no picture found";
        out << ", error flag " << (data ? int32(data->GetError()) : -1) << "\n";
        expected = expected && (content.GetDataBase() != nullptr) == (data && data->GetError() == 1);
    }
    // Each frame and its picture are steps of their own: all of them are taken back.
    const int32 steps = CmdUtils::GetUndoStepCount(document.GetDataBase()) - before;
    for (int32 i = 0; i < steps; ++i) CmdUtils::Undo(document.GetDataBase());
    // The whole dump is compared, so anything left behind that the dump shows counts as not
    // undone.
    const bool undone = DocumentDumper::Dump(document) == empty;
    out << "Undone in " << steps << " steps, the document as it was: " << (undone ? "yes" : "NO") << "\n\n";
    return expected && undone;
}
