#include "TBDSVBlackBox.h"

#include "ITBDSV.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBXMLHelpers.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "base/IXMLOutStream.h"
#include "base/StreamUtil.h"
#include "base/XMLStreamUtils.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <memory>
#include <vector>

namespace {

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

}  // namespace

TBDSVBlackBox::TBDSVBlackBox(IPMUnknown* boss) : CPMUnknown<ITBDSVBlackBox>(boss) {}

ErrorCode TBDSVBlackBox::Package(const UIDRef& pageItem, PMString& errorText)
{
    errorText = PMString();
    try {
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        if (!stream) throw TBError(__FILE__, __LINE__);
        IXMLOutStream* out = XMLStreamUtils::CreateXMLOutStream(stream.get());
        if (!out) throw TBError(__FILE__, __LINE__);
        // Released on every path: it holds the memory stream until closed.
        const std::unique_ptr<IXMLOutStream, void (*)(IXMLOutStream*)> closing(
            out, [](IXMLOutStream* o) { o->Release(); });
        InterfacePtr<ITBDSVData> data(this, IID_ITBDSVDATA);
        if (!data) throw TBError(__FILE__, __LINE__);
        WideString name(data->GetProjectName());
        name.ReadWrite(stream.get());
        out->DocHeader(WideString("1.0"), kTrue);
        InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
        InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
        InterfacePtr<ITBDSV> view(this, IID_ITBDSV);
        if (!project || !view) throw TBError(__FILE__, __LINE__);
        PMString saveError;
        const ErrorCode saved = project->SaveViewToStream(view, saveError, out, kPackageSections);
        if (saved != kSuccess) throw TBError(saved, saveError);
        if (out->Close() != kSuccess) throw TBError(__FILE__, __LINE__);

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
        PMString loadError;
        const ErrorCode loaded = project->LoadBBView(utils, parser, loadError);
        if (loaded != kSuccess) throw TBError(loaded, loadError);
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

ErrorCode TBDSVBlackBox::SetDataSourceName(const UIDRef& item, const WideString& name)
{
    InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
    if (!data) return kTBUnhandledExceptionErr;
    if (data->GetDataLength(kPackageKey) <= 0) return kSuccess;
    try {
        const std::vector<uint8> bytes = ReadPackage(item);
        InterfacePtr<MemoryStream> in(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
        if (!in) return kTBUnhandledExceptionErr;
        WideString stored;
        stored.ReadWrite(in.get());
        if (in->GetStreamState() == IPMStream::kStreamStateFailure) return kTBUnhandledExceptionErr;
        if (stored == name) return kSuccess;
        const int64 rest = in->Seek(0, IPMStream::kSeekFromCurrent);
        if (rest < 0 || static_cast<size_t>(rest) > bytes.size()) return kTBUnhandledExceptionErr;
        InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
        if (!out) return kTBUnhandledExceptionErr;
        WideString renamed(name);
        renamed.ReadWrite(out.get());
        std::vector<uint8> package = out->GetBytes();
        package.insert(package.end(), bytes.begin() + rest, bytes.end());
        Utils<IBlackBoxCommands> commands;
        if (!commands || package.empty()) return kTBUnhandledExceptionErr;
        return commands->AddEntry(item, kPackageKey, package);
    } catch (const TBError& failure) {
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
