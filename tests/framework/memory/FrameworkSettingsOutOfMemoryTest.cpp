/*
 * Walks one simulated allocation failure through the loads of two settings objects. Pass nCall
 * arms the fault with that index, loads, and the walk ends at the first pass in which neither load
 * reached its failing allocation.
 */
#include "framework/NerithInternalSettings.h"
#include "framework/SaveNerithSettings.h"
#include "framework/fixtures/FrameworkSettingsTest.h"
#include "framework/fixtures/MapSettingReader.h"
#include "common/AllocationFault.h"

#include "foundation/ScopeExit.h"

#include <gtest/gtest.h>

using namespace KTTest;

// An allocation that fails while loading (the reader's or the object's own) ends the load
// quietly; nothing throws out of Load.
TEST_F(FrameworkSettingsTest, LoadDoesNotThrowWhenMemoryRunsOut)
{
    bool bFired = true;
    for (int nCall = 0; bFired && nCall < 500; ++nCall) {
        SCOPED_TRACE(nCall);
        KT::CSaveNerithSettings kSave;
        KT::CNerithInternalSettings kInternal;
        CMapSettingReader kReader;
        kReader.m_kValues[{L"Nerith", L"PrintUpdateOrder"}] = L"1";
        {
            CScopeExit kDisarm(allocation_fault::Disarm);
            allocation_fault::Arm(nCall, allocation_fault::Failing::OneThrowingCall);
            EXPECT_NO_THROW(kSave.Load(kReader));
            bFired = allocation_fault::Fired();
            // The first answer of Fired is read before this second Arm; both are combined, so the
            // loop goes on while either load still hits the fault.
            allocation_fault::Arm(nCall, allocation_fault::Failing::OneThrowingCall);
            EXPECT_NO_THROW(kInternal.Load(kReader));
            bFired = bFired || allocation_fault::Fired();
        }
    }
    EXPECT_FALSE(bFired);
}
