// Transforms of seven numbers (position, rotation axis, angle in radians):
// made from a position and a rotation in degrees or from Euler angles,
// combined, and applied to vectors and points.
echo(MatrixCreate("1 2 3", "0 0 1 180"));
echo(MatrixCreate("1", "0 2 0 90"));
echo(MatrixCreateFromEuler("0 0 0"));
echo(MatrixCreateFromEuler("0 0 1"));
echo(MatrixMultiply("1 2 3 1 0 0 0", "4 5 6 0 1 0 0"));
echo(MatrixMultiply("0 0 0 0 0 1 3.1415927", "1 0 0 0 0 1 0"));
echo(MatrixMulVector("5 5 5 1 0 0 0", "1 2 3"));
echo(MatrixMulPoint("5 5 5 1 0 0 0", "1 2 3"));
echo(MatrixMulVector("5 5 5 0 0 1 3.1415927", "1 0 0"));
echo(MatrixMulPoint("1 2", "1 1 1"));
quit();
