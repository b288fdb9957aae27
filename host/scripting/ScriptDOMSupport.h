#pragma once
// What the host's own object types of the scripting object model share: their ScriptIDs,
// the objects behind script objects, how a member names its object in a message, and the
// declaring of members.

#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptDOMUtils.h"
#include "scripting/ScriptDOM.h"

#include <memory>
#include <string>
#include <vector>

class IAbortableCmdSeq;

namespace ScriptDOMSupport {

// Properties.
constexpr ScriptID kNameProperty = 0x706E616D;             // 'pnam'
constexpr ScriptID kIDProperty = 0x49442020;               // 'ID  '
constexpr ScriptID kLabelProperty = 0x706C626C;            // 'plbl'
constexpr ScriptID kContentTypeProperty = 0x63747970;      // 'ctyp'
constexpr ScriptID kLabelKeysProperty = 0x6C6B6579;        // 'lkey'
constexpr ScriptID kContentsProperty = 0x70636E74;         // 'pcnt'
constexpr ScriptID kGeometricBoundsProperty = 0x67626E64;  // 'gbnd'
constexpr ScriptID kParentPageProperty = 0x70706167;       // 'ppag'
constexpr ScriptID kNextTextFrameProperty = 0x6E787466;    // 'nxtf'
constexpr ScriptID kFullNameProperty = 0x666C6E6D;         // 'flnm'
constexpr ScriptID kSavedProperty = 0x73766420;            // 'svd '
constexpr ScriptID kModifiedProperty = 0x6D6F6466;         // 'modf'
constexpr ScriptID kPageWidthProperty = 0x70677764;        // 'pgwd'
constexpr ScriptID kPageHeightProperty = 0x70676867;       // 'pghg'
constexpr ScriptID kPagesPerDocumentProperty = 0x70706463; // 'ppdc'
constexpr ScriptID kDocumentOffsetProperty = 0x646F6673;   // 'dofs'
constexpr ScriptID kBoundsProperty = 0x626E6473;           // 'bnds'
constexpr ScriptID kIndexProperty = 0x696E6478;            // 'indx'
// Methods and their parameters.
constexpr ScriptID kExtractLabelMethod = 0x65786C62;       // 'exlb'
constexpr ScriptID kInsertLabelMethod = 0x696E6C62;        // 'inlb'
constexpr ScriptID kToSpecifierMethod = 0x746F7370;        // 'tosp'
constexpr ScriptID kOpenMethod = 0x6F70656E;               // 'open'
constexpr ScriptID kSaveMethod = 0x73617665;               // 'save'
constexpr ScriptID kCloseMethod = 0x636C6F73;              // 'clos'
constexpr ScriptID kExportFileMethod = 0x65787074;         // 'expt'
constexpr ScriptID kPlaceMethod = 0x706C6163;              // 'plac'
constexpr ScriptID kKeyParameter = 0x6B657920;             // 'key '
constexpr ScriptID kValueParameter = 0x76616C75;           // 'valu'
constexpr ScriptID kFileParameter = 0x66696C65;            // 'file'
constexpr ScriptID kToParameter = 0x746F2020;              // 'to  '
constexpr ScriptID kSavingParameter = 0x73766E67;          // 'svng'
constexpr ScriptID kFormatParameter = 0x66726D74;          // 'frmt'
constexpr ScriptID kPlacePointParameter = 0x706C7074;      // 'plpt'
constexpr ScriptID kWithPropertiesParameter = 0x70726F70;  // 'prop'
// Enumeration values.
constexpr ScriptID kTextContent = 0x63545854;              // 'cTXT'
constexpr ScriptID kGraphicContent = 0x63475246;           // 'cGRF'
constexpr ScriptID kUnassignedContent = 0x63554E41;        // 'cUNA'
constexpr ScriptID kSaveNo = 0x6E6F2020;                   // 'no  '
constexpr ScriptID kSaveYes = 0x79657320;                  // 'yes '
constexpr ScriptID kSaveAsk = 0x61736B20;                  // 'ask '
constexpr ScriptID kPDFFormat = 0x70646620;                // 'pdf '
constexpr ScriptID kLeftAlign = 0x6C656674;                // 'left'
constexpr ScriptID kCenterAlign = 0x63656E74;              // 'cent'
constexpr ScriptID kRightAlign = 0x72676874;               // 'rght'

// The element identifiers of the enumerations, made with the description.
struct Enumerations {
    ScriptInfo::ScriptElementID fContentType = 0;
    ScriptInfo::ScriptElementID fSaveOptions = 0;
    ScriptInfo::ScriptElementID fExportFormat = 0;
    ScriptInfo::ScriptElementID fJustification = 0;
};

PMString Text(const std::string& text);

// The persistent object behind `object`; UIDRef::gNull for none, or for one whose document
// has closed since.
UIDRef RefOf(IScript* object);
// The root of the object's document while that is open; UIDRef::gNull otherwise.
UIDRef DocumentOf(IScript* object);
InterfacePtr<IScript> ScriptOf(const UIDRef& object);
ScriptData ObjectValue(const UIDRef& object);
ScriptData ObjectListValue(const UIDList& objects);

// How a message names the object: Document "Untitled-1", Page 2 of "Catalogue",
// TextFrame 245.
std::string NameOf(IScript* object);
// The global error's text (": " and it for Because), the code cleared: why a host step a
// member took failed.
std::string GlobalErrorText();
std::string Because(const std::string& reason);

// A failed member: "<object>: <reason>"; the global error code is left clear.
ScriptReturnData Failure(IScript* object, const std::string& reason);
// The same text for a property setter.
ErrorCode Refuse(IScript* object, const std::string& reason, PMString& error);

// Sets on `object`, just made, the properties `record` gives but `skip`, each through its own
// setter in the order `type` declares them (the result does not hang on the order a script
// wrote them in). Empty when all were taken; else "<property>: <why>" for the first refused.
std::string SetMadeProperties(IScript* object, const ScriptInfo::ObjectScriptElement& type,
                              const ScriptMemberProvider& members, const ScriptRecordData& record, ScriptID skip);

// `count` numbers of a list value, or false.
bool ReadNumbers(const ScriptData& value, size_t count, std::vector<double>& numbers);
// Why the running script may not open, read or write files (code that comes with data or
// documents); empty when it may.
std::string FileRefusal();
// A file path a script gave, as a file (ScriptRunContext::ResolvePath); empty for none.
IDFile FileOf(const ScriptData& value);
// A new file (or one that replaces) at `file`: the folder must exist; an existing file other
// than `own` is replaced only when the user confirms it, naming the file. False with the
// reason when the file may not be written.
bool MayWriteFile(const IDFile& file, const IDFile& own, std::string& reason);

// An undoable step that a member takes back as a whole when one of its parts fails.
class Step {
public:
    explicit Step(const char* name);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    // Takes back what the step did so far; the global error code is left clear.
    void Abort();

private:
    IAbortableCmdSeq* fSequence;
};

// Declaring members.
using ObjectElement = ScriptInfoManager::ObjectElement;
void AddProperty(ScriptInfoManager& d, const ObjectElement& type, const std::shared_ptr<ScriptDOMProvider>& provider,
                 int16 readOnly, ScriptID id, const char* name, const ScriptInfo::TypeInfo& storage);
void AddMethod(ScriptInfoManager& d, const ObjectElement& type, const std::shared_ptr<ScriptDOMProvider>& provider,
               ScriptID id, const char* name, std::vector<ScriptInfo::MethodParam> parameters,
               const ScriptInfo::TypeInfo& result);
// toSpecifier, which the text rendering answers.
void AddToSpecifier(const ObjectElement& type, const std::shared_ptr<ScriptDOMProvider>& provider);
ScriptInfo::MethodParam Parameter(ScriptID id, const char* name, const ScriptInfo::TypeInfo& type,
                                  bool16 optional = kTrue, const ScriptData& value = ScriptData());
// A record of the properties of `type`.
ScriptInfo::TypeInfo RecordOf(const ObjectElement& type);
// "count" and "add" of a collection of `type` items; add takes `parameters`.
void AddCollectionMethods(ScriptInfoManager& d, const ObjectElement& type,
                          std::vector<ScriptInfo::MethodParam> addParameters = {});

}  // namespace ScriptDOMSupport
