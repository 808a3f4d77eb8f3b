#include "framework/fixtures/SpatialTestObjects.h"
#include "framework/memory/ThrowingNewFault.h"

#include "foundation/ScopeExit.h"

#include <gtest/gtest.h>

using namespace KTTest;

// An allocation of the copy that fails is reported as KTE_OUTOFMEMORY; nothing throws.
TEST(Spatial, CopyToReportsAFailedAllocation)
{
    CTestSpatial kSource(L"source");
    kSource.UsdPrimPath = "/World/Characters/Body/Node";
    bool bFired = true;
    for (int nCall = 0; bFired && nCall < 100; ++nCall) {
        SCOPED_TRACE(nCall);
        CTestSpatial kTarget(L"target");
        KT::ReplacedList kReplaced;
        KT::Result r = KTS_OK;
        {
            CScopeExit kDisarm(throwing_new_fault::Disarm);
            throwing_new_fault::Arm(nCall);
            EXPECT_NO_THROW(r = kSource.CopyTo(&kTarget, kReplaced, nullptr));
            bFired = throwing_new_fault::Fired();
        }
        EXPECT_EQ(r, bFired ? KTE_OUTOFMEMORY : KTS_OK);
    }
    EXPECT_FALSE(bFired);
}
