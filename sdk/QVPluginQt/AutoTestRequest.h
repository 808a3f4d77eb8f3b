#pragma once

#include "foundation/Containers.h"

#include <string>

namespace QV {

class CPluginInterface;

// The host's request to run built-in tests: per plug-in, the names of the tests wanted.
using CAutoTestRequest = KT::CMap<CPluginInterface*, KT::CArrayList<std::wstring>>;

} // namespace QV
