/*
 * Registers the scriptable back-end for reflection, so that scene JSON can create it by type name
 * and set its script fields.
 */
#include "tests/services/analytics/AnalyticsFixture.h"

namespace AnalyticsTest
{
ORVEL_REGISTER_TYPE(TestAnalyticsSystem, Orvel::Behaviour)
{
    using T = TestAnalyticsSystem;
    type.Field("handling", &T::handling)
        .Field("initMode", &T::initMode)
        .Field("initFrame", &T::initFrame)
        .Field("accept", &T::accept)
        .Field("canFail", &T::canFail)
        .Field("systemName", &T::systemName);
}
} // namespace AnalyticsTest
