#include "TBDSVBlackBox.h"

#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBDSVViewPartsXML.h"
#include "TBError.h"
#include "TBID.h"
#include "TBXMLHelpers.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <vector>

namespace {

const PMString kDocumentElement("tabrova");

// The package bytes of the item; an item without any is an internal failure.
std::vector<uint8> ReadPackage(const UIDRef& item)
{
    InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
    if (!data) throw TBError(__FILE__, __LINE__);
    const int32 length = data->GetDataLength(TBDSVBlackBox::kPackageKey);
    if (length <= 0) throw TBError(__FILE__, __LINE__);
    Utils<IBlackBoxCommands> commands;
    if (!commands) throw TBError(__FILE__, __LINE__);
    std::vector<uint8> bytes(static_cast<size_t>(length));
    if (commands->ReadData(item, TBDSVBlackBox::kPackageKey, bytes.data(), length) <= 0)
        throw TBError(__FILE__, __LINE__);
    return bytes;
}

// The document element of the parsed package: the first child of the private root.
ITBXMLNode* DocumentElement(ITBXMLParser* parser)
{
    ITBXMLNode* root = parser->GetRootNode();
    return root ? root->GetUniqueChildNode(kDocumentElement, kFalse) : nullptr;
}

}  // namespace

TBDSVBlackBox::TBDSVBlackBox(IPMUnknown* boss) : CPMUnknown<ITBDSVBlackBox>(boss) {}

ErrorCode TBDSVBlackBox::Package(const UIDRef& pageItem, PMString& errorText)
{
    errorText = PMString();
    try {
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        InterfacePtr<ITBDSVData> data(this, IID_ITBDSVDATA);
        InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
        if (!stream || !data || !utils) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProject> project(utils->QueryProject());
        if (!project) throw TBError(__FILE__, __LINE__);

        WideString name(data->GetProjectName());
        name.ReadWrite(stream.get());
        InterfacePtr<ITBXMLParser> parser(NewParser());
        if (!parser) throw TBError(__FILE__, __LINE__);
        ITBXMLNode* document = parser->ResetRoot()->NewChild(kDocumentElement);
        document->SetAttribute(PMString("major"), 17);
        document->SetAttribute(PMString("minor"), 0);
        document->SetAttribute(PMString("step"), 0);
        document->SetAttribute(PMString("build"), PMString("20211027(24841)"));
        TBDSVViewPartsXML::Write(this, document);
        if (!parser->WriteToStream(stream.get(), kTrue)) throw TBError(__FILE__, __LINE__);

        const std::vector<uint8>& bytes = stream->GetBytes();
        if (bytes.empty()) throw TBError(__FILE__, __LINE__);
        Utils<IBlackBoxCommands> commands;
        if (!commands) throw TBError(__FILE__, __LINE__);
        return commands->AddEntry(pageItem, kPackageKey, bytes);
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

ErrorCode TBDSVBlackBox::Unpackage(const UIDRef& pageItem, PMString& errorText)
{
    errorText = PMString();
    try {
        const std::vector<uint8> bytes = ReadPackage(pageItem);
        InterfacePtr<ITBXMLParser> parser(NewParser());
        if (!parser) throw TBError(__FILE__, __LINE__);
        InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
        if (!stream) throw TBError(__FILE__, __LINE__);
        WideString dataSource;
        dataSource.ReadWrite(stream.get());
        if (stream->GetStreamState() == IPMStream::kStreamStateFailure) throw TBError(__FILE__, __LINE__);

        parser->ResetRoot();
        if (!parser->ParseStream_FromCurrentPointInStream(stream.get())) {
            PMString reason;
            parser->GetErrorString(reason);
            throw TBError(kFailure, reason);
        }
        InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
        if (!utils) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProject> project(utils->QueryProject());
        if (!project) throw TBError(__FILE__, __LINE__);
        TBDSVViewPartsXML::Read(DocumentElement(parser), this);
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

// Failures answer the internal error code, never kFailure: that value is kNoPackage, whose
// callers take the name to be empty.
ErrorCode TBDSVBlackBox::GetDataSourceName(const UIDRef& item, WideString& name)
{
    InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
    if (!data) return kTBUnhandledExceptionErr;
    const int32 length = data->GetDataLength(kPackageKey);
    if (length <= 0) {
        name = WideString();
        return kNoPackage;
    }
    Utils<IBlackBoxCommands> commands;
    if (!commands) return kTBUnhandledExceptionErr;
    std::vector<uint8> bytes(static_cast<size_t>(length));
    if (commands->ReadData(item, kPackageKey, bytes.data(), length) != length) return kTBUnhandledExceptionErr;

    InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
    if (!stream) return kTBUnhandledExceptionErr;
    // The name's stored length, read ahead: a package cut short inside the name must fail,
    // not answer the part of the name that is there.
    int32 declared = 0;
    stream->XferInt32(declared);
    stream->Seek(0, IPMStream::kSeekFromStart);
    PMString text;
    text.ReadWrite(stream.get());
    if (stream->GetStreamState() == IPMStream::kStreamStateFailure || text.CharCount() != declared)
        return kTBUnhandledExceptionErr;
    const WideString read(text);
    name = read;
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBDSVBlackBox, kTBDSVBlackBoxImpl)
