#pragma once

namespace QV {

// The host's image objects.
class IImageService
{
public:
    virtual ~IImageService() = default;
};

} // namespace QV
