#pragma once

namespace QV {

// The host's image resizing.
class IImageEditService
{
public:
    virtual ~IImageEditService() = default;
};

} // namespace QV
