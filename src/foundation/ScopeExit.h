#pragma once

#include <functional>
#include <utility>

// Runs its callable exactly once when the scope ends, on every way out.
// An empty callable does nothing.
class CScopeExit
{
public:
    explicit CScopeExit(std::function<void()> fnExit) : m_fnExit(std::move(fnExit)) {}
    CScopeExit(const CScopeExit&) = delete;
    CScopeExit& operator=(const CScopeExit&) = delete;
    ~CScopeExit()
    {
        if (m_fnExit)
            m_fnExit();
    }

private:
    std::function<void()> m_fnExit;
};
