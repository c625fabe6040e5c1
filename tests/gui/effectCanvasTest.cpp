// The effect canvas and the vector-field control without a window: the
// grids they build, the drift and swirl fields, the tick counter that
// setContent zeroes and ticks leave alone while the effect is off, and a
// vector-field control without its test picture that still sizes.
#include "console/console.h"
#include "gui/editor/guiEffectCanvas.h"
#include "support/consoleCapture.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class EffectCanvasTest : public WindowlessCanvasTest
{
};
} // namespace

TEST_F(EffectCanvasTest, TheCanvasGridIsSixteenByTwelveAndTicksCountOnlyWhileTheEffectRuns)
{
   GuiEffectCanvas* canvas = new GuiEffectCanvas;
   ASSERT_TRUE(canvas->addToSimulation());
   EXPECT_EQ(canvas->grid().columns(), 16);
   EXPECT_EQ(canvas->grid().rows(), 12);
   EXPECT_FALSE(canvas->isEffectOn());
   canvas->processTick();
   canvas->processTick();
   EXPECT_EQ(canvas->tickCounter(), 0u);
   GuiControl* content = new GuiControl;
   ASSERT_TRUE(content->addToSimulation());
   canvas->setContent(content);
   EXPECT_EQ(canvas->tickCounter(), 0u);
   // Without a window no frame is drawn, so the effect doesn't start.
   canvas->startEffect();
   canvas->renderFrame(false, true);
   EXPECT_FALSE(canvas->isEffectOn());
   EXPECT_EQ(canvas->fitCount(), 0u);
   canvas->deleteSelf();
}

TEST_F(EffectCanvasTest, DriftMovesEveryPointAHundredthAndSwirlTurnsByDistance)
{
   Point2F point(0.25f, 0.75f);
   GuiEffectCanvas::effectDriftField(3, 4, nullptr, 1.0f, 1.0f, &point);
   EXPECT_FLOAT_EQ(point.x, 0.26f);
   EXPECT_FLOAT_EQ(point.y, 0.75f);

   // The centre point of a 16 x 20 grid is not turned; one 8 cells right of
   // it turns by 8 pi / 64 about (0.5, 0.5).
   VectorFieldGrid grid(Point2I(16, 20), 1.0f, 1.0f, 0, nullptr);
   Point2F centre(0.3f, 0.6f);
   GuiVectorFieldCtrl::swirlField(8, 10, &grid, 1.0f, 1.0f, &centre);
   EXPECT_NEAR(centre.x, 0.3f, 1e-6f);
   EXPECT_NEAR(centre.y, 0.6f, 1e-6f);
   Point2F turned(1.0f, 0.5f);
   GuiVectorFieldCtrl::swirlField(16, 10, &grid, 1.0f, 1.0f, &turned);
   const F32 angle = 8.0f * F32(M_PI) / 64.0f;
   EXPECT_NEAR(turned.x, 0.5f + 0.5f * std::cos(angle), 1e-5f);
   EXPECT_NEAR(turned.y, 0.5f + 0.5f * std::sin(angle), 1e-5f);
}

TEST_F(EffectCanvasTest, AVectorFieldControlWithoutItsPictureStillAddsAndResizes)
{
   OutputCapture capture;
   GuiVectorFieldCtrl* control = new GuiVectorFieldCtrl;
   ASSERT_TRUE(control->addToSimulation());
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Could not locate texture: common/TestMap"});
   ASSERT_NE(control->grid(), nullptr);
   EXPECT_EQ(control->grid()->columns(), 16);
   EXPECT_EQ(control->grid()->rows(), 21);
   const std::vector<Point2F> before = control->grid()->fieldPoints();
   control->resize(Point2I(10, 10), Point2I(200, 100));
   EXPECT_EQ(control->getExtent(), Point2I(200, 100));
   // No picture to fit the grid to: the field stays as built.
   EXPECT_EQ(control->grid()->fieldPoints().size(), before.size());
   EXPECT_EQ(control->grid()->fieldPoints()[5].x, before[5].x);
   control->deleteSelf();
}
