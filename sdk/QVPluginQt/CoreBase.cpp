/*
 * Construction leaves the host interface null, and destruction does not delete it.
 */
#include "QVPluginQt/CoreBase.h"

namespace QV {

CCoreBase::CCoreBase() = default;

CCoreBase::~CCoreBase() = default;

} // namespace QV
