#pragma once

// The settings registry: every settings object registers itself at construction with
// the one process-wide CInternalSettings, which forgets it when it is destroyed.
// Not synchronised beyond the registry's first creation.

#include "foundation/Containers.h"
#include "foundation/DestroyWatch.h"
#include "foundation/SettingReader.h"

namespace KT {

// Base of every settings object. Construction (and copy construction) registers the
// new object with CInternalSettings::Instance(); a failure to register is not reported.
class CInternalSettingInterface : public CDestoryWatchableObject
{
public:
    CInternalSettingInterface();
    CInternalSettingInterface(const CInternalSettingInterface& kOther);
    CInternalSettingInterface& operator=(const CInternalSettingInterface&) = default;
    ~CInternalSettingInterface() override = default;

    // Fills the fields from the reader, each key read with the field's current value
    // as default.
    virtual void Load(ISettingReader& kReader) = 0;
};

// The registry. Lists exactly the settings objects alive, in registration order.
class CInternalSettings : public CDestroyWatcher
{
public:
    // The one registry, created on first use (thread-safe) and destroyed at unload.
    static CInternalSettings& Instance();

    // Unhooks itself from every settings object still alive.
    ~CInternalSettings() override;

    // Links the object and the registry and appends it to the list. Results are not
    // reported: an object that could not be linked or listed is simply not there.
    void Register(CInternalSettingInterface* pSetting);

    // Removes the first entry for the object from the list; others change nothing.
    void OnObjectDestroyed(CDestoryWatchableObject* pObject) override;

    const CArrayList<CInternalSettingInterface*>& GetSettings() const { return m_kSettings; }

private:
    CInternalSettings() = default;

    CArrayList<CInternalSettingInterface*> m_kSettings;
};

} // namespace KT
