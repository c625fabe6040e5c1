// Undo actions and managers made in C++, never registered: an action destroyed
// while on a stack leaves it, and one the level limit dropped outlives its
// manager's deletion while still naming that manager until then.
#include "util/undo.h"

#include "console/objects/simManager.h"

#include <gtest/gtest.h>

namespace
{
struct CountingAction : UndoAction
{
   int undos = 0;
   int redos = 0;
   void undo() override { ++undos; }
   void redo() override { ++redos; }
};

class UnregisteredUndo : public ::testing::Test
{
protected:
   void SetUp() override { Sim::startUp(); }
   void TearDown() override { Sim::closeDown(); }
};
} // namespace

TEST_F(UnregisteredUndo, AnActionDestroyedWhileOnAStackLeavesIt)
{
   UndoManager manager(10);
   CountingAction* kept = new CountingAction;
   UndoAction* onUndoStack = new UndoAction;
   UndoAction* onRedoStack = new UndoAction;
   manager.addAction(kept);
   manager.addAction(onUndoStack);
   manager.addAction(onRedoStack);
   manager.undo();
   ASSERT_EQ(2u, manager.getUndoCount());
   ASSERT_EQ(1u, manager.getRedoCount());

   delete onUndoStack;
   delete onRedoStack;
   EXPECT_EQ(1u, manager.getUndoCount());
   EXPECT_EQ(0u, manager.getRedoCount());

   // Only the action still there is reached, and clearing deletes it alone.
   manager.undo();
   manager.redo();
   EXPECT_EQ(1, kept->undos);
   EXPECT_EQ(1, kept->redos);
   SafeObjectPtr keptHeld(kept);
   manager.clearAll();
   EXPECT_EQ(nullptr, keptHeld.get());
   EXPECT_EQ(0u, manager.getUndoCount());
}

TEST_F(UnregisteredUndo, AnActionDroppedAtTheLimitOutlivesItsManager)
{
   UndoManager* manager = new UndoManager(1);
   UndoAction* dropped = new UndoAction;
   UndoAction* newest = new UndoAction;
   dropped->addToManager(manager);
   newest->addToManager(manager);
   EXPECT_EQ(1u, manager->getUndoCount());
   EXPECT_EQ(manager, dropped->getManager());

   SafeObjectPtr newestHeld(newest);
   delete manager;
   EXPECT_EQ(nullptr, newestHeld.get());
   EXPECT_EQ(nullptr, dropped->getManager());
   delete dropped;
}
