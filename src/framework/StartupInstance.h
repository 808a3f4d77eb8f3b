#pragma once

#include <cassert>

namespace KT {

// A process-wide object that the library's start-up builds at its fixed point in the
// start-up order and destroys at unload. Constant-initialised, so it can be reached from
// every static initialiser; Get must not be called before Create or after Destroy.
template <typename T>
class CStartupInstance
{
public:
    constexpr CStartupInstance() = default;
    CStartupInstance(const CStartupInstance&) = delete;
    CStartupInstance& operator=(const CStartupInstance&) = delete;

    void Create() { m_pObject = new T(); }
    void Destroy()
    {
        delete m_pObject;
        m_pObject = nullptr;
    }
    T& Get() const
    {
        assert(m_pObject && "built by the library's start-up, destroyed at unload");
        return *m_pObject;
    }

private:
    T* m_pObject = nullptr;
};

} // namespace KT
