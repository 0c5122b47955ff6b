/*
 * Registers the Qt environment during static initialisation, before the tests run; Google Test
 * then owns it.
 */
#include "qt_environment.h"

namespace {
const ::testing::Environment* const qt = ::testing::AddGlobalTestEnvironment(new lx3d::testing::QtEnvironment);
}
