#pragma once

#include "cajun/Elements.h"

#include <string>

namespace json {

// Writes the fixed text form, with one tab per nesting level and single line feeds:
//   {}                          an object without members
//   {\n<tabs>"name" : value,\n ... <tabs>}   members in order, a comma after all but the last
//   []  /  [\n<tabs>value,\n ... <tabs>]      arrays likewise
// Numbers with 20 significant digits as printf's %.20g in the classic locale (1, 0.5,
// 0.10000000000000000555, 1e+21); numbers that are not finite as null, so that the text
// stays JSON. Strings and member names in double quotes with backspace, tab, line
// feed, form feed, carriage return, quote and backslash escaped (\b \t \n \f \r \" and
// a doubled backslash), the other characters below 0x20 as \u00XX (lower-case hex
// digits); all other bytes, non-ASCII included, unchanged. No line break after the last closing bracket.
class Writer
{
public:
    static void Write(const Object& kRoot, std::string& strText);
};

} // namespace json
