#pragma once
// The scripting object model as the host describes it to its script engines: object types
// with their properties, methods and collections, enumerations, and the requests that get
// and set properties, call methods and resolve collection items. The description lives in
// the script-info manager (IScriptDOMUtils); each element names the provider that serves it.
//
// Names are given once, as the default engine formats them ("Document", "pageItems");
// every engine context gets the same.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScript.h"
#include "scripting/ScriptData.h"
#include "scripting/ScriptInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ScriptDOMProvider;
class ScriptDOMRequest;

using ScriptObjects = std::vector<InterfacePtr<IScript>>;

namespace ScriptInfo {

// Identifies one element of the description (unlike ScriptIDs, unique across kinds).
using ScriptElementID = uint32;

// What a formatted name is asked for.
enum ElementType : int32 {
    kObjectElementType = 2,
    kMethodElementType = 4,
    kPropertyElementType = 16,
    kEnumElementType = 32,
    kEnumValueElementType = 64
};

// Base type codes of TypeInfo.
constexpr uint32 kFirstBaseType = 0x7700;
constexpr uint32 kLastBaseType = 0x770F;
constexpr uint32 kVariableType = 0x7701;     // one of the variable types
constexpr uint32 kInt16Type = 0x7702;
constexpr uint32 kInt32Type = 0x7703;
constexpr uint32 kBooleanType = 0x7704;
constexpr uint32 kStringType = 0x7705;
constexpr uint32 kRealOrStringType = 0x7706;  // a measurement: a number, or a text with its unit
constexpr uint32 kRealType = 0x7707;
constexpr uint32 kFileType = 0x7709;
constexpr uint32 kRecordType = 0x770A;        // a record of the type GetRecordTypeObject names
constexpr uint32 kTextType = 0x770C;
constexpr uint32 kInt64Type = 0x770E;
constexpr uint32 kStructType = 0x770F;        // a list whose i-th value has the i-th field type
constexpr uint32 kObjectReferenceType = 0x7700;  // any object

class ObjectScriptElement;

// The declared type of a property, parameter or result: a base type code, or the element
// identifier of an enumeration or object type; a list of such when the list form is not 1.
struct TypeInfo {
    uint32 fType = kStringType;
    uint32 fListForm = 1;
    std::vector<TypeInfo> fVariableTypes;
    std::vector<TypeInfo> fStructFields;
    // The record's object type (kRecordType).
    ScriptElementID fRecordObject = 0;

    TypeInfo() = default;
    explicit TypeInfo(uint32 type, uint32 listForm = 1) : fType(type), fListForm(listForm) {}

    bool IsBaseType() const { return fType >= kFirstBaseType && fType <= kLastBaseType; }
    bool16 IsEnumType(const EngineContext& context) const;
    const std::vector<TypeInfo>& GetVariableTypes() const { return fVariableTypes; }
    const std::vector<TypeInfo>& GetStructFields() const { return fStructFields; }
    const ObjectScriptElement* GetRecordTypeObject(const EngineContext& context) const;
};

struct EnumValue {
    ScriptID fID = 0;
    PMString fName;
    PMString GetFormattedName(const EngineContext&, int32) const { return fName; }
};

class BaseScriptInfo {
public:
    BaseScriptInfo(ScriptElementID element, ScriptID id, const PMString& name)
        : fElement(element), fID(id), fName(name)
    {
    }
    virtual ~BaseScriptInfo() = default;
    ScriptElementID GetElementID() const { return fElement; }
    ScriptID GetScriptID() const { return fID; }
    PMString GetFormattedName(const EngineContext&, int32 /*elementType*/) const { return fName; }
    // With a policy from IScriptManager::GetFormatNamePolicy; every policy formats alike.
    PMString GetFormattedName(uint32 /*policy*/, const EngineContext&) const { return fName; }

private:
    ScriptElementID fElement;
    ScriptID fID;
    PMString fName;
};

class EnumScriptElement : public BaseScriptInfo {
public:
    EnumScriptElement(ScriptElementID element, const PMString& name, std::vector<EnumValue> values)
        : BaseScriptInfo(element, 0, name), fValues(std::move(values))
    {
    }
    const std::vector<EnumValue>& GetValues() const { return fValues; }

private:
    std::vector<EnumValue> fValues;
};

class PropertyScriptElement : public BaseScriptInfo {
public:
    PropertyScriptElement(ScriptElementID element, ScriptID id, const PMString& name, TypeInfo type)
        : BaseScriptInfo(element, id, name), fType(std::move(type))
    {
    }
    // What a get answers (`forSetting` 0) and a set takes (1); the same here.
    const TypeInfo& GetStorageType(const ObjectScriptElement*, int32 /*forSetting*/) const { return fType; }

private:
    TypeInfo fType;
};

struct MethodParam {
    ScriptID fID = 0;
    PMString fName;
    TypeInfo fType;
    // Set for a parameter that may be left out: nothing is sent for it. A required one left
    // out sends fDefault.
    bool16 fOptional = kFalse;
    ScriptData fDefault;
    const TypeInfo& GetParamType(const ObjectScriptElement*) const { return fType; }
};

class MethodScriptElement : public BaseScriptInfo {
public:
    MethodScriptElement(ScriptElementID element, ScriptID id, const PMString& name, std::vector<MethodParam> params,
                        TypeInfo result)
        : BaseScriptInfo(element, id, name), fParams(std::move(params)), fResult(std::move(result))
    {
    }
    const std::vector<MethodParam>& GetParameters(const ObjectScriptElement* = nullptr) const { return fParams; }
    const TypeInfo& GetResultType() const { return fResult; }

private:
    std::vector<MethodParam> fParams;
    TypeInfo fResult;
};

// One element of an object type together with who serves it.
template <class Element>
struct ProviderPacket {
    std::shared_ptr<const Element> fElement;
    // Non-zero: the property cannot be set.
    int16 fReadOnly = 0;
    std::shared_ptr<ScriptDOMProvider> fProvider;
    std::shared_ptr<ScriptDOMProvider> QueryScriptProvider() const { return fProvider; }
};

// The collection of an object type as its parent reaches it; ScriptID 0 when none does.
struct CollectionInfo : BaseScriptInfo {
    CollectionInfo(ScriptID id, const PMString& name) : BaseScriptInfo(0, id, name) {}
};

struct ChildPacket {
    // The child type's element identifier.
    ScriptElementID fChild = 0;
    std::shared_ptr<ScriptDOMProvider> fProvider;
};

class ObjectScriptElement : public BaseScriptInfo {
public:
    ObjectScriptElement(ScriptElementID element, ScriptID id, const PMString& name, const PMString& collectionName)
        : BaseScriptInfo(element, id, name), fCollection(collectionName.IsEmpty() ? 0 : id, collectionName)
    {
    }

    std::vector<ProviderPacket<PropertyScriptElement>> fProperties;
    std::vector<ProviderPacket<MethodScriptElement>> fMethods;
    std::vector<ChildPacket> fChildren;
    // "count", "add", ... of a collection of this type.
    std::vector<std::shared_ptr<const MethodScriptElement>> fCollectionMethods;

    // `inherited` 1: the type's own and its ancestors' (no inheritance here: the same).
    const std::vector<ProviderPacket<PropertyScriptElement>>& Properties(int32 /*inherited*/) const
    {
        return fProperties;
    }
    const std::vector<ProviderPacket<MethodScriptElement>>& Methods(int32 /*inherited*/) const { return fMethods; }
    const std::vector<ChildPacket>& Children() const { return fChildren; }
    const std::vector<std::shared_ptr<const MethodScriptElement>>& CollectionMethods() const
    {
        return fCollectionMethods;
    }
    const CollectionInfo& GetCollectionInfo() const { return fCollection; }
    const PropertyScriptElement* FindProperty(const PMString& name, int32 elementType) const;
    const PropertyScriptElement* FindProperty(ScriptID id) const;

private:
    CollectionInfo fCollection;
};

}  // namespace ScriptInfo

// How a collection item is specified.
using SpecifierForm = uint32;
constexpr SpecifierForm kFormIndex = 0x696E6478;     // 'indx'
constexpr SpecifierForm kFormName = 0x6E616D65;      // 'name'
constexpr SpecifierForm kFormID = 0x49442020;        // 'ID  '
constexpr SpecifierForm kFormFirst = 0x66697273;     // 'firs'
constexpr SpecifierForm kFormLast = 0x6C617374;      // 'last'
constexpr SpecifierForm kFormMiddle = 0x6D696464;    // 'midd'
constexpr SpecifierForm kFormAny = 0x616E7920;       // 'any '
constexpr SpecifierForm kFormNext = 0x6E657874;      // 'next'
constexpr SpecifierForm kFormPrevious = 0x70726576;  // 'prev'
constexpr SpecifierForm kFormAll = 0x616C6C20;       // 'all '
constexpr SpecifierForm kFormRange = 0x72616E67;     // 'rang'

// The form of the text rendering of an object ('Dflt').
constexpr uint32 kScriptTextDefaultForm = 0x44666C74;
// The method element whose call is answered by the text rendering, not by a provider.
constexpr ScriptInfo::ScriptElementID kToSpecifierMethodElement = 0x15F5D;
// The record of all properties ('qpro').
constexpr ScriptID kAllPropertiesProperty = 0x7170726F;

// One value a request answered, for one object or a list of them.
struct ScriptReturnData {
    ScriptReturnData() = default;
    ScriptReturnData(const ScriptData& value, ErrorCode error = kSuccess, const PMString& errorText = PMString())
        : fValue(value), fError(error), fErrorText(errorText)
    {
    }

    ScriptData fValue;
    ErrorCode fError = kSuccess;
    PMString fErrorText = {};
    ErrorCode GetErrorCode() const { return fError; }
    PMString GetErrorString() const { return fErrorText; }
};

// One request: what is asked (a property get or set, a method call, a collection item), the
// data it carries under ScriptIDs, and the values it answered for the objects it went to.
class ScriptDOMRequest {
public:
    enum Kind : int32 { kNoRequest = 0, kPropertyGet, kPropertySet, kMethodCall, kItemSpecifier };

    void SetPropertyGet(ScriptInfo::ScriptElementID property) { Mark(kPropertyGet, property); }
    void SetPropertySet(ScriptInfo::ScriptElementID property) { Mark(kPropertySet, property); }
    void SetMethodCall(ScriptInfo::ScriptElementID method) { Mark(kMethodCall, method); }
    Kind GetKind() const { return fKind; }
    ScriptInfo::ScriptElementID GetElement() const { return fElement; }

    void AppendData(ScriptID id, const ScriptData& value) { fData.emplace_back(id, value); }
    // The first value under `id`; false, `value` untouched, without one.
    bool16 ExtractData(ScriptID id, ScriptData& value) const;
    const std::vector<std::pair<ScriptID, ScriptData>>& GetData() const { return fData; }
    void SetRecord(const ScriptRecordData& record) { fRecord = record; }
    void SetRecordFlag(int32 flag) { fRecordFlag = flag; }
    const ScriptRecordData& GetRecord() const { return fRecord; }
    int32 GetRecordFlag() const { return fRecordFlag; }

    void SetParentElement(ScriptID objectType) { fParentType = objectType; }
    ScriptID GetParentElement() const { return fParentType; }
    void SetTarget(ScriptID itemType, SpecifierForm form, const ScriptData& data)
    {
        fKind = kItemSpecifier;
        fItemType = itemType;
        fForm = form;
        fSpecifier = data;
    }
    ScriptID GetTargetType() const { return fItemType; }
    SpecifierForm GetTargetForm() const { return fForm; }
    const ScriptData& GetTargetData() const { return fSpecifier; }

    // Answers for one object, or for the list of objects a request went to together.
    void AppendReturnData(IScript* object, const ScriptReturnData& data) { fReturns[{object}].push_back(data); }
    void AppendReturnData(const ScriptObjects& objects, const ScriptReturnData& data)
    {
        fReturns[Key(objects)].push_back(data);
    }
    int32 GetNumReturnData(IScript* object) const;
    int32 GetNumReturnData(const ScriptObjects& objects) const;
    // An empty value out of range.
    ScriptReturnData GetNthReturnData(IScript* object, int32 n) const;
    ScriptReturnData GetNthReturnData(const ScriptObjects& objects, int32 n) const;

    // What went wrong in a collection method (the request's error data).
    void SetErrorString(const PMString& text) { fErrorText = text; }
    const PMString& GetErrorString() const { return fErrorText; }

private:
    void Mark(Kind kind, ScriptInfo::ScriptElementID element)
    {
        fKind = kind;
        fElement = element;
    }
    static std::vector<IScript*> Key(const ScriptObjects& objects);

    Kind fKind = kNoRequest;
    ScriptInfo::ScriptElementID fElement = 0;
    std::vector<std::pair<ScriptID, ScriptData>> fData;
    ScriptRecordData fRecord;
    int32 fRecordFlag = 0;
    ScriptID fParentType = 0;
    ScriptID fItemType = 0;
    SpecifierForm fForm = 0;
    ScriptData fSpecifier;
    std::map<std::vector<IScript*>, std::vector<ScriptReturnData>> fReturns;
    PMString fErrorText;
};

// Serves elements of the description: answers by appending return data to the request.
class ScriptDOMProvider {
public:
    virtual ~ScriptDOMProvider() = default;
    // Resolves the request's target (a collection item of `parent`).
    virtual ErrorCode GetObject(ScriptDOMRequest& request, IScript* parent);
    virtual ErrorCode HandleMethodOnObjects(ScriptID method, ScriptDOMRequest& request, const ScriptObjects& objects);
    // Gets or sets `property` of all `objects` at once: one answer for the list (a list
    // value when there are several).
    virtual ErrorCode AccessPropertyOnObjects(ScriptID property, ScriptDOMRequest& request,
                                              const ScriptObjects& objects);
};

// The ScriptIDs of the collection methods every collection of the model has.
constexpr ScriptID kCountCollectionMethod = 0x636E7420;  // 'cnt ': "count"
constexpr ScriptID kAddCollectionMethod = 0x61646420;    // 'add ': "add"

// Serves the properties and methods of one object type from tables of functions. A set of
// several objects is one undoable step; a get or a call on several answers a list.
class ScriptMemberProvider : public ScriptDOMProvider {
public:
    struct Property {
        Property() = default;
        Property(std::function<ScriptData(IScript*)> get,
                 std::function<ErrorCode(IScript*, const ScriptData&, PMString&)> set = nullptr)
            : fGet(std::move(get)), fSet(std::move(set))
        {
        }

        std::function<ScriptData(IScript*)> fGet;
        // Null for a read-only property. kSuccess, or the failure with its text.
        std::function<ErrorCode(IScript*, const ScriptData&, PMString&)> fSet = nullptr;
    };
    using Method = std::function<ScriptReturnData(IScript*, const ScriptDOMRequest&)>;

    void AddProperty(ScriptID id, Property property) { fProperties[id] = std::move(property); }
    void AddMethod(ScriptID id, Method method) { fMethods[id] = std::move(method); }
    // Sets one property of one object, inside the caller's step (a new object taking the
    // values it was made with): kSuccess, or the failure with its text (a property this
    // provider lacks or cannot set says so).
    ErrorCode SetProperty(IScript* object, ScriptID property, const ScriptData& value, PMString& error) const;

    ErrorCode HandleMethodOnObjects(ScriptID method, ScriptDOMRequest& request, const ScriptObjects& objects) override;
    ErrorCode AccessPropertyOnObjects(ScriptID property, ScriptDOMRequest& request,
                                      const ScriptObjects& objects) override;

private:
    ScriptData Get(ScriptID property, IScript* object) const;
    std::map<ScriptID, Property> fProperties;
    std::map<ScriptID, Method> fMethods;
};

// Serves one collection: its items of a parent (in order; index 1 is the first), their
// names and IDs, and how an item is added (null: the collection takes no new items).
class ScriptCollectionProvider : public ScriptDOMProvider {
public:
    std::function<ScriptObjects(IScript* parent)> fItems;
    // For a collection whose items are cheap to make one at a time but many (a story's
    // characters): its count and its item at a position (from 0, within the count), so that
    // "count" and a look-up by position, first, last or middle make no other item. Both set,
    // or neither.
    std::function<int32(IScript* parent)> fCount;
    std::function<InterfacePtr<IScript>(IScript* parent, int32 position)> fItemAt;
    std::function<PMString(IScript*)> fName;
    std::function<int32(IScript*)> fID;
    std::function<IScript*(IScript* parent, const ScriptDOMRequest&, PMString& error)> fAdd;

    ErrorCode GetObject(ScriptDOMRequest& request, IScript* parent) override;
    // "count" and "add".
    ErrorCode DoCollectionMethod(IScript* parent, ScriptID method, ScriptDOMRequest& request);
};
