/*
 * Converts a form field's options to and from an XML string. Reading parses the string held here
 * and fills the options from its "tbscript" node; writing builds a fresh tree from the options and
 * replaces the string. Both directions run through the same ReadWrite, so the layout of nodes and
 * attributes is defined once. Failures inside are thrown as TBError: Write turns them into an
 * error code and text, while Read lets them through to its caller.
 */
#include "TBSplinePopulationData.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <string>

REGISTER_IMPLEMENTATION(TBSplinePopulationData, kTBSplinePopulationDataImpl)

namespace {

// Accepts a null parent, so lookups can be chained and only the last result tested. With `create`
// off, a missing node is not added.
ITBXMLNode* Child(ITBXMLNode* parent, const char* name, bool16 create)
{
    return parent ? parent->GetUniqueChildNode(Untranslatable(name), create) : nullptr;
}

// Never hands back an empty pointer: a missing factory, node or mapper throws, so callers use the
// result untested.
TBRefCountedPtr<ITBXMLClassMapper> MapperOf(ITBXMLNode* node, bool16 writing)
{
    Utils<ITBClassFactory> factory;
    ITBXMLClassMapper* mapper =
        factory && node
            ? factory->NewXMLClassMapper(node, writing ? ITBXMLClassMapper::eWrite : ITBXMLClassMapper::eRead)
            : nullptr;
    if (!mapper) throw TBError("TBSplinePopulationData", __LINE__);
    return TBRefCountedPtr<ITBXMLClassMapper>(mapper, kTrue);
}

}  // namespace

TBSplinePopulationData::TBSplinePopulationData(IPMUnknown* boss) : CPMUnknown<ITBSplinePopulationData>(boss) {}

TBSplinePopulationData::FormFieldOptionsImpl::FormFieldOptionsImpl(const FormFieldOptions& other)
{
    fFieldName = other.fFieldName;
    fValue = other.fValue;
}

void TBSplinePopulationData::FormFieldOptionsImpl::ReadWrite(ITBXMLNode* node, bool16 writing)
{
    // On reading nothing is created, so a "tbscript" node without "formfield" or its "name" child
    // throws. On writing, the same calls create both nodes.
    ITBXMLNode* formField = Child(node, "formfield", writing);
    if (!formField) throw TBError("TBSplinePopulationData", __LINE__);
    ITBXMLNode* name = Child(formField, "name", writing);
    if (!name) throw TBError("TBSplinePopulationData", __LINE__);
    TBRefCountedPtr<ITBXMLClassMapper> mapper = MapperOf(name, writing);
    mapper->ReadWriteAttribute(Untranslatable("field"), fFieldName, kFalse);
    // An empty value is left out of the XML on writing; reading still asks for the attribute.
    if (writing && fValue.IsEmpty()) return;
    mapper->ReadWriteAttribute(Untranslatable("value"), fValue, kFalse);
}

void TBSplinePopulationData::SetPopulationString(const PMString& text)
{
    fText = Untranslatable(text);
}

ErrorCode TBSplinePopulationData::Read(PMString&)
{
    // Empty text counts as success and leaves the options as they were, as does XML without a
    // "tbscript" node.
    if (fText.IsEmpty()) return kSuccess;
    // Labels typed in the host's label field break lines with separators XML does not take.
    for (char16_t& unit : fText.Units())
        if (unit == 0x2029 || unit == 0x2028) unit = 0x000D;
    const std::string bytes = fText.GetUTF8String();
    if (bytes.empty()) throw TBError(1, Untranslatable("UTF-8 conversion failed"), kTrue);
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) throw TBError("TBSplinePopulationData", __LINE__);
    // Parsing stops before the first NUL: four bytes of XML, a NUL and further bytes give a length
    // of 4.
    const size_t length = bytes.find('\0');
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()),
                             static_cast<int32>(length == std::string::npos ? bytes.size() : length))) {
        PMString reason;
        parser->GetErrorString(reason);
        throw TBError(1, Untranslatable(reason), kTrue);
    }
    ITBXMLNode* root = parser->GetRootNode();
    if (!root) throw TBError("TBSplinePopulationData", __LINE__);
    if (ITBXMLNode* script = Child(root, "tbscript", kFalse)) fOptions.ReadWrite(script, kFalse);
    return kSuccess;
}

ErrorCode TBSplinePopulationData::Write(PMString& error)
{
    try {
        InterfacePtr<ITBXMLParser> parser = NewParser();
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        if (!parser || !stream) throw TBError("TBSplinePopulationData", __LINE__);
        parser->ResetRoot();
        ITBXMLNode* root = parser->GetRootNode();
        if (!root) throw TBError("TBSplinePopulationData", __LINE__);
        // A null node from Child needs no test here, since ReadWrite throws on it.
        fOptions.ReadWrite(Child(root, "tbscript", kTrue), kTrue);
        if (!parser->WriteToStream(stream.get(), kTrue)) throw TBError("TBSplinePopulationData", __LINE__);
        const std::vector<uint8>& bytes = stream->GetBytes();
        PMString text;
        text.SetUTF8String(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // The text is replaced only after every step has succeeded, so a failed Write keeps the
        // previous string.
        fText = Untranslatable(text);
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}
