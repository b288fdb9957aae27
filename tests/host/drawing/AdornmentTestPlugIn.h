#pragma once
// Adornments the drawing tests attach and register: page-item adornments behind, over the
// content of and over an item, a label below an item that answers hit tests, and two global
// text adornments (a tint over every line, bars at marker characters).

#include "objectmodel/Resources.h"

#include <string>
#include <vector>

constexpr ClassID kBehindAdornmentBoss{0x76002};  // behind the item; priority 0
constexpr ClassID kOverAdornmentBoss{0x76003};    // over the content and over the item; priority 1
constexpr ClassID kLabelAdornmentBoss{0x76004};   // a 30 x 8 label below the item's left corner; priority 0
constexpr ClassID kLineTintBoss{0x76005};         // global text adornment: fills each line; priority 0.2
constexpr ClassID kMarkerBarBoss{0x76006};        // global text adornment: a bar at each U+FEFF; priority 0.6

std::vector<ClassDeclaration> AdornmentTestClasses();
// Each draw call: "name stage flags" for page items, "name line start flags" for text (hexadecimal).
std::vector<std::string>& AdornmentCalls();
