// The kernel table and its installation steps. Every slot is constant-
// initialised with its portable form, so it is filled before any static
// initialiser can call through it.
#include "math/mathKernels.h"

S32 (*mulDivS)(S32, S32, S32) = PortableMath::mulDivS;
U32 (*mulDivU)(U32, U32, U32) = PortableMath::mulDivU;
F32 (*catmullRom)(F32, F32, F32, F32, F32) = PortableMath::catmullRom;
void (*point2FNormalize)(Point2F&) = PortableMath::point2FNormalize;
void (*point2FNormalizeTo)(Point2F&, F32) = PortableMath::point2FNormalizeTo;
void (*point2F64Normalize)(Point2F64&) = PortableMath::point2F64Normalize;
void (*point2F64NormalizeTo)(Point2F64&, F64) = PortableMath::point2F64NormalizeTo;
void (*point3FNormalize)(Point3F&) = PortableMath::point3FNormalize;
void (*point3FNormalizeTo)(Point3F&, F32) = PortableMath::point3FNormalizeTo;
void (*point3FLerp)(const Point3F&, const Point3F&, F32, Point3F&) = PortableMath::point3FLerp;
void (*point3F64Normalize)(Point3F64&) = PortableMath::point3F64Normalize;
void (*point3F64Lerp)(const Point3F64&, const Point3F64&, F64, Point3F64&) = PortableMath::point3F64Lerp;
void (*dotProducts)(const Point3F&, const void*, U32, U32, F32*) = PortableMath::dotProducts;
void (*indexedDotProducts)(const Point3F&, const void*, U32, U32, const S32*, F32*) =
   PortableMath::indexedDotProducts;
void (*quatToMatrix)(F32, F32, F32, F32, Matrix4F&) = PortableMath::quatToMatrix;
void (*eulerToMatrix)(const Point3F&, Matrix4F&) = PortableMath::eulerToMatrix;
void (*eulerPosToMatrix)(const Point3F&, const Point3F&, Matrix4F&) = PortableMath::eulerPosToMatrix;
void (*matrixIdentity)(Matrix4F&) = PortableMath::matrixIdentity;
void (*matrixInverse)(Matrix4F&) = PortableMath::matrixInverse;
void (*matrixAffineInverse)(Matrix4F&) = PortableMath::matrixAffineInverse;
void (*matrixTranspose)(Matrix4F&) = PortableMath::matrixTranspose;
void (*matrixScale)(Matrix4F&, const Point3F&) = PortableMath::matrixScale;
void (*matrixNormalize)(Matrix4F&) = PortableMath::matrixNormalize;
F32 (*matrixDeterminant)(const Matrix4F&) = PortableMath::matrixDeterminant;
void (*matrixMultiply)(const Matrix4F&, const Matrix4F&, Matrix4F&) = PortableMath::matrixMultiply;
void (*matrixMultiplyPoint4)(const Matrix4F&, const Point4F&, Point4F&) = PortableMath::matrixMultiplyPoint4;
void (*matrixTransformBox)(const Matrix4F&, Point3F&, Point3F&) = PortableMath::matrixTransformBox;
void (*matrixTransformPlane)(const Matrix4F&, const Point3F&, const PlaneF&, PlaneF&) =
   PortableMath::matrixTransformPlane;

void installPortableMathKernels()
{
   catmullRom = PortableMath::catmullRom;
   point2FNormalize = PortableMath::point2FNormalize;
   point2FNormalizeTo = PortableMath::point2FNormalizeTo;
   point2F64Normalize = PortableMath::point2F64Normalize;
   point2F64NormalizeTo = PortableMath::point2F64NormalizeTo;
   point3FNormalize = PortableMath::point3FNormalize;
   point3FNormalizeTo = PortableMath::point3FNormalizeTo;
   point3FLerp = PortableMath::point3FLerp;
   point3F64Normalize = PortableMath::point3F64Normalize;
   point3F64Lerp = PortableMath::point3F64Lerp;
   dotProducts = PortableMath::dotProducts;
   indexedDotProducts = PortableMath::indexedDotProducts;
   quatToMatrix = PortableMath::quatToMatrix;
   eulerToMatrix = PortableMath::eulerToMatrix;
   eulerPosToMatrix = PortableMath::eulerPosToMatrix;
   matrixIdentity = PortableMath::matrixIdentity;
   matrixInverse = PortableMath::matrixInverse;
   matrixAffineInverse = PortableMath::matrixAffineInverse;
   matrixTranspose = PortableMath::matrixTranspose;
   matrixScale = PortableMath::matrixScale;
   matrixNormalize = PortableMath::matrixNormalize;
   matrixDeterminant = PortableMath::matrixDeterminant;
   matrixMultiply = PortableMath::matrixMultiply;
   matrixMultiplyPoint4 = PortableMath::matrixMultiplyPoint4;
   matrixTransformBox = PortableMath::matrixTransformBox;
   matrixTransformPlane = PortableMath::matrixTransformPlane;
}

void installMulDivKernels()
{
   mulDivS = PortableMath::mulDivS;
   mulDivU = PortableMath::mulDivU;
}

void install3DNowMathKernels()
{
   matrixMultiply = PortableMath::matrixMultiply;
}

void installSSEMathKernels()
{
   matrixMultiply = SSEMath::matrixMultiply;
}
