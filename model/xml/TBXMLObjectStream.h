#pragma once
// Whole objects as XML documents on a host stream: the object's ReadWriteXML runs with a
// root mapper of a fresh parser, which writes its tree to (or reads it from) the stream.
// Neither direction lets an exception out: failures answer 0 and leave a reason in
// `errorText` (which says "unknown" after a success).

#include "ITBXMLClassMapper.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <functional>

class IPMStream;
class ITBPreferenceManager;

namespace TBXMLObjectStream {

using ReadWriteXMLProc = std::function<void(ITBXMLClassMapper*)>;

// withoutNestedElement: the object's attributes go on the document element itself;
// otherwise on a second "tabrova" element inside it. Element content is not written.
bool16 Write(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText, bool16 withoutNestedElement);
// Reads the whole stream; the object reads from the document element itself.
bool16 Read(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText);

}  // namespace TBXMLObjectStream

// T is any class with ReadWriteXML(ITBXMLClassMapper*).
template <class T>
bool16 WriteInterfaceToXMLStream(IPMStream* stream, T* object, PMString& errorText, bool16 withoutNestedElement)
{
    return TBXMLObjectStream::Write(
        stream, [object](ITBXMLClassMapper* mapper) { object->ReadWriteXML(mapper); }, errorText, withoutNestedElement);
}

template <class T>
bool16 ReadInterfaceFromXMLStream(IPMStream* stream, T* object, PMString& errorText)
{
    return TBXMLObjectStream::Read(
        stream, [object](ITBXMLClassMapper* mapper) { object->ReadWriteXML(mapper); }, errorText);
}

// The preference store as a document. The writer puts it below a second "tabrova"
// element (without-nested-element 0) while the reader looks on the document element, so
// the one does not read what the other wrote; the store's own file is written without
// the nested element.
bool16 WriteToXMLStream(IPMStream* stream, ITBPreferenceManager* preferences, PMString& errorText);
bool16 ReadFromXMLStream(IPMStream* stream, ITBPreferenceManager* preferences, PMString& errorText);
