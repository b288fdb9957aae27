#pragma once
// Whole objects as XML documents on a host stream, on the utility boss: the object's
// ReadWriteXML runs with the root mapper of a fresh parser, which writes its tree to (or
// reads it from) the stream. Neither direction lets an exception out: failures answer 0 and
// leave a reason in `errorText` (which says "unknown" after a success).

#include "ITBXMLClassMapper.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

#include <functional>

class IPMStream;
class PMString;

class ITBXMLObjectStreams : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBXMLOBJECTSTREAMS;

    using ReadWriteXMLProc = std::function<void(ITBXMLClassMapper*)>;

    // withoutNestedElement: the object's attributes go on the document element itself;
    // otherwise on a second "tabrova" element inside it. Element content is not written.
    virtual bool16 Write(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText,
                         bool16 withoutNestedElement) const = 0;
    // Reads the whole stream; the object reads from the document element itself.
    virtual bool16 Read(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText) const = 0;
};
