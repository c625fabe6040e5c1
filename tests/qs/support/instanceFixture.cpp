// The scratch game folder and resource manager of the instance tests.
#include "instanceFixture.h"

#include "core/resManager.h"
#include "game/demoGame.h"
#include "platform/platformPaths.h"
#include "platform/resourceTypes.h"

// Gives each test a running resource manager over a scratch folder, then writes model shapes there
// and loads them back through the manager as real files. SetUp must run first, and TearDown closes
// the manager before the old working directory returns.
void ShapeInstanceTest::SetUp()
{
   mPreviousDirectory = Platform::getWorkingDirectory();
   Platform::setWorkingDirectory(mGame.path().c_str());
   ResManager::startUp();
   ResManager::addSearchPath(mGame.path().c_str(), false);
   DemoGame game;
   // Without the shape type registered, the manager would have no way to turn the file into a
   // QSShape.
   game.services().resourceTypes().registerShapeType();
}

void ShapeInstanceTest::TearDown()
{
   ResManager::closeDown();
   Platform::setWorkingDirectory(mPreviousDirectory.c_str());
}

void ShapeInstanceTest::writeFile(const std::string& path, const std::string& bytes)
{
   mGame.writeFile(path, bytes);
   // The path is added again after the write, so the order of these two lines matters.
   ResManager::addSearchPath(mGame.path().c_str(), false);
}

ResourceRef ShapeInstanceTest::loadShape(const ShapeModel::Shape& model, const std::string& name)
{
   // Always writes version 24.
   writeFile("shapes/" + name + ".qsf", writeShapeFile(model, 24));
   return ResourceRef(ResManager::loadResource(("shapes/" + name + ".qsf").c_str()));
}

std::unique_ptr<QSShapeInstance> ShapeInstanceTest::makeInstance(const ShapeModel::Shape& model, bool loadMaterials,
                                                                 const std::string& name)
{
   ResourceRef shape = loadShape(model, name);
   // A file that did not load as a QSShape gives null, so callers must check before using the
   // instance.
   if (!shape.as<QSShape>())
      return nullptr;
   return std::unique_ptr<QSShapeInstance>(new QSShapeInstance(shape, loadMaterials));
}
