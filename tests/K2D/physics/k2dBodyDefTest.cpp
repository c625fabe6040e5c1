// The one body definition: it holds the documented defaults, and every way a
// body comes about (constructed, made by script, configured by a datablock,
// given a collision material, copied, loaded from a stream) ends with the
// definition's value in every physics setting, whatever the body held before.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/physics/k2dBodyDef.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/memStream.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
using Values = std::vector<F32>;

Values values(F32 value)
{
   return {value};
}
Values values(const Point2F& point)
{
   return {point.x, point.y};
}

using Definition = const k2dBodyDef&;
using Body = const k2dPhysics&;

// One physics setting: its documented default, how the definition and a body
// hold it, and a value unlike the default that a body can be given.
struct PhysicsSetting
{
   const char* name;
   Values documented;
   Values (*definition)(Definition);
   Values (*body)(Body);
   void (*unsettle)(k2dPhysics&);
   bool material;
   // What a body with a collision polygon holds instead of the definition's
   // value while it computes mass and inertia itself; null for the rest.
   Values (*computed)(Definition) = nullptr;
};

// A w x h box of density d weighs w h d and turns with w h d (w^2 + h^2) / 12.
Values boxMass(Definition d)
{
   return values(d.size.x * d.size.y * d.material.density);
}
Values boxInertia(Definition d)
{
   return values(boxMass(d)[0] * (d.size.x * d.size.x + d.size.y * d.size.y) / 12);
}

// In unsettling order: suppression and immovability clear the velocities, and
// the limits clamp them, so those come first.
const PhysicsSetting settings[] = {
   {"physics suppress", {0}, [](Definition d) { return values(d.physicsSuppress); },
    [](Body b) { return values(b.getPhysicsSuppress()); }, [](k2dPhysics& b) { b.setPhysicsSuppress(true); }, false},
   {"immovable", {0}, [](Definition d) { return values(d.material.immovable); },
    [](Body b) { return values(b.getImmovable()); }, [](k2dPhysics& b) { b.setImmovable(true); }, true},
   {"auto mass and inertia", {1}, [](Definition d) { return values(d.material.autoMassInertia); },
    [](Body b) { return values(b.getAutoMassInertia()); }, [](k2dPhysics& b) { b.setAutoMassInertia(false); }, true},
   {"mass", {1}, [](Definition d) { return values(d.material.mass); }, [](Body b) { return values(b.getMass()); },
    [](k2dPhysics& b) { b.setMass(3); }, true, boxMass},
   {"inertial moment", {16.6f}, [](Definition d) { return values(d.material.inertialMoment); },
    [](Body b) { return values(b.getInertialMoment()); }, [](k2dPhysics& b) { b.setInertialMoment(40); }, true,
    boxInertia},
   {"density", {0.01f}, [](Definition d) { return values(d.material.density); },
    [](Body b) { return values(b.getDensity()); }, [](k2dPhysics& b) { b.setDensity(0.05f); }, true},
   {"friction", {0.3f}, [](Definition d) { return values(d.material.friction); },
    [](Body b) { return values(b.getFriction()); }, [](k2dPhysics& b) { b.setFriction(0.9f); }, true},
   {"restitution", {1}, [](Definition d) { return values(d.material.restitution); },
    [](Body b) { return values(b.getRestitution()); }, [](k2dPhysics& b) { b.setRestitution(0.5f); }, true},
   {"force scale", {1}, [](Definition d) { return values(d.material.forceScale); },
    [](Body b) { return values(b.getForceScale()); }, [](k2dPhysics& b) { b.setForceScale(2); }, true},
   {"damping", {0}, [](Definition d) { return values(d.material.damping); },
    [](Body b) { return values(b.getDamping()); }, [](k2dPhysics& b) { b.setDamping(0.25f); }, true},
   {"position", {0, 0}, [](Definition d) { return values(d.position); },
    [](Body b) { return values(b.getPosition()); }, [](k2dPhysics& b) { b.setPosition(Point2F(3, 4)); }, false},
   {"rotation", {0}, [](Definition d) { return values(d.rotation); }, [](Body b) { return values(b.getRotation()); },
    [](k2dPhysics& b) { b.setRotation(30); }, false},
   {"size", {10, 10}, [](Definition d) { return values(d.size); }, [](Body b) { return values(b.getSize()); },
    [](k2dPhysics& b) { b.setSize(Point2F(12, 6)); }, false},
   {"collision polygon scale", {1, 1}, [](Definition d) { return values(d.collisionPolyScale); },
    [](Body b) { return values(b.getCollisionPolyScale()); },
    [](k2dPhysics& b) { b.setCollisionPolyScale(Point2F(0.5f, 0.75f)); }, false},
   {"collision circle scale", {1}, [](Definition d) { return values(d.collisionCircleScale); },
    [](Body b) { return values(b.getCollisionCircleScale()); }, [](k2dPhysics& b) { b.setCollisionCircleScale(0.8f); },
    false},
   {"collision circle superscribed", {1}, [](Definition d) { return values(d.collisionCircleSuperscribed); },
    [](Body b) { return values(b.getCollisionCircleSuperscribed()); },
    [](k2dPhysics& b) { b.setCollisionCircleSuperscribed(false); }, false},
   {"collision max iterations", {3}, [](Definition d) { return values(F32(d.collisionMaxIterations)); },
    [](Body b) { return values(F32(b.getCollisionMaxIterations())); },
    [](k2dPhysics& b) { b.setCollisionMaxIterations(5); }, false},
   {"collision detection", {F32(k2dPhysics::DetectPolygon)},
    [](Definition d) { return values(F32(d.collisionDetection)); },
    [](Body b) { return values(F32(b.getCollisionDetection())); },
    [](k2dPhysics& b) { b.setCollisionDetection(k2dPhysics::DetectCircle); }, false},
   {"collision response", {F32(k2dPhysics::ResponseClamp)},
    [](Definition d) { return values(F32(d.collisionResponse)); },
    [](Body b) { return values(F32(b.getCollisionResponse())); },
    [](k2dPhysics& b) { b.setCollisionResponse(k2dPhysics::ResponseRigid); }, false},
   {"max linear velocity", {10000}, [](Definition d) { return values(d.maxLinearVelocity); },
    [](Body b) { return values(b.getMaxLinearVelocity()); }, [](k2dPhysics& b) { b.setMaxLinearVelocity(500); }, false},
   {"max angular velocity", {10000}, [](Definition d) { return values(d.maxAngularVelocity); },
    [](Body b) { return values(b.getMaxAngularVelocity()); }, [](k2dPhysics& b) { b.setMaxAngularVelocity(600); },
    false},
   {"min linear velocity", {0}, [](Definition d) { return values(d.minLinearVelocity); },
    [](Body b) { return values(b.getMinLinearVelocity()); }, [](k2dPhysics& b) { b.setMinLinearVelocity(1); }, false},
   {"min angular velocity", {0}, [](Definition d) { return values(d.minAngularVelocity); },
    [](Body b) { return values(b.getMinAngularVelocity()); }, [](k2dPhysics& b) { b.setMinAngularVelocity(2); },
    false},
   {"linear velocity", {0, 0}, [](Definition d) { return values(d.linearVelocity); },
    [](Body b) { return values(b.getLinearVelocity()); }, [](k2dPhysics& b) { b.setLinearVelocity(Point2F(7, -8)); },
    false},
   {"angular velocity", {0}, [](Definition d) { return values(d.angularVelocity); },
    [](Body b) { return values(b.getAngularVelocity()); }, [](k2dPhysics& b) { b.setAngularVelocity(45); }, false},
   {"auto rotation", {0}, [](Definition d) { return values(d.autoRotation); },
    [](Body b) { return values(b.getAutoRotation()); }, [](k2dPhysics& b) { b.setAutoRotation(12); }, false},
   {"constant force", {0, 0}, [](Definition d) { return values(d.constantForce); },
    [](Body b) { return values(b.getConstantForce()); },
    [](k2dPhysics& b) { b.setConstantForce(Point2F(0, 9.8f), b.getConstantForceGravitic()); }, false},
   {"constant force gravitic", {0}, [](Definition d) { return values(d.constantForceGravitic); },
    [](Body b) { return values(b.getConstantForceGravitic()); },
    [](k2dPhysics& b) { b.setConstantForce(b.getConstantForce(), true); }, false},
   {"forward movement only", {0}, [](Definition d) { return values(d.forwardMovementOnly); },
    [](Body b) { return values(b.getForwardMovementOnly()); }, [](k2dPhysics& b) { b.setForwardMovementOnly(true); },
    false},
};

// A way of making a body from one that held other values: which settings it
// carries. The others stay as the body had them, so they are not unsettled.
struct Way
{
   const char* name;
   bool materialOnly;
   std::set<std::string> notCarried;
};

// Every setting the way carries is given a value unlike the default.
void unsettle(k2dPhysics& body, const Way& way)
{
   for (const PhysicsSetting& setting : settings)
      if ((!way.materialOnly || setting.material) && !way.notCarried.count(setting.name))
         setting.unsettle(body);
}

void expectValues(const Values& expected, const Values& actual, const char* what)
{
   ASSERT_EQ(expected.size(), actual.size()) << what;
   for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(expected[i], actual[i], 1e-4f * std::max(1.0f, std::fabs(expected[i]))) << what << " [" << i << "]";
}

// Every setting of the body is the definition's, or for a body with a
// polygon that computes its mass and inertia, what the definition's box of
// the definition's density computes.
void expectDefinition(const k2dPhysics& body, bool hasPolygon)
{
   const k2dBodyDef definition;
   for (const PhysicsSetting& setting : settings)
   {
      const bool computed = hasPolygon && definition.material.autoMassInertia && setting.computed;
      expectValues(computed ? setting.computed(definition) : setting.definition(definition), setting.body(body),
                   setting.name);
   }
   if (!hasPolygon)
      return;
   const Vector<Point2F>& polygon = body.getLocalPolygon();
   ASSERT_EQ(k2dBodyDef::BoxVertexCount, polygon.count());
   for (U32 i = 0; i < polygon.count(); ++i)
      EXPECT_EQ(k2dBodyDef::boxVertices()[i], polygon[i]) << "polygon vertex " << i;
}

class K2DBodyDef : public SimTest
{
protected:
   k2dSceneObject* scriptObject(const char* name)
   {
      Con::evaluateText((std::string("new k2dSceneObject(") + name + ");").c_str());
      auto* object = dynamic_cast<k2dSceneObject*>(Sim::lookupObject(name));
      EXPECT_NE(nullptr, object) << name;
      return object;
   }
};
} // namespace

TEST_F(K2DBodyDef, HoldsTheDocumentedDefaults)
{
   const k2dBodyDef definition;
   for (const PhysicsSetting& setting : settings)
      EXPECT_EQ(setting.documented, setting.definition(definition)) << setting.name;
   const Point2F box[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
   ASSERT_EQ(4u, k2dBodyDef::BoxVertexCount);
   for (U32 i = 0; i < k2dBodyDef::BoxVertexCount; ++i)
      EXPECT_EQ(box[i], k2dBodyDef::boxVertices()[i]) << "box vertex " << i;
   // The unsettled values are unlike the defaults, or the ways of making a
   // body would prove nothing.
   k2dPhysics unsettled;
   unsettled.resetForOwner(nullptr, "unsettled");
   unsettle(unsettled, Way{"everything", false, {}});
   for (const PhysicsSetting& setting : settings)
      EXPECT_NE(setting.definition(definition), setting.body(unsettled)) << setting.name;
}

TEST_F(K2DBodyDef, EveryWayOfMakingABodyEndsWithTheDefinition)
{
   // Datablocks with no physics field set (a datablock body needs a field).
   Con::evaluateText("datablock k2dSceneObjectDatablock(PlainConfig) { defaultConfig = \"\"; };"
                     "datablock k2dCollisionMaterialDatablock(PlainMaterial) { defaultConfig = \"\"; };");
   ASSERT_NE(nullptr, Sim::lookupObject("PlainConfig"));
   ASSERT_NE(nullptr, Sim::lookupObject("PlainMaterial"));

   {
      // Mass and inertia stay as given until a polygon is built.
      SCOPED_TRACE("constructed");
      expectDefinition(k2dPhysics(), false);
   }
   {
      // Ready for its owner as a constructed record reset for it is.
      SCOPED_TRACE("made for an owner");
      const k2dPhysics made(nullptr);
      expectDefinition(made, true);
      EXPECT_TRUE(made.isInitialised());
      EXPECT_STREQ("", made.getName());
      EXPECT_EQ(made.getPosition(), made.getRenderPosition());
   }
   {
      SCOPED_TRACE("made by script");
      k2dSceneObject* object = scriptObject("Made");
      expectDefinition(object->getPhysics(), true);
      EXPECT_TRUE(object->getPhysics().isInitialised());
      EXPECT_EQ(object, object->getPhysics().getOwner());
   }
   {
      // A datablock has no physics suppress field.
      const Way way{"configured", false, {"physics suppress"}};
      SCOPED_TRACE(way.name);
      k2dSceneObject* object = scriptObject("Configured");
      unsettle(object->getPhysics(), way);
      object->setConfigDatablock("PlainConfig");
      expectDefinition(object->getPhysics(), true);
   }
   {
      const Way way{"given a material", true, {}};
      SCOPED_TRACE(way.name);
      k2dSceneObject* object = scriptObject("Materialled");
      unsettle(object->getPhysics(), way);
      ASSERT_TRUE(object->setCollisionMaterial("PlainMaterial"));
      expectDefinition(object->getPhysics(), true);
   }
   {
      // Suppression is the target's own.
      const Way way{"copied", false, {"physics suppress"}};
      SCOPED_TRACE(way.name);
      k2dSceneObject* object = scriptObject("Copied");
      unsettle(object->getPhysics(), way);
      scriptObject("CopySource")->copyStateTo(object);
      expectDefinition(object->getPhysics(), true);
   }
   {
      // The "2DPM" block holds neither damping nor forward movement.
      const Way way{"loaded from a stream", false, {"damping", "forward movement only"}};
      SCOPED_TRACE(way.name);
      std::vector<U8> bytes(4096);
      MemStream out(U32(bytes.size()), bytes.data());
      ASSERT_TRUE(scriptObject("Saved")->getPhysics().saveStream(out, 100));
      k2dPhysics loaded;
      loaded.resetForOwner(nullptr, "loaded");
      unsettle(loaded, way);
      MemStream in(U32(out.tell()), bytes.data(), true, false);
      ASSERT_TRUE(loaded.loadStream(in));
      expectDefinition(loaded, true);
   }
}
