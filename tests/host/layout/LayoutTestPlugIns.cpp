/*
 * Supplies two plug-ins that do nothing but write down what the host tells them, as lines of text
 * in one log shared with the tests. Alpha brings a responder for document signals and an observer
 * for document list changes, while beta brings no objects of its own. Signals reach Respond, list
 * changes reach Update and fix-up calls reach FixUpData, and each appends one line to TestLog() in
 * the order of the calls. Tests compare those lines, so their wording is part of the contract.
 */
#include "LayoutTestPlugIns.h"

#include "base/K2Vector.h"
#include "layout/IDocument.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "layout/LayoutIDs.h"
#include "session/CResponder.h"
#include "session/IObserver.h"
#include "session/IDocumentSignalData.h"
#include "session/ISignalMgr.h"
#include "session/SessionIDs.h"

#include <map>

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr ClassID kSignalLoggerBoss{0x7C01};
// The same number as the boss class is no clash, since class and implementation IDs are separate
// types.
constexpr ImplementationID kSignalLoggerProviderImpl{0x7C01};
constexpr ImplementationID kSignalLoggerImpl{0x7C02};
constexpr ImplementationID kListObserverImpl{0x7C03};

// One table decides both which signals are subscribed to and what they are called in the log, so a
// new entry takes care of both.
const std::map<ServiceID, std::string>& SignalNames()
{
    static const std::map<ServiceID, std::string> names{
        {kAfterNewDocSignalResponderService, "after new"},
        {kAfterOpenDocSignalResponderService, "after open"},
        {kBeforeSaveDocSignalResponderService, "before save"},
        {kBeforeSaveAsDocSignalResponderService, "before save as"},
        {kBeforeCloseDocSignalResponderService, "before close"},
    };
    return names;
}

class SignalLoggerProvider : public CServiceProvider {
public:
    explicit SignalLoggerProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kAfterNewDocSignalResponderService; }
    // Makes the list from GetServiceIDs count, as the single ID above covers just one of the five
    // signals.
    bool16 HasMultipleIDs() const override { return kTrue; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) const override
    {
        for (const auto& [id, name] : SignalNames()) ids.push_back(id);
    }
};

class SignalLogger : public CResponder {
public:
    explicit SignalLogger(IPMUnknown* boss) : CResponder(boss) {}
    void Respond(ISignalMgr* signalMgr) override
    {
        // Without signal data, the null reference leads to a null document and the line ends in
        // "?", as in "before save ?".
        InterfacePtr<IDocumentSignalData> data(signalMgr, IID_IDOCUMENTSIGNALDATA);
        InterfacePtr<IDocument> document(data ? data->GetDocument() : UIDRef::gNull, IID_IDOCUMENT);
        // at() throws for a signal that is not in the table, so Respond relies on being called for
        // the subscribed ones only.
        TestLog().push_back(SignalNames().at(signalMgr->GetSignal()) + " " +
                            (document ? document->GetName().GetUTF8String() : std::string("?")));
    }
};

class ListObserver : public CObserver {
public:
    explicit ListObserver(IPMUnknown* boss) : CObserver(boss) {}
    void Update(MessageID message, ISubject*, PMIID protocol, void* changedBy) override
    {
        static const std::map<MessageID, std::string> names{{kDocumentAddedMessage, "added"},
                                                            {kDocumentRemovedMessage, "removed"},
                                                            {kFrontDocumentChangedMessage, "front"}};
        // The cast from void* is unchecked: the sender has to pass an IDocument pointer or null.
        // Null is logged as "none", for example "list front none".
        auto* document = static_cast<IDocument*>(changedBy);
        const auto name = names.find(message);
        TestLog().push_back("list " + (name == names.end() ? std::string("?") : name->second) + " " +
                            (document ? document->GetName().GetUTF8String() : std::string("none")) +
                            (protocol == IID_IDOCUMENTLIST_PROTOCOL ? "" : " (wrong protocol)"));
    }
};

class LoggingPlugIn : public PlugIn {
public:
    LoggingPlugIn(std::string name, ResourcesFn resources, FactoryListFn factories)
        : PlugIn(resources, factories), fName(std::move(name))
    {
    }
    // The name in front tells the plug-ins apart, so the log also shows the order in which they
    // were called.
    void FixUpData(IDocument* document) override
    {
        TestLog().push_back(fName + " fixup " + (document ? document->GetName().GetUTF8String() : std::string("?")));
    }

private:
    std::string fName;
};

const PlugInResources& AlphaResources()
{
    static const PlugInResources resources{
        kAlphaPluginID,
        "alpha",
        {{kSignalLoggerBoss,
          kInvalidClass,
          {{IID_IK2SERVICEPROVIDER, kSignalLoggerProviderImpl}, {IID_IRESPONDER, kSignalLoggerImpl}}},
         {kListObserverBoss, kInvalidClass, {{IID_IOBSERVER, kListObserverImpl}}}},
        {},
        {},
        {},
    };
    return resources;
}

const PlugInResources& BetaResources()
{
    // With no bosses declared, beta can be noticed in the log only by its fix-up lines.
    static const PlugInResources resources{kBetaPluginID, "beta", {}, {}, {}, {}};
    return resources;
}

}  // namespace

REGISTER_IMPLEMENTATION(SignalLoggerProvider, kSignalLoggerProviderImpl)
REGISTER_IMPLEMENTATION(SignalLogger, kSignalLoggerImpl)
REGISTER_IMPLEMENTATION(ListObserver, kListObserverImpl)

std::vector<std::string>& TestLog()
{
    // Created on first use and kept until the program ends, so lines outlast a host restart unless
    // someone clears them.
    static std::vector<std::string> log;
    return log;
}

PlugIn* AlphaPlugIn()
{
    // A static object, so the caller must not delete the pointer, and every host start in the
    // process gets the same plug-in.
    static LoggingPlugIn plugIn("alpha", &AlphaResources, &PlugInFactoryList);
    return &plugIn;
}

PlugIn* BetaPlugIn()
{
    static LoggingPlugIn plugIn("beta", &BetaResources, nullptr);
    return &plugIn;
}
