#pragma once

#include <utility>

// Holds one reference to an object with AddRef and Release (KT::CHandle's interface).
// An empty pointer is handed to host operations that return an object through it.
template <typename T>
class CRefPtr
{
public:
    CRefPtr() = default;
    CRefPtr(T* pObject) : m_pObject(pObject)
    {
        if (m_pObject)
            m_pObject->AddRef();
    }
    CRefPtr(const CRefPtr& other) : CRefPtr(other.m_pObject) {}
    CRefPtr(CRefPtr&& other) noexcept : m_pObject(std::exchange(other.m_pObject, nullptr)) {}
    ~CRefPtr()
    {
        if (m_pObject)
            m_pObject->Release();
    }

    // Takes a reference on the new object before releasing the old one, so that
    // assigning an object that only the old one keeps alive is safe.
    CRefPtr& operator=(const CRefPtr& other) { return Assign(other.m_pObject); }
    CRefPtr& operator=(T* pObject) { return Assign(pObject); }
    CRefPtr& operator=(CRefPtr&& other) noexcept
    {
        if (this != &other) {
            T* pOld = std::exchange(m_pObject, std::exchange(other.m_pObject, nullptr));
            if (pOld)
                pOld->Release();
        }
        return *this;
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

    friend bool operator==(const CRefPtr& a, const CRefPtr& b) { return a.m_pObject == b.m_pObject; }
    friend bool operator!=(const CRefPtr& a, const CRefPtr& b) { return a.m_pObject != b.m_pObject; }

private:
    CRefPtr& Assign(T* pObject)
    {
        if (pObject == m_pObject)
            return *this;
        if (pObject)
            pObject->AddRef();
        T* pOld = m_pObject;
        m_pObject = pObject;
        if (pOld)
            pOld->Release();
        return *this;
    }

    T* m_pObject = nullptr;
};
