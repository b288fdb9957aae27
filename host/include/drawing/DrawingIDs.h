#pragma once
// IDs of the drawing module: graphics ports and their drawing state. Numbers the plug-ins
// use keep their value; the module's own come from 0xF18000-0xF18FFF.

#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kRecordingGraphicsPortBoss{0xF18001};  // a graphics port that keeps every call in a display list

// Interfaces.
constexpr PMIID IID_IGRAPHICSPORT{0xF18001};  // IGraphicsPort: paths, paint, state, images
constexpr PMIID IID_IDRAWINGMODE{0x1606};     // IDrawingMode (on a port): how paint combines with what is there
constexpr PMIID IID_IDISPLAYLIST{0xF18002};   // IDisplayList (on a recording port): the calls it kept

// Implementations.
constexpr ImplementationID kRecordingGraphicsPortImpl{0xF18010};
constexpr ImplementationID kRecordingDrawingModeImpl{0xF18011};
constexpr ImplementationID kDisplayListImpl{0xF18012};
