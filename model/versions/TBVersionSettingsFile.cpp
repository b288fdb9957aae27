// The version settings file: a document's versions set-up as the set-up dialog's three lists
// of texts (settings, groups, fields), written to and read from an XML file. Only the file is
// touched: neither the document nor its version data changes.

#include "TBVersionData.h"

#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBStringUtils.h"

#include "base/IDFile.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "user/CAlert.h"

#include <filesystem>
#include <memory>

namespace {

// For element names, attribute names and fixed texts that must reach the file as written,
// untouched by the host's string translation.
PMString SettingsText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

constexpr const char* kParameterSeparator = "[<@fNULLf@>]";
// Positions count from 0, so the script is the fourth setting. Export and Import both branch on
// this position before they use the attribute table, whose entry here is nil.
constexpr size_t kCustomScriptPosition = 3;
constexpr size_t kSettingsCount = 17;

// The attribute of "version" that holds each settings position; the custom script (position
// 3) is the content of its own element.
constexpr const char* kSettingAttributes[kSettingsCount] = {"name",
                                                            "base",
                                                            "ignore",
                                                            nullptr,
                                                            "method",
                                                            "transform",
                                                            "enablecommonlayer",
                                                            "pagefield",
                                                            "positionfield",
                                                            "assetfield",
                                                            "assetfieldlocation",
                                                            "paginate",
                                                            "versionentireslot",
                                                            "enableposition",
                                                            "positionx",
                                                            "positiony",
                                                            "masterfield"};

// The order is that of the parameters in a group entry: parameter 1 is the name, 2 the value, 3
// the version. Export indexes this table with n - 1 and Import joins the values in the same order,
// so reordering it would swap parts of the entries.
constexpr const char* kGroupAttributes[] = {"name", "value", "version"};

// Works on a copy, so the caller's string keeps its own translatable flag.
PMString NotTranslated(const PMString& text)
{
    PMString copy(text);
    copy.SetTranslatable(kFalse);
    return copy;
}

// The caller takes over the reference by putting the result into an InterfacePtr, and must test
// for nil.
ITBXMLParser* NewSettingsParser()
{
    return static_cast<ITBXMLParser*>(::CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER));
}

// Each child of `node` named `name`, in order: one pass over the children, however many.
template <class Visit>
void ForEachChildNamed(const ITBXMLNode* node, const PMString& name, Visit visit)
{
    for (int32 i = 0; i < node->NoOfChildren(); ++i)
        if (ITBXMLNode* child = node->GetNthChild(i); child && child->GetName() == name) visit(child);
}

const PMString& InvalidSettingsFormat()
{
    static const PMString text = SettingsText("Invalid file format\n\n");
    return text;
}

}  // namespace

// The parameter number n counts from 1 while GetItem is given an index from 0. For an entry made
// by adding A, B and C with AddParameter, n = 2 asks for item 1 and gives B. The value is emptied
// first, so it is empty whenever the result is kFalse.
bool16 TBVersionData::GetParameter(const PMString& entry, PMString& value, int32 n)
{
    value.clear();
    if (n < 1) return kFalse;
    // GetItem hands over a new string, which the unique_ptr deletes on each way out.
    std::unique_ptr<PMString> item(TBStringUtils::GetItem(entry, SettingsText(kParameterSeparator), n - 1));
    if (!item) return kFalse;
    value = *item;
    return kTrue;
}

// The separator follows each value, the last one included, so an entry can be built by repeated
// calls without knowing which is the last. A value that contains the separator itself would be
// read back as two.
void TBVersionData::AddParameter(PMString& entry, const PMString& value)
{
    entry += value;
    entry += SettingsText(kParameterSeparator);
}

// Builds the whole tree in memory before writing it to the stream. Only a TBError shows an alert;
// a stream that can't be created, a failed write or a failed close is reported by kFalse alone.
// The three lists are read, not changed.
bool16 TBVersionData::Export(const IDFile& file, K2Vector<PMString>& settings, K2Vector<PMString>& groups,
                             K2Vector<PMString>& fields)
{
    try {
        InterfacePtr<ITBXMLParser> parser(NewSettingsParser());
        if (!parser) throw TBError(__FILE__, __LINE__);
        // The host's stream writes beside the file and moves over it only when every byte
        // was written: a failed export leaves the file that was there.
        InterfacePtr<IXMLOutStream> out(XMLStreamUtils::CreateXMLOutStream(file, IXMLOutStream::kUTF8, kTrue));
        if (!out) return kFalse;
        ITBXMLNode* root = parser->ResetRoot();
        if (!root) throw TBError(__FILE__, __LINE__);
        ITBXMLNode* top = root->GetUniqueChildNode(SettingsText("tabrova"), kTrue);
        if (!top) throw TBError(__FILE__, __LINE__);
        // Fixed texts written into each file; Import doesn't look at them, so they have no say in
        // whether a file is accepted.
        top->SetAttribute(SettingsText("major"), SettingsText("17"));
        top->SetAttribute(SettingsText("minor"), SettingsText("0"));
        top->SetAttribute(SettingsText("step"), SettingsText("0"));
        top->SetAttribute(SettingsText("build"), SettingsText("20211027(24841)"));
        ITBXMLNode* version = top->GetUniqueChildNode(SettingsText("version"), kTrue);
        ITBXMLNode* fieldsNode = version ? version->GetUniqueChildNode(SettingsText("fields"), kTrue) : nullptr;
        ITBXMLNode* groupsNode = version ? version->GetUniqueChildNode(SettingsText("groups"), kTrue) : nullptr;
        ITBXMLNode* script = version ? version->GetUniqueChildNode(SettingsText("customscript"), kTrue) : nullptr;
        // If version is nil the other three are nil as well, so this one test covers all four
        // nodes.
        if (!fieldsNode || !groupsNode || !script) throw TBError(__FILE__, __LINE__);

        // Both limits matter: a shorter list writes just the positions it has, and entries from
        // position 17 on have no attribute name and are left out.
        for (size_t p = 0; p < settings.size() && p < kSettingsCount; ++p) {
            const PMString value = NotTranslated(settings[p]);
            if (p == kCustomScriptPosition)
                script->SetContent(value);
            else
                version->SetAttribute(SettingsText(kSettingAttributes[p]), value);
        }
        for (const PMString& entry : groups) {
            ITBXMLNode* group = groupsNode->NewChild(SettingsText("group"));
            if (!group) throw TBError(__FILE__, __LINE__);
            PMString value;
            for (int32 n = 1; n <= 3; ++n)
                if (GetParameter(entry, value, n)) group->SetAttribute(SettingsText(kGroupAttributes[n - 1]), value);
        }
        for (const PMString& name : fields) {
            ITBXMLNode* field = fieldsNode->NewChild(SettingsText("field"));
            if (!field) throw TBError(__FILE__, __LINE__);
            field->SetAttribute(SettingsText("name"), NotTranslated(name));
        }
        if (!parser->WriteToStream(out, kTrue)) return kFalse;
        // The write alone doesn't decide the result: the stream replaces the target file at the
        // end, so the export has succeeded only when Close has too.
        return out->Close() == kSuccess ? kTrue : kFalse;
    } catch (const TBError& error) {
        PMString message = SettingsText("Failed to export settings\n\n");
        message += error.GetErrorText();
        CAlert::ErrorAlert(message);
        return kFalse;
    } catch (...) {
        return kFalse;
    }
}

// Reads into local lists and hands them over in one go at the end. A path that is empty or isn't a
// regular file gives kFalse and leaves errorMessage untouched; later failures go through fail,
// which sets it if the caller passed one. No alert is shown here, unlike in Export.
bool16 TBVersionData::Import(const IDFile& file, K2Vector<PMString>& settings, K2Vector<PMString>& groups,
                             K2Vector<PMString>& fields, PMString* errorMessage)
{
    std::error_code exists;
    // The overload with an error code doesn't throw, which matters because this line stands
    // outside the try block. A path that can't be examined counts as no file.
    if (file.IsEmpty() || !std::filesystem::is_regular_file(file.GetPath(), exists)) return kFalse;
    auto fail = [errorMessage](const PMString& message) {
        if (errorMessage) *errorMessage = message;
        return kFalse;
    };
    // Read into lists of our own: a file that fails half-way must leave the caller's as they were.
    K2Vector<PMString> readSettings;
    K2Vector<PMString> readGroups;
    K2Vector<PMString> readFields;
    try {
        InterfacePtr<ITBXMLParser> parser(NewSettingsParser());
        if (!parser) return fail(TBError(__FILE__, __LINE__).GetErrorText());
        parser->ResetRoot();
        if (!parser->ParseFile(file)) {
            PMString reason;
            parser->GetErrorString(reason);
            PMString message = InvalidSettingsFormat();
            message += reason;
            return fail(message);
        }
        // Nodes are looked up with kFalse here, where Export passes kTrue. A file without the
        // version element is refused as a whole, while missing script, groups or fields elements
        // are accepted.
        ITBXMLNode* root = parser->GetRootNode();
        ITBXMLNode* top = root ? root->GetUniqueChildNode(SettingsText("tabrova"), kFalse) : nullptr;
        ITBXMLNode* version = top ? top->GetUniqueChildNode(SettingsText("version"), kFalse) : nullptr;
        if (!version) return fail(InvalidSettingsFormat());

        // Runs over all 17 positions and pushes one text for each, even when the attribute or the
        // script element is missing. Skipping an absent one would shift the settings behind it:
        // without "ignore", "method" would land at position 3 instead of 4.
        for (size_t p = 0; p < kSettingsCount; ++p) {
            PMString value;
            if (p == kCustomScriptPosition) {
                if (ITBXMLNode* script = version->GetUniqueChildNode(SettingsText("customscript"), kFalse)) {
                    value = NotTranslated(script->GetContent());
                    // U+2029 and U+2028 are Unicode's paragraph and line separators. Each becomes
                    // a carriage return, so neither character reaches the caller inside the
                    // script.
                    TBStringUtils::Replace(value, UTF32TextChar(0x2029), SettingsText("\r"));
                    TBStringUtils::Replace(value, UTF32TextChar(0x2028), SettingsText("\r"));
                }
            } else {
                version->GetAttributeValueByName(SettingsText(kSettingAttributes[p]), value);
            }
            value.SetTranslatable(kFalse);
            readSettings.push_back(value);
        }
        if (ITBXMLNode* groupsNode = version->GetUniqueChildNode(SettingsText("groups"), kFalse)) {
            ForEachChildNamed(groupsNode, SettingsText("group"), [&readGroups](const ITBXMLNode* group) {
                PMString entry;
                for (const char* attribute : kGroupAttributes) {
                    PMString value;
                    // Leaves only the visitor: this group is dropped, since an entry with a part
                    // missing would put later parameters under the wrong number, and the next
                    // group is read as usual.
                    if (!group->GetAttributeValueByName(SettingsText(attribute), value)) return;
                    AddParameter(entry, value);
                }
                readGroups.push_back(entry);
            });
        }
        if (ITBXMLNode* fieldsNode = version->GetUniqueChildNode(SettingsText("fields"), kFalse)) {
            ForEachChildNamed(fieldsNode, SettingsText("field"), [&readFields](const ITBXMLNode* field) {
                PMString name;
                if (field->GetAttributeValueByName(SettingsText("name"), name)) readFields.push_back(NotTranslated(name));
            });
        }
    } catch (const TBError& error) {
        return fail(error.GetErrorText());
    } catch (...) {
        return fail(TBError(__FILE__, __LINE__).GetErrorText());
    }
    // Appends to the caller's lists rather than replacing them, so a caller that wants only the
    // file's contents must pass empty lists. Position p of the settings is position p of the list
    // only in that case.
    settings.insert(settings.end(), readSettings.begin(), readSettings.end());
    groups.insert(groups.end(), readGroups.begin(), readGroups.end());
    fields.insert(fields.end(), readFields.begin(), readFields.end());
    return kTrue;
}
