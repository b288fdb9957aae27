/*
 * Forwards both calls to the free functions of TBXMLObjectStream and holds no state, so results,
 * error texts and exception handling are theirs.
 */
#include "TBXMLObjectStreams.h"

#include "TBID.h"
#include "TBXMLObjectStream.h"
#include "objectmodel/InterfaceFactory.h"

TBXMLObjectStreams::TBXMLObjectStreams(IPMUnknown* boss) : CPMUnknown<ITBXMLObjectStreams>(boss) {}

bool16 TBXMLObjectStreams::Write(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText,
                                 bool16 withoutNestedElement) const
{
    // The qualifier names the namespace, without the final "s", so this does not call itself.
    return TBXMLObjectStream::Write(stream, readWriteXML, errorText, withoutNestedElement);
}

bool16 TBXMLObjectStreams::Read(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText) const
{
    return TBXMLObjectStream::Read(stream, readWriteXML, errorText);
}

REGISTER_IMPLEMENTATION(TBXMLObjectStreams, kTBXMLObjectStreamsImpl)
