// Shape instances made in tests: writer-made shape files (and their list
// files) put in a scratch game folder, loaded through the resource manager.
#pragma once

#include "core/resourceRef.h"
#include "qs/qsShapeInstance.h"
#include "support/scratchFolder.h"
#include "support/shapeWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ShapeInstanceTest : public testing::Test
{
protected:
   void SetUp() override;
   void TearDown() override;

   // Writes the model as "shapes/NAME.qsf" (version 24) and loads it.
   ResourceRef loadShape(const ShapeModel::Shape& model, const std::string& name = "cube");
   // Writes a file under the game folder.
   void writeFile(const std::string& path, const std::string& bytes);
   std::unique_ptr<QSShapeInstance> makeInstance(const ShapeModel::Shape& model, bool loadMaterials,
                                                 const std::string& name = "cube");

   ScratchFolder mGame;
   std::string mPreviousDirectory;
};
