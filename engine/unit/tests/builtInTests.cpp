// The table of the built-in self-tests. Their order shows in every report,
// so it is written out here rather than left to static initialisers spread
// over files.
#include "unit/tests/builtInTests.h"

#include "core/zip/unitTests/zipTests.h"
#include "unit/tests/componentTests.h"
#include "unit/tests/testVector.h"

namespace UnitTesting
{
namespace
{
const TestRegistration<MoreAdvancedComponentTest> moreAdvancedComponent("Component/MoreAdvancedComponent");
const TestRegistration<TestSimpleComponent> simpleComponent("Components/SimpleComponent");
const TestRegistration<ZipTestMisc> zipMisc("Zip/Misc");
const TestRegistration<ZipTestRead> zipRead("Zip/Read");
const TestRegistration<ZipTestWrite> zipWrite("Zip/Write");
const TestRegistration<TestComponentInterfacing> behaviorComponent("Components/BehaviorComponent");
const TestRegistration<TestComponentInterfacing> composition("Components/Composition");
const TestRegistration<TestVectorAllocate> vectorAllocate("Types/Vector");

const TestRegistry* const registrations[] = {
   &moreAdvancedComponent, &simpleComponent, &zipMisc, &zipRead, &zipWrite, &behaviorComponent, &composition,
   &vectorAllocate,
};
} // namespace

const TestRegistry* const* builtInTests(U32& count)
{
   count = U32(sizeof(registrations) / sizeof(registrations[0]));
   return registrations;
}
} // namespace UnitTesting
