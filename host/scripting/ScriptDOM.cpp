/*
 * Serves requests on the scripting object model through the functions registered with its
 * providers, and looks up the types, properties and methods of the description. A provider does
 * the work and appends the answer to the request under the objects asked, where the caller reads
 * it back. For members and look-ups, an error code returned by the provider means it does not
 * serve the member, while a failure in serving it travels in the return data and the call itself
 * returns kSuccess. Collection methods differ: they return kFailure and leave the reason in the
 * request's error string.
 */
#include "scripting/ScriptDOM.h"

#include "ScriptDOMState.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "scripting/IScriptDOMUtils.h"

#include <algorithm>

// Elements.

bool16 ScriptInfo::TypeInfo::IsEnumType(const EngineContext&) const
{
    // Nothing is stored on the type itself: it is an enumeration if the description holds one
    // under its element ID.
    return ScriptDOMState::Description().FindEnum(fType) ? kTrue : kFalse;
}

const ScriptInfo::ObjectScriptElement* ScriptInfo::TypeInfo::GetRecordTypeObject(const EngineContext&) const
{
    return ScriptDOMState::Description().FindObjectByElement(fRecordObject);
}

const ScriptInfo::PropertyScriptElement* ScriptInfo::ObjectScriptElement::FindProperty(const PMString& name,
                                                                                      int32) const
{
    // The first match wins, so of two properties with the same name only the earlier can be
    // reached this way.
    for (const auto& packet : fProperties)
        if (packet.fElement->GetFormattedName(EngineContext(), kPropertyElementType) == name)
            return packet.fElement.get();
    return nullptr;
}

const ScriptInfo::PropertyScriptElement* ScriptInfo::ObjectScriptElement::FindProperty(ScriptID id) const
{
    for (const auto& packet : fProperties)
        if (packet.fElement->GetScriptID() == id) return packet.fElement.get();
    return nullptr;
}

// Requests.

bool16 ScriptDOMRequest::ExtractData(ScriptID id, ScriptData& value) const
{
    // When the ID is missing, value is left untouched and a default the caller put there survives.
    // Of two entries with the same ID, the first counts.
    for (const auto& [key, data] : fData)
        if (key == id) {
            value = data;
            return kTrue;
        }
    return kFalse;
}

// Return data is filed under the object pointers in the order given, so the same objects in
// another order are another key. The overloads for a single object look under a key of one, and so
// find what was appended for a list of one. The key holds no references.
std::vector<IScript*> ScriptDOMRequest::Key(const ScriptObjects& objects)
{
    std::vector<IScript*> key;
    for (const auto& object : objects) key.push_back(object.get());
    return key;
}

int32 ScriptDOMRequest::GetNumReturnData(IScript* object) const
{
    const auto found = fReturns.find({object});
    return found == fReturns.end() ? 0 : static_cast<int32>(found->second.size());
}

int32 ScriptDOMRequest::GetNumReturnData(const ScriptObjects& objects) const
{
    const auto found = fReturns.find(Key(objects));
    return found == fReturns.end() ? 0 : static_cast<int32>(found->second.size());
}

ScriptReturnData ScriptDOMRequest::GetNthReturnData(IScript* object, int32 n) const
{
    const auto found = fReturns.find({object});
    // An n out of range, or objects without an answer, gives a default ScriptReturnData.
    // GetNumReturnData tells that apart from an answer that is really empty.
    if (found == fReturns.end() || n < 0 || n >= static_cast<int32>(found->second.size())) return {};
    return found->second[n];
}

ScriptReturnData ScriptDOMRequest::GetNthReturnData(const ScriptObjects& objects, int32 n) const
{
    const auto found = fReturns.find(Key(objects));
    if (found == fReturns.end() || n < 0 || n >= static_cast<int32>(found->second.size())) return {};
    return found->second[n];
}

// Providers.

ErrorCode ScriptDOMProvider::GetObject(ScriptDOMRequest&, IScript*)
{
    // The base provider serves nothing. This code says that the member is not found here, which is
    // different from a member that was found and failed.
    return kScriptPropertyNotFoundErr;
}

ErrorCode ScriptDOMProvider::HandleMethodOnObjects(ScriptID, ScriptDOMRequest&, const ScriptObjects&)
{
    return kScriptPropertyNotFoundErr;
}

ErrorCode ScriptDOMProvider::AccessPropertyOnObjects(ScriptID, ScriptDOMRequest&, const ScriptObjects&)
{
    return kScriptPropertyNotFoundErr;
}

ScriptData ScriptMemberProvider::Get(ScriptID property, IScript* object) const
{
    // Reads through every getter into one record, where fKeys[i] belongs to fValues[i]. The set in
    // AccessPropertyOnObjects relies on that pairing when it takes such a record apart.
    if (property == kAllPropertiesProperty) {
        ScriptRecordData record;
        for (const auto& [id, entry] : fProperties) {
            record.fKeys.push_back(id);
            record.fValues.push_back(entry.fGet(object));
        }
        ScriptData value;
        value.SetRecord(record);
        return value;
    }
    const auto found = fProperties.find(property);
    return found == fProperties.end() ? ScriptData() : found->second.fGet(object);
}

// Sets one property on one object and opens no command sequence, so a caller can make several sets
// part of an undoable step of its own. A read-only property is an error here, whereas setting a
// record of all properties passes over it.
ErrorCode ScriptMemberProvider::SetProperty(IScript* object, ScriptID property, const ScriptData& value,
                                            PMString& error) const
{
    const auto found = fProperties.find(property);
    if (found == fProperties.end()) {
        error = PMString("no such property", PMString::kDontTranslateDuringCall);
        return kScriptPropertyNotFoundErr;
    }
    if (!found->second.fSet) {
        error = PMString("the property is read only", PMString::kDontTranslateDuringCall);
        return kScriptBadValueErr;
    }
    return found->second.fSet(object, value, error);
}

ErrorCode ScriptMemberProvider::AccessPropertyOnObjects(ScriptID property, ScriptDOMRequest& request,
                                                        const ScriptObjects& objects)
{
    // Refused before anything is appended. kAllPropertiesProperty is let through because it stands
    // for the whole map and needs no entry of its own.
    if (property != kAllPropertiesProperty && fProperties.find(property) == fProperties.end())
        return kScriptPropertyNotFoundErr;
    if (request.GetKind() == ScriptDOMRequest::kPropertyGet) {
        // One object answers with the bare value, several with a list in the order of the objects:
        // three frames give a list of three values.
        if (objects.size() == 1) {
            request.AppendReturnData(objects, {Get(property, objects[0].get())});
            return kSuccess;
        }
        ScriptListData values;
        for (const auto& object : objects) values.push_back(Get(property, object.get()));
        request.AppendReturnData(objects, {ScriptData::List(values)});
        return kSuccess;
    }
    // A set: the record of all properties sets each of its settable entries.
    std::vector<std::pair<ScriptID, ScriptData>> changes;
    if (property == kAllPropertiesProperty) {
        const ScriptRecordData& record = request.GetRecord();
        for (size_t i = 0; i < record.fKeys.size(); ++i) changes.emplace_back(record.fKeys[i], record.fValues[i]);
    } else {
        ScriptData value;
        request.ExtractData(property, value);
        changes.emplace_back(property, value);
    }
    // All changes on all objects make one undoable step. If the third of five sets fails, the
    // abort takes the first two back as well, and the objects are left as they were.
    IAbortableCmdSeq* step = CmdUtils::BeginAbortableCmdSeq();
    if (step) step->SetName(PMString("Set Script Property", PMString::kDontTranslateDuringCall));
    for (const auto& [id, value] : changes) {
        const auto found = fProperties.find(id);
        if (found == fProperties.end() || !found->second.fSet) continue;
        for (const auto& object : objects) {
            PMString text;
            const ErrorCode result = found->second.fSet(object.get(), value, text);
            if (result != kSuccess) {
                CmdUtils::AbortCommandSequence(step);
                // Cleared only after the abort. The failure is reported in the return data below,
                // and a global error code left standing would make later commands fail too.
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                request.AppendReturnData(objects, {ScriptData(), result, text});
                return kSuccess;
            }
        }
    }
    CmdUtils::EndCommandSequence(step);
    return kSuccess;
}

ErrorCode ScriptMemberProvider::HandleMethodOnObjects(ScriptID method, ScriptDOMRequest& request,
                                                      const ScriptObjects& objects)
{
    const auto found = fMethods.find(method);
    if (found == fMethods.end()) return kScriptPropertyNotFoundErr;
    // A single object's answer is passed on whole, its error included.
    if (objects.size() == 1) {
        request.AppendReturnData(objects, found->second(objects[0].get(), request));
        return kSuccess;
    }
    ScriptListData values;
    for (const auto& object : objects) {
        const ScriptReturnData answer = found->second(object.get(), request);
        // The first failure becomes the answer for all the objects and ends the loop. No command
        // sequence is opened here, so what the method did to earlier objects stays done.
        if (answer.fError != kSuccess) {
            request.AppendReturnData(objects, answer);
            return kSuccess;
        }
        values.push_back(answer.fValue);
    }
    request.AppendReturnData(objects, {ScriptData::List(values)});
    return kSuccess;
}

namespace {

// The position (from 0) an endpoint of a range or the object of next/previous names.
int32 ScriptItemPosition(const ScriptCollectionProvider& collection, const ScriptObjects& items,
                         const ScriptData& endpoint)
{
    const int32 count = static_cast<int32>(items.size());
    int32 index = 0;
    if (endpoint.GetInt32(index) == kSuccess) {
        // Script indexes count from 1, and negative ones from the end. Of 5 items, 2 gives
        // position 1 and -1 gives position 4; 0 gives 5, which is out of range and so becomes -1.
        const int32 position = index > 0 ? index - 1 : count + index;
        return position >= 0 && position < count ? position : -1;
    }
    PMString name;
    // Tried only after the number, so data that reads as an integer is always taken as an index.
    // Without fName no name matches, and of equal names the first is taken.
    if (endpoint.GetPMString(name) == kSuccess) {
        for (int32 i = 0; i < count; ++i)
            if (collection.fName && collection.fName(items[i].get()) == name) return i;
        return -1;
    }
    // Objects are compared by pointer, so an object is found only if fItems gives out the very
    // IScript the endpoint holds.
    InterfacePtr<IScript> object(endpoint.QueryObject());
    if (object)
        for (int32 i = 0; i < count; ++i)
            if (items[i].get() == object.get()) return i;
    return -1;
}

// The position (from 0) a single look-up names that needs no item made to find it, of a
// collection of `count`: -1 for none there; -2 for a form that compares items.
int32 DirectPosition(const ScriptDOMRequest& request, int32 count)
{
    // The two negative results must stay apart: -1 ends the look-up as an error, while -2 sends
    // GetObject on to the full list of items.
    const auto within = [count](int32 position) { return position >= 0 && position < count ? position : -1; };
    switch (request.GetTargetForm()) {
        case kFormIndex: {
            int32 index = 0;
            if (request.GetTargetData().GetInt32(index) != kSuccess) return -2;
            return within(index > 0 ? index - 1 : count + index);
        }
        case kFormFirst:
            return within(0);
        case kFormLast:
            return within(count - 1);
        case kFormMiddle:
            // Of 4 items the middle is position 1, of 5 it is 2. For an empty collection the
            // division gives 0, which the range check turns into -1.
            return within((count - 1) / 2);
        default:
            return -2;
    }
}

}  // namespace

ErrorCode ScriptCollectionProvider::GetObject(ScriptDOMRequest& request, IScript* parent)
{
    // The short way: with both functions present, only the wanted item is made, not the whole
    // collection. Forms that have to compare items give -2 and fall through to the list below.
    if (fCount && fItemAt) {
        const int32 direct = DirectPosition(request, fCount(parent));
        if (direct != -2) {
            InterfacePtr<IScript> item = direct >= 0 ? fItemAt(parent, direct) : InterfacePtr<IScript>();
            if (!item) {
                // A missing object is an answer too: the error is filed under the parent, and
                // kSuccess says the request was served.
                request.AppendReturnData(parent, {ScriptData(), kFailure, PMString("no such object")});
                return kSuccess;
            }
            ScriptData answer;
            answer.SetObject(item.get());
            request.AppendReturnData(parent, {answer});
            return kSuccess;
        }
    }
    const ScriptObjects items = fItems ? fItems(parent) : ScriptObjects();
    const int32 count = static_cast<int32>(items.size());
    const ScriptData& data = request.GetTargetData();
    int32 position = -1;
    bool several = false;
    ScriptObjectListData chosen;
    switch (request.GetTargetForm()) {
        case kFormIndex:
        case kFormName:
            position = ScriptItemPosition(*this, items, data);
            break;
        case kFormID: {
            int32 id = 0;
            // A collection without fID cannot be searched by ID and ends in "no such object".
            if (data.GetInt32(id) == kSuccess && fID)
                for (int32 i = 0; i < count && position < 0; ++i)
                    if (fID(items[i].get()) == id) position = i;
            break;
        }
        case kFormFirst:
            position = count > 0 ? 0 : -1;
            break;
        case kFormLast:
            position = count - 1;
            break;
        case kFormMiddle:
            position = count > 0 ? (count - 1) / 2 : -1;
            break;
        case kFormAny: {
            // Deterministic, as everything in the stand-in: the items in turn.
            static uint32 next = 0;
            // One counter serves all collections and moves on only when there are items. With the
            // counter at 4 and 3 items, position 1 is taken.
            position = count > 0 ? static_cast<int32>(next++ % static_cast<uint32>(count)) : -1;
            break;
        }
        case kFormNext:
        case kFormPrevious: {
            const int32 of = ScriptItemPosition(*this, items, data);
            if (of >= 0) position = request.GetTargetForm() == kFormNext ? of + 1 : of - 1;
            // Past the last item there is no next one. Before the first, position is already -1,
            // so both ends report "no such object".
            if (position >= count) position = -1;
            break;
        }
        case kFormAll:
            // An empty collection answers with an empty list and not with an error, unlike the
            // forms that name a single object.
            several = true;
            for (const auto& item : items) chosen.emplace_back(item.get());
            break;
        case kFormRange: {
            ScriptListData ends;
            // The ends may come in either order and both are included: positions 3 and 1 give the
            // items at 1, 2 and 3. If either end names nothing, several stays false and the whole
            // range fails.
            if (data.GetList(ends) == kSuccess && ends.size() == 2) {
                int32 from = ScriptItemPosition(*this, items, ends[0]);
                int32 to = ScriptItemPosition(*this, items, ends[1]);
                if (from >= 0 && to >= 0) {
                    if (from > to) std::swap(from, to);
                    several = true;
                    for (int32 i = from; i <= to; ++i) chosen.emplace_back(items[i].get());
                }
            }
            break;
        }
        default:
            break;
    }
    ScriptData answer;
    if (several) {
        answer.SetObjectList(chosen);
    } else if (position >= 0 && position < count) {
        answer.SetObject(items[position].get());
    } else {
        request.AppendReturnData(parent, {ScriptData(), kFailure, PMString("no such object")});
        return kSuccess;
    }
    request.AppendReturnData(parent, {answer});
    return kSuccess;
}

ErrorCode ScriptCollectionProvider::DoCollectionMethod(IScript* parent, ScriptID method, ScriptDOMRequest& request)
{
    if (method == kCountCollectionMethod) {
        // fCount comes first because it saves making the items just to count them. With neither
        // function the count is 0.
        const int32 count = fCount ? fCount(parent) : fItems ? static_cast<int32>(fItems(parent).size()) : 0;
        request.AppendReturnData(parent, {ScriptData::Int32(count)});
        return kSuccess;
    }
    if (method == kAddCollectionMethod) {
        PMString error;
        InterfacePtr<IScript> made(fAdd ? fAdd(parent, request, error) : nullptr);
        if (!made) {
            // A reason given by fAdd goes to the caller; the general text covers a collection
            // without fAdd and an fAdd that gave none.
            request.SetErrorString(error.IsEmpty() ? PMString("the collection takes no new items") : error);
            return kFailure;
        }
        ScriptData answer;
        answer.SetObject(made.get());
        request.AppendReturnData(parent, {answer});
        return kSuccess;
    }
    request.SetErrorString(PMString("no such collection method"));
    return kFailure;
}

// The description.

const ScriptInfo::ObjectScriptElement* ScriptInfoManager::FindObject(ScriptID type) const
{
    for (const auto& object : fObjects)
        if (object->GetScriptID() == type) return object.get();
    return nullptr;
}

// Searches by element ID, whereas FindObject takes a script ID. The two are separate keys and must
// not be swapped.
const ScriptInfo::ObjectScriptElement* ScriptInfoManager::FindObjectByElement(
    ScriptInfo::ScriptElementID element) const
{
    for (const auto& object : fObjects)
        if (object->GetElementID() == element) return object.get();
    return nullptr;
}

const ScriptInfo::EnumScriptElement* ScriptInfoManager::FindEnum(ScriptInfo::ScriptElementID element) const
{
    for (const auto& enumeration : fEnums)
        if (enumeration->GetElementID() == element) return enumeration.get();
    return nullptr;
}

const ScriptInfo::PropertyScriptElement* ScriptInfoManager::FindProperty(ScriptInfo::ScriptElementID element) const
{
    for (const auto& object : fObjects)
        for (const auto& packet : object->fProperties)
            if (packet.fElement->GetElementID() == element) return packet.fElement.get();
    return nullptr;
}

const ScriptInfo::MethodScriptElement* ScriptInfoManager::FindMethod(ScriptInfo::ScriptElementID element) const
{
    // Methods of a type's collection are elements as well but live in a list of their own, so both
    // lists have to be searched.
    for (const auto& object : fObjects) {
        for (const auto& packet : object->fMethods)
            if (packet.fElement->GetElementID() == element) return packet.fElement.get();
        for (const auto& method : object->fCollectionMethods)
            if (method->GetElementID() == element) return method.get();
    }
    return nullptr;
}

const ScriptInfo::ObjectScriptElement* ScriptInfoManager::GetObjectType(IScript* object,
                                                                       const ScriptInfo::EngineContext&) const
{
    if (!object) return nullptr;
    // The object reports a general type, which the refinements may narrow. They are tried in the
    // order they were added: 0 means no opinion, and the first other answer wins and is not
    // refined again.
    ScriptID type = object->GetObjectType();
    for (const auto& [reported, refine] : fRefinements)
        if (reported == type)
            if (const ScriptID refined = refine(object); refined != 0) {
                type = refined;
                break;
            }
    return FindObject(type);
}

void ScriptInfoManager::AddTypeRefinement(ScriptID reported, std::function<ScriptID(IScript*)> refine)
{
    fRefinements.emplace_back(reported, std::move(refine));
}
