// Reading writer-made shape files in the shape tests, and comparing a loaded
// shape with the model it was written from.
#pragma once

#include "qs/qsShape.h"
#include "support/shapeWriter.h"

#include <memory>
#include <string>
#include <vector>

struct ShapeRead
{
   std::unique_ptr<QSShape> shape;
   std::vector<std::string> errors;
   std::vector<std::string> lines;
};

// Reads the bytes as the create function does: null shape when refused.
ShapeRead readShapeBytes(const std::string& bytes);

// Adds a failure for every difference of the shape from the model as the
// version's file holds it.
void expectShapeMatchesModel(const QSShape& shape, const ShapeModel::Shape& model, int version);
// The pools, sequences, triggers and names, which an import must leave as
// they were when it fails.
struct ShapeSnapshot
{
   std::vector<std::string> names;
   std::string pools;
   std::string sequences;
   std::string triggers;
   bool operator==(const ShapeSnapshot& other) const
   {
      return names == other.names && pools == other.pools && sequences == other.sequences && triggers == other.triggers;
   }
};
ShapeSnapshot snapshotOf(const QSShape& shape);
