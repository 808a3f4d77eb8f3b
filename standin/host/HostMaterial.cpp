/*
 * Defines the material's constructor, which moves the name in, and its destructor.
 */
#include "host/HostMaterial.h"

#include <utility>

namespace standin {

CHostMaterial::CHostMaterial(std::wstring strName) : m_strName(std::move(strName)) {}

CHostMaterial::~CHostMaterial() = default;

} // namespace standin
