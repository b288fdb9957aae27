#pragma once
// IDs of the services module: units of measure. Numbers the plug-ins use keep their value;
// the module's own come from 0xF10000-0xF10FFF.

#include "objectmodel/IDs.h"

// Interfaces.
constexpr PMIID IID_IUNITOFMEASURESETTINGS{0x1202};  // IUnitOfMeasureSettings: a workspace's horizontal and vertical units
constexpr PMIID IID_IMEASUREMENTSYSTEM{0x1203};      // IMeasurementSystem: the session's list of units of measure

// Implementations.
constexpr ImplementationID kMeasurementSystemImpl{0xF10011};     // IMeasurementSystem on the session
constexpr ImplementationID kUnitOfMeasureSettingsImpl{0xF10012};  // IUnitOfMeasureSettings (persistent)

// XML services: a DOM parser, an XSLT 1.0 transformer and a serialiser that walks a DOM
// document as SAX events into a handler.
constexpr ServiceID kXMLSerializerService{0x17C02};     // ISAXDOMSerializer
constexpr ServiceID kXSLTransformerService{0x17C03};    // IXSLTransformer
constexpr ServiceID kXMLParserService{0x17C05};         // IXMLDOMParser
constexpr ClassID kXMLSerializerServiceBoss{0x17C0B};   // provider of the serialiser
constexpr ClassID kXSLTransformerServiceBoss{0x17C0D};  // provider of the transformer (one per request)
constexpr ClassID kXMLParserServiceBoss{0x17C0E};       // provider of the parser
constexpr PMIID IID_ISAXDOMSERIALIZERHANDLER{0x17C08};  // ISAXDOMSerializerHandler: receives a serialiser's events
constexpr PMIID IID_ISAXDOMSERIALIZER{0x17C0E};         // ISAXDOMSerializer
constexpr PMIID IID_IXSLTRANSFORMER{0x17C11};           // IXSLTransformer
constexpr PMIID IID_IXMLDOMPARSER{0x17C13};             // IXMLDOMParser
constexpr PMIID IID_IIDXMLDOMDOCUMENT{0xF10001};        // IIDXMLDOMDocument: a parsed or transformed document
constexpr ImplementationID kXMLParserServiceProviderImpl{0xF10013};       // IK2ServiceProvider of the parser
constexpr ImplementationID kXMLParserImpl{0xF10014};                      // IXMLDOMParser over libxml2
constexpr ImplementationID kXSLTransformerServiceProviderImpl{0xF10015};  // IK2ServiceProvider of the transformer
constexpr ImplementationID kXSLTransformerImpl{0xF10016};                 // IXSLTransformer over libxslt
constexpr ImplementationID kXMLSerializerServiceProviderImpl{0xF10017};   // IK2ServiceProvider of the serialiser
constexpr ImplementationID kXMLSerializerImpl{0xF10018};                  // ISAXDOMSerializer
