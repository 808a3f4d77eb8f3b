#pragma once

namespace KT {

class CNerith;

// The link of the chain of objects that a spatial node attaches as its Attachment2: each
// object of the chain holds the next one. The attached objects are the host's.
class IAttachmentLink
{
public:
    virtual ~IAttachmentLink() = default;
    // The next object of the chain, or null; no reference taken.
    virtual CNerith* GetNextAttachment() const = 0;
    // Links pNext (may be null) behind this object: reference taken, the old next released.
    virtual void SetNextAttachment(CNerith* pNext) = 0;
};

} // namespace KT
