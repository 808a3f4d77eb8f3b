/*
 * Walks one simulated allocation failure through a spatial object's CopyTo, with a new target per
 * pass, until a copy completes without the fault firing.
 */
#include "framework/fixtures/SpatialTestObjects.h"
#include "common/AllocationFault.h"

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
            CScopeExit kDisarm(allocation_fault::Disarm);
            allocation_fault::Arm(nCall, allocation_fault::Failing::OneThrowingCall);
            EXPECT_NO_THROW(r = kSource.CopyTo(&kTarget, kReplaced, nullptr));
            bFired = allocation_fault::Fired();
        }
        // Ties the result to the fault: a pass that fired must report it, and the final pass must
        // succeed, so a swallowed failure shows here.
        EXPECT_EQ(r, bFired ? KTE_OUTOFMEMORY : KTS_OK);
    }
    EXPECT_FALSE(bFired);
}
