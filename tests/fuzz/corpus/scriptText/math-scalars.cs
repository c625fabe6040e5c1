// The general math functions: rounding, fixed decimals, clamping, the float
// functions of the run-time library and the three polynomial solvers.
echo(mFloor(1.7) SPC mFloor(-1.2) SPC mCeil(1.2) SPC mCeil(-1.7));
echo(mRound(0.5) SPC mRound(0.4) SPC mRound(1.2) SPC mRound(-0.5) SPC mRound(2) SPC mRound(2.5) SPC mRound(-2.4));
echo(mFloor(1e10) SPC mCeil(-1e10) SPC mRound("nan"));
echo(mFloatLength(3.14159, 2) SPC mFloatLength(3.14159, 0) SPC mFloatLength(3.14159, 12) SPC mFloatLength(3.14159, -1));
echo(mClamp(5, 10, 0) SPC mClamp(5, 0, 10) SPC mClamp(-1, 0, 10) SPC mClamp(11, 0, 10));
echo(mAbs(-2.5) SPC mSqrt(16) SPC mPow(2, 10) SPC mLog(1));
echo(mSin(0) SPC mCos(0) SPC mTan(0) SPC mAsin(1) SPC mAcos(1) SPC mAtan(1, 1));
echo(mRadToDeg(3.14159265) SPC mDegToRad(180));
echo(mSolveQuadratic(1, -3, 2));
echo(mSolveQuadratic(1, 2, 1));
echo(mSolveQuadratic(1, 0, 1));
echo(mSolveQuadratic(0, 0, 5));
echo(mSolveQuadratic(0, 2, -4));
echo(mSolveCubic(1, 0, 0, 0));
echo(mSolveCubic(0, 1, -3, 2));
echo(mSolveQuartic(1, 0, -5, 0, 4));
echo(mSolveQuartic(1, 0, 0, 0, 1));
echo(mSqrt(4, 9));
quit();
