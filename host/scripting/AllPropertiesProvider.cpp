#include "AllPropertiesProvider.h"

#include "ScriptDOMSupport.h"

#include "commands/ErrorUtils.h"

#include <string>

using namespace ScriptInfo;
using namespace ScriptDOMSupport;

namespace {

// One property of one object through the provider that serves it.
ScriptReturnData Access(const ProviderPacket<PropertyScriptElement>& packet, IScript* object, const ScriptData* value)
{
    ScriptObjects objects;
    objects.emplace_back(object);
    if (object) object->AddRef();
    ScriptDOMRequest request;
    const ScriptID id = packet.fElement->GetScriptID();
    if (value) {
        request.SetPropertySet(packet.fElement->GetElementID());
        request.AppendData(id, *value);
    } else {
        request.SetPropertyGet(packet.fElement->GetElementID());
    }
    const ErrorCode served = packet.fProvider->AccessPropertyOnObjects(id, request, objects);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (request.GetNumReturnData(objects) > 0) return request.GetNthReturnData(objects, 0);
    return ScriptReturnData(ScriptData(), served, served == kSuccess ? PMString() : Text("it is not served"));
}

}  // namespace

ScriptData AllPropertiesProvider::Gather(IScript* object) const
{
    ScriptRecordData record;
    for (const auto& packet : fType->Properties(1)) {
        if (!packet.fProvider || packet.fElement->GetScriptID() == kAllPropertiesProperty) continue;
        const ScriptReturnData answer = Access(packet, object, nullptr);
        // A property the object cannot answer now (a page item off any page has no parent
        // page) is left out rather than given a value it does not have.
        if (answer.GetErrorCode() != kSuccess) continue;
        record.fKeys.push_back(packet.fElement->GetScriptID());
        record.fValues.push_back(answer.fValue);
    }
    ScriptData value;
    value.SetRecord(record);
    return value;
}

ErrorCode AllPropertiesProvider::Apply(IScript* object, const ScriptRecordData& record, PMString& error) const
{
    const std::string typeName = fType->GetFormattedName(EngineContext(), kObjectElementType).GetUTF8String();
    for (const ScriptID key : record.fKeys)
        if (key == kAllPropertiesProperty || !fType->FindProperty(key))
            return Refuse(object, typeName + " has no such property in its properties", error);
    Step step("Set Properties");
    for (const auto& packet : fType->Properties(1)) {
        const ScriptID id = packet.fElement->GetScriptID();
        const ScriptData* given = nullptr;
        for (size_t i = 0; i < record.fKeys.size(); ++i)
            if (record.fKeys[i] == id) given = &record.fValues[i];
        if (!given) continue;
        const std::string name =
            packet.fElement->GetFormattedName(EngineContext(), kPropertyElementType).GetUTF8String();
        std::string why;
        if (!packet.fProvider) {
            why = name + ": it is not served";
        } else if (packet.fReadOnly) {
            // The record another object's properties gave back holds its read-only ones
            // too: those already as given are no change; any other is refused.
            const ScriptReturnData current = Access(packet, object, nullptr);
            if (current.GetErrorCode() == kSuccess && current.fValue == *given) continue;
            why = name + " is read only";
        } else {
            // A value the object has already is no change: a record read from a frame with no
            // next frame gives "nothing" back, which no setter takes.
            const ScriptReturnData current = Access(packet, object, nullptr);
            if (current.GetErrorCode() == kSuccess && current.fValue == *given) continue;
            const ScriptReturnData answer = Access(packet, object, given);
            if (answer.GetErrorCode() == kSuccess) continue;
            why = answer.GetErrorString().GetUTF8String();
            // The setter names the object itself; the message names it once.
            const std::string own = NameOf(object) + ": ";
            if (why.rfind(own, 0) == 0) why.erase(0, own.size());
            if (why.rfind(name, 0) != 0) why = name + ": " + (why.empty() ? "the value was not taken" : why);
        }
        step.Abort();
        return Refuse(object, why, error);
    }
    return kSuccess;
}

ErrorCode AllPropertiesProvider::AccessPropertyOnObjects(ScriptID property, ScriptDOMRequest& request,
                                                         const ScriptObjects& objects)
{
    if (property != kAllPropertiesProperty) return kScriptPropertyNotFoundErr;
    if (request.GetKind() == ScriptDOMRequest::kPropertyGet) {
        if (objects.size() == 1) {
            request.AppendReturnData(objects, {Gather(objects[0].get())});
            return kSuccess;
        }
        ScriptListData values;
        for (const auto& object : objects) values.push_back(Gather(object.get()));
        request.AppendReturnData(objects, {ScriptData::List(values)});
        return kSuccess;
    }
    Step step("Set Properties");
    for (const auto& object : objects) {
        PMString text;
        const ErrorCode result = Apply(object.get(), request.GetRecord(), text);
        if (result != kSuccess) {
            step.Abort();
            request.AppendReturnData(objects, {ScriptData(), result, text});
            return kSuccess;
        }
    }
    return kSuccess;
}
