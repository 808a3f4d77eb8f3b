// Loading, saving and collecting the CSpatial part: the base transform, flags, the three
// attachment references and the USD prim path, in the current and every legacy layout.

#include "framework/Spatial.h"

#include "KTFramework/LoadContext.h"
#include "KTFramework/ObjectStream.h"
#include "foundation/Guarded.h"
#include "framework/AffineDecomposition.h"
#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

#include <vector>

namespace KT {

namespace {

// Class versions of the stored CSpatial part that change its legacy layout.
constexpr int32_t kVersionTransformParts = 200; // 3x3, translation and scale; references
// Class version 200 is therefore the only one whose Inherited value is adjusted on loading.
constexpr int32_t kVersionKeepsInherited = 201; // Inherited 0x200 no longer cleared
constexpr int32_t kVersionHide = 202;
constexpr int32_t kVersionRenderState = 203;
// The first two attachment ids are read with ReadObjectReference32 below this version and with
// ReadObjectReference from it on.
constexpr int32_t kVersionWideReferences = 204;
constexpr int32_t kVersionFreeze = 205;
// From here on the base transform is read straight into a CTransform, without a decomposition.
constexpr int32_t kVersionTransformRecord = 206;
constexpr int32_t kVersionAttachment0 = 207;
constexpr int32_t kVersionPlayingUpdate = 211;
constexpr int32_t kVersionPrimPath = 212;

int32_t GetStoredVersion(IObjectStream* pStream)
{
    return pStream->GetClassVersion(&g_kCSpatialInfo);
}

// How many attachment ids the stored part carries (Attachment1 and Attachment2, then
// Attachment0). Load and ResolveReferences both ask this, so that they take the same ids.
int GetStoredAttachmentIds(IObjectStream* pStream)
{
    if (!IsLegacyFile(pStream))
        return 3;
    // Version 199 yields 0 ids, 200 to 206 yield 2, and 207 or later yields 3.
    const int32_t nVersion = GetStoredVersion(pStream);
    if (nVersion >= kVersionAttachment0)
        return 3;
    return nVersion >= kVersionTransformParts ? 2 : 0;
}

// N is deduced from the array, so the byte count cannot drift from the destination: float[9] reads
// 36 bytes.
template <size_t N>
Result ReadFloats(IObjectStream* pStream, float (&afValues)[N])
{
    return pStream->Read(afValues, sizeof(afValues), sizeof(afValues));
}

// The base transform of class versions 200 to 205: a 3x3 matrix whose rows are scaled by
// the stored scale, and the translation; decomposed into the transform record.
Result ReadTransformParts(IObjectStream* pStream, CTransform& kBasis)
{
    // The stored order is rotation, translation, scale. kBasis is written only after all three
    // reads have succeeded, so a short stream leaves it as it was.
    float afRotation[9];
    float afTranslation[3];
    float afScale[3];
    Result r = ReadFloats(pStream, afRotation);
    if (KTOK(r))
        r = ReadFloats(pStream, afTranslation);
    if (KTOK(r))
        r = ReadFloats(pStream, afScale);
    if (!KTOK(r))
        return r;
    float afMatrix[16] = {};
    // Each stored row is multiplied by its own scale factor while 3 columns are widened to 4. For
    // row 1, column 2 this gives afMatrix[6] = afRotation[5] * afScale[1].
    for (int nRow = 0; nRow < 3; ++nRow)
        for (int nColumn = 0; nColumn < 3; ++nColumn)
            afMatrix[4 * nRow + nColumn] = afRotation[3 * nRow + nColumn] * afScale[nRow];
    // Row vectors are used, so the translation belongs in the fourth row, elements 12 to 14, and
    // element 15 must be 1 for an affine matrix.
    afMatrix[12] = afTranslation[0];
    afMatrix[13] = afTranslation[1];
    afMatrix[14] = afTranslation[2];
    afMatrix[15] = 1.0f;
    DecomposeAffine(afMatrix, kBasis);
    return KTS_OK;
}

// A uint32 count, then that many uint32 values that nothing uses (class versions below 200).
Result SkipCountedValues(IObjectStream* pStream)
{
    // The values have to be read although they are dropped, because the fields behind them can
    // only be reached by moving the stream past the list.
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    std::vector<uint32_t> kValues;
    return ReadChunkedBuffer(pStream, kValues, nCount);
}

} // namespace

// Reads the current layout in exactly the order Save writes it. The attachments are only read as
// references here; ResolveReferences binds them later in the same order: Attachment1, Attachment2,
// Attachment0. Values go directly into the members, so a failed load leaves the fields read so far
// changed.
Result CSpatial::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    if (IsLegacyFile(pStream))
        return CSpatial::LoadLegacy(pStream, pContext, pOption);
    Result r = CNerith::Load(pStream, pContext, pOption);
    if (KTOK(r))
        r = ReadValue(pStream, Basis);
    if (KTOK(r))
        r = ReadValue(pStream, Inherited);
    if (KTOK(r))
        r = ReadObjectReference(pStream, pContext);
    if (KTOK(r))
        r = ReadObjectReference(pStream, pContext);
    if (KTOK(r))
        r = ReadBool(pStream, Active);
    if (KTOK(r))
        r = ReadBool(pStream, IsHide);
    if (KTOK(r))
        r = ReadBool(pStream, Freeze);
    if (KTOK(r))
        r = ReadValue(pStream, RenderState);
    if (KTOK(r))
        r = ReadObjectReference(pStream, pContext);
    if (!KTOK(r))
        return r;
    // Versions 208 and 210 carry one byte after Attachment0 that nothing uses.
    if (GetStoredVersion(pStream) == 208 || GetStoredVersion(pStream) == 210) {
        uint8_t nDropped = 0;
        KT_RETURN_IF_FAILED(ReadValue(pStream, nDropped));
    }
    // Earlier versions do not store the flag, so the member keeps the value it had before the
    // load.
    if (GetStoredVersion(pStream) >= kVersionPlayingUpdate) {
        KT_RETURN_IF_FAILED(ReadBool(pStream, PlayingUpdate));
    }
    if (GetStoredVersion(pStream) >= kVersionPrimPath) {
        // The path is stored as a length followed by that many characters, with no terminator. It
        // is read into a separate buffer first, so UsdPrimPath changes only after the whole text
        // has arrived.
        uint32_t nLength = 0;
        KT_RETURN_IF_FAILED(ReadValue(pStream, nLength));
        std::vector<char> kPath;
        KT_RETURN_IF_FAILED(ReadChunkedBuffer(pStream, kPath, nLength));
        // The assignment may allocate and throw; Guarded turns that into a Result, as the callers
        // of Load expect.
        KT_RETURN_IF_FAILED(Guarded([&] {
            UsdPrimPath.assign(kPath.begin(), kPath.end());
            return KTS_OK;
        }));
    }
    return KTS_OK;
}

// Reads the older layouts, in which the class version stands in the stream after the base part.
// ReadClassVersion must therefore run before the version is asked for, and each field below is
// read only if that version stored it.
Result CSpatial::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    Result r = CNerith::Load(pStream, pContext, pOption);
    if (KTOK(r))
        r = ReadClassVersion(g_kCSpatialInfo, pStream);
    if (!KTOK(r))
        return r;
    const int32_t nVersion = GetStoredVersion(pStream);

    if (nVersion >= kVersionTransformRecord) {
        r = ReadValue(pStream, Basis);
        if (KTOK(r))
            r = ReadValue(pStream, Inherited);
    } else if (nVersion >= kVersionTransformParts) {
        r = ReadTransformParts(pStream, Basis);
        if (KTOK(r))
            r = ReadValue(pStream, Inherited);
        // Only the exact value 0x200 is cleared; a value that has this bit among others is kept.
        if (KTOK(r) && nVersion < kVersionKeepsInherited && Inherited == 0x200)
            Inherited = 0;
    } else {
        // Below version 200 the base transform is a full 4x4 matrix, and Inherited is not stored,
        // so it keeps its value.
        float afMatrix[16];
        r = ReadFloats(pStream, afMatrix);
        if (KTOK(r))
            DecomposeAffine(afMatrix, Basis);
    }
    if (!KTOK(r))
        return r;

    // The loop ends at the first failed read, so the error reaches the final return and no later
    // field is read from a wrong position.
    if (GetStoredAttachmentIds(pStream) >= 2) {
        for (int i = 0; i < 2 && KTOK(r); ++i)
            r = nVersion >= kVersionWideReferences ? ReadObjectReference(pStream, pContext)
                                                   : ReadObjectReference32(pStream, pContext);
    }
    if (KTOK(r))
        r = ReadBool(pStream, Active);
    // Only versions below 200 have this list, and it sits directly behind Active.
    if (KTOK(r) && nVersion < kVersionTransformParts)
        r = SkipCountedValues(pStream);
    if (KTOK(r) && nVersion >= kVersionHide)
        r = ReadBool(pStream, IsHide);
    if (KTOK(r) && nVersion >= kVersionFreeze)
        r = ReadBool(pStream, Freeze);
    if (KTOK(r) && nVersion >= kVersionRenderState)
        r = ReadValue(pStream, RenderState);
    // A third id exists only from version 207, which is past the change at 204, so the 32-bit form
    // is not needed here.
    if (KTOK(r) && GetStoredAttachmentIds(pStream) == 3)
        r = ReadObjectReference(pStream, pContext);
    return KTOK(r) ? KTS_OK : r;
}

// References are taken in the order in which loading read them, base class first. A changed order,
// or a different count, would bind ids to the wrong members.
Result CSpatial::ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    Result r = CNerith::ResolveReferences(pStream, pContext, pOption);
    if (!KTOK(r))
        return r;
    const int nIds = GetStoredAttachmentIds(pStream);
    if (nIds >= 2) {
        r = ResolveObjectReference(pStream, pContext, this, Attachment1, g_kCNerithInfo);
        if (KTOK(r))
            r = ResolveObjectReference(pStream, pContext, this, Attachment2, g_kCNerithInfo);
    }
    if (KTOK(r) && nIds == 3)
        r = ResolveObjectReference(pStream, pContext, this, Attachment0, g_kCNerithInfo);
    return KTOK(r) ? KTS_OK : r;
}

Result CSpatial::CollectForSave(IObjectStream* pStream, void* pOption)
{
    // KTS_FALSE from the base is a success that ends the collection here: it is passed on and the
    // attachments are not visited.
    Result r = CNerith::CollectForSave(pStream, pOption);
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    for (CNerith* pAttachment : {Attachment1.Get(), Attachment2.Get(), Attachment0.Get()}) {
        if (!pAttachment)
            continue;
        KT_RETURN_IF_FAILED(pAttachment->CollectForSave(pStream, pOption));
    }
    return KTS_OK;
}

// Any change to the order or width of these fields must be matched in Load. Attachment0 comes
// after RenderState, apart from the other two attachments.
Result CSpatial::Save(IObjectStream* pStream)
{
    Result r = CNerith::Save(pStream);
    if (KTOK(r))
        r = WriteValue(pStream, Basis);
    if (KTOK(r))
        r = WriteValue(pStream, Inherited);
    if (KTOK(r))
        r = WriteValue(pStream, GetStoredId(Attachment1.Get()));
    if (KTOK(r))
        r = WriteValue(pStream, GetStoredId(Attachment2.Get()));
    if (KTOK(r))
        r = WriteBool(pStream, Active);
    if (KTOK(r))
        r = WriteBool(pStream, IsHide);
    if (KTOK(r))
        r = WriteBool(pStream, Freeze);
    if (KTOK(r))
        r = WriteValue(pStream, RenderState);
    if (KTOK(r))
        r = WriteValue(pStream, GetStoredId(Attachment0.Get()));
    if (KTOK(r))
        r = WriteBool(pStream, PlayingUpdate);
    if (KTOK(r))
        r = WriteValue(pStream, static_cast<uint32_t>(UsdPrimPath.size()));
    // An empty path is stored as the length 0 alone.
    if (KTOK(r) && !UsdPrimPath.empty())
        r = pStream->Write(UsdPrimPath.data(), UsdPrimPath.size());
    return KTOK(r) ? KTS_OK : r;
}

// The path is the only field of this part whose stored length varies, so its size is added to the
// fixed amount.
uint64_t CSpatial::GetSaveSize() const
{
    return CNerith::GetSaveSize() + 100 + UsdPrimPath.size();
}

} // namespace KT
