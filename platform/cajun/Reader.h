#pragma once

#include "cajun/Elements.h"

#include <string>
#include <string_view>

namespace json {

// Reads JSON text whose top level is one object. Refused, each with a message:
// text that does not scan or parse, a top level that is not an object, tokens after
// the top-level object, a member name that occurs twice in one object, a number
// beyond the range of a double, and nesting deeper than kMaxDepth. Strings must be valid UTF-8 (escapes are decoded to UTF-8).
class Reader
{
public:
    static constexpr size_t kMaxDepth = 512;

    // Reads exactly the bytes of strText; a NUL byte anywhere is an error.
    // On success kRoot holds the object and the result is true. On failure kRoot is
    // empty, strError holds the message and the result is false. Only std::bad_alloc
    // leaves this function.
    static bool Read(Object& kRoot, std::string_view strText, std::string& strError);
};

} // namespace json
