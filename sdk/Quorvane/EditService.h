#pragma once

namespace QV {

// The host's object editing: rename, delete, update, merge, create.
class IEditService
{
public:
    virtual ~IEditService() = default;
};

} // namespace QV
