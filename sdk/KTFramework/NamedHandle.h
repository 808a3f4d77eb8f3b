#pragma once

#include <string>

namespace KT {

// A handle that can tell the host its name. Framework objects live in modules whose
// symbols the host cannot see; the host finds this interface on a handle with
// dynamic_cast (the type is matched by its name, so no symbol is shared) and asks it
// for the name its Query()->HandleName answers. Header only.
class INamedHandle
{
public:
    // The object's name (KT::CBase::Name for a framework object); may be empty.
    virtual std::wstring GetHandleName() const = 0;

protected:
    ~INamedHandle() = default;
};

} // namespace KT
