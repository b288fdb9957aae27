/*
 * Turns a view's settings into an XML document and back. Save and Load mirror each other: both
 * reach the project and its field definitions through the view, then hand sections to the view's
 * own part objects, whose single ReadWriteXML method works in the direction set by the mapper.
 * Sort fields travel by name, so both paths convert them against the field definitions. Failures
 * raised as TBError inside either method become its returned code and error text.
 */
#include "TBViewFile.h"

#include "ITBClassFactory.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <filesystem>
#include <system_error>

namespace {

// The mode alone decides whether the ReadWriteXML call that gets this mapper fills the node or
// takes values from it.
ITBXMLClassMapper* NewMapper(ITBXMLNode* node, ITBXMLClassMapper::eMode mode)
{
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    return factory->NewXMLClassMapper(node, mode);
}

// The type argument picks the interface through Part::kDefaultIID, and nothing ties it to the
// element name: Load must use the same pair as Save to find the section again.
template <class Part>
void WriteSection(const UIDRef& view, ITBXMLNode* document, const char* element)
{
    InterfacePtr<Part> part(view, Part::kDefaultIID);
    if (!part) throw TBError(__FILE__, __LINE__);
    TBRefCountedPtr<ITBXMLClassMapper> mapper(
        NewMapper(document->NewChild(Untranslatable(element)), ITBXMLClassMapper::eWrite), kTrue);
    part->ReadWriteXML(mapper.get());
}

// Reads the section into the view's own object; a section the document lacks is skipped.
template <class Part>
void ReadSection(ITBXMLNode* document, const UIDRef& view, const char* element, const PMString& path)
{
    ITBXMLNode* node = document->GetUniqueChildNode(Untranslatable(element), kFalse);
    if (!node) return;
    InterfacePtr<Part> part(view, Part::kDefaultIID);
    if (!part) throw TBError(__FILE__, __LINE__);
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(NewMapper(node, ITBXMLClassMapper::eRead), kTrue);
        part->ReadWriteXML(mapper.get());
    } catch (const TBError&) {
        // A TBError already carries its own code and text, so it passes unchanged; anything else
        // is reported as an XML reading error with the file's path.
        throw;
    } catch (...) {
        throw TBError(kTBErrorReadingXMLErr, path);
    }
}

}  // namespace

ErrorCode TBViewFile::Save(const UIDRef& view, const IDFile& file, PMString& errorText, int32 flags)
{
    try {
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        if (!project || !definitions) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBXMLParser> parser = NewParser();
        if (!parser) throw TBError(__FILE__, __LINE__);
        ITBXMLNode* document = parser->ResetRoot()->NewChild(Untranslatable("tabrova"));
        document->SetAttribute(Untranslatable("major"), 17);
        document->SetAttribute(Untranslatable("minor"), 0);
        document->SetAttribute(Untranslatable("step"), 0);
        document->SetAttribute(Untranslatable("build"), Untranslatable("20211027(24841)"));
        document->NewChild(Untranslatable("datasource"))->SetAttribute(Untranslatable("name"), project->GetProjectName());

        // Bits are tested one by one: flags 0x05 writes "fields" and "group" and no other optional
        // section.
        if (flags & 0x01) WriteSection<ITBDSVFieldViewList>(view, document, "fields");
        if (flags & 0x02) {
            // The file names the sort fields, not their positions, which differ between projects.
            InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
            // Works on the view's own sort object and has to come before the section is written,
            // since the section is taken from that object.
            if (sort) sort->ConvertIndexToName(definitions);
            WriteSection<ITBDSVSortOptions>(view, document, "sort");
        }
        if (flags & 0x04) WriteSection<ITBDSVGroupOptions>(view, document, "group");
        if (flags & 0x08) WriteSection<ITBDSVFilter>(view, document, "currentfilter");
        if (flags & 0x10) WriteSection<ITBDSVAdvancedFilterOptions>(view, document, "advancedfilter");
        if (flags & 0x20) WriteSection<ITBDSVFilterList>(view, document, "filters");
        // Written beside the file first: a write that fails half way must not cost the view
        // file (a preset, the defaults) that was there.
        std::filesystem::path staged = file.GetPath();
        // The suffix is appended, so "a.xml" is staged as "a.xml.tztmp" in the same folder and the
        // rename stays within one file system.
        staged += ".tztmp";
        std::error_code error;
        const bool written = parser->WriteToFile(IDFile(staged), nullptr) != kFalse;
        // The rename runs only after a successful write. The comma makes its error code the tested
        // value, and this overload reports through that code instead of throwing. On either
        // failure the staged file is removed and the old one stays.
        if (!written || (std::filesystem::rename(staged, file.GetPath(), error), error)) {
            std::filesystem::remove(staged, error);
            throw TBError(kTBMessageErr, Untranslatable("Error opening file"), kTrue);
        }
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

ErrorCode TBViewFile::Load(const UIDRef& view, const IDFile& file, PMString& errorText, bool16 redraw)
{
    try {
        const PMString path = Untranslatable(FileUtils::SysFileToPMString(file).GetUTF8String().c_str());
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        // Without utils the project is null as well, so past this test utils can be used
        // unchecked.
        if (!project || !definitions) throw TBError(__FILE__, __LINE__);
        std::error_code error;
        // A folder at this path, or a path that cannot be examined, counts as not found too.
        if (!std::filesystem::is_regular_file(file.GetPath(), error)) throw TBError(kTBFileNotFoundErr, path);
        InterfacePtr<ITBXMLParser> parser = NewParser();
        if (!parser) throw TBError(__FILE__, __LINE__);
        PMString key;
        // Only the key matters here, not the call's answer; an empty key reaches the parser as
        // null.
        project->GetIsEncrypted(&key);
        if (!parser->ParseFile(file, 0, key.IsEmpty() ? nullptr : &key, kTrue, nullptr)) {
            PMString reason;
            parser->GetErrorString(reason);
            reason.SetTranslatable(kFalse);
            throw TBError(kTBErrorReadingXMLErr, path, reason);
        }
        ITBXMLNode* root = parser->GetRootNode();
        ITBXMLNode* document = root ? root->GetUniqueChildNode(Untranslatable("tabrova"), kFalse) : nullptr;
        if (!document) throw TBError(kTBErrorReadingXMLErr, path, Untranslatable("Mandatory node <tabrova> is missing."));

        // No section has been applied before this point, so a missing file, a parse error or a
        // missing root leaves the view's settings alone.
        ReadSection<ITBDSVGroupOptions>(document, view, "group", path);
        ReadSection<ITBDSVFieldViewList>(document, view, "fields", path);
        ReadSection<ITBDSVFilter>(document, view, "currentfilter", path);
        ReadSection<ITBDSVAdvancedFilterOptions>(document, view, "advancedfilter", path);
        ReadSection<ITBDSVSortOptions>(document, view, "sort", path);
        ReadSection<ITBDSVFilterList>(document, view, "filters", path);
        InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
        // Must follow the "sort" section, which brings names; it runs even when the file has no
        // such section.
        if (sort) sort->ConvertNameToIndex(definitions);
        // A view file of another project may name fields this one lacks: the view drops
        // them and gains columns for the fields the file does not name.
        utils->AdoptFieldDefinitions(definitions);
        // Comes last so that the panel restarts with sections, sort positions and fields already
        // settled.
        utils->StartupPanel(kTrue, redraw, kTrue);
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}
