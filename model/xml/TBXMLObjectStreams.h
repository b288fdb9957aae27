#pragma once
// ITBXMLObjectStreams on the utility boss, over TBXMLObjectStream, for the code built
// before XML persistence (the preference store).

#include "ITBXMLObjectStreams.h"
#include "objectmodel/CPMUnknown.h"

class TBXMLObjectStreams : public CPMUnknown<ITBXMLObjectStreams> {
public:
    explicit TBXMLObjectStreams(IPMUnknown* boss);

    bool16 Write(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText,
                 bool16 withoutNestedElement) const override;
    bool16 Read(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText) const override;
};
